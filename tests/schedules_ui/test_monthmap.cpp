// The month map: the layout of a month, the selection kept inside the month, selecting with the
// mouse and the keyboard, and what it paints.
#include "monthmap.h"

#include "uitesting.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor kGrey(128, 128, 128);
const QColor kWhite(Qt::white);
const QColor kBlue(Qt::blue);

class MonthMapTest : public testing::Test {
protected:
    MonthMapTest() {
        fMap.SetSetColor(kGrey);
        fMap.SetEmptyColor(kWhite);
        fMap.SetDateColor(Qt::black);
        fMap.SetSelColor(kBlue);
        fMap.show();
    }

    void ShowMonth(int year, int month) {
        fMap.SetYear(year);
        fMap.SetMonth(month);
    }

    QPoint Centre(int day) const { return fMap.DayRect(day).center(); }

    // A pixel of the day's cell away from its number and its border.
    QColor FillOf(int day) {
        const QRect cell = fMap.DayRect(day);
        return fMap.grab().toImage().pixelColor(cell.right() - 3, cell.bottom() - 3);
    }

    TMonthMap fMap;
    QSignalSpy fSelChanged{&fMap, &TMonthMap::SelChanged};
    QSignalSpy fMenu{&fMap, &TMonthMap::ContextMenuRequested};
};

TEST_F(MonthMapTest, LaysOutTheMonthMondayFirst) {
    const struct {
        int year, month;
        int lastIndex;
        int startColumn;
    } months[] = {
        {2000, 1, 30, 5},  // the default month, 1 January 2000 was a Saturday
        {2001, 2, 27, 3},  // Thursday
        {2004, 2, 28, 6},  // leap year, Sunday
        {2027, 3, 30, 0},  // Monday
        {2026, 11, 29, 6}, // 30 days from a Sunday: the only kind of month that needs the sixth row
    };
    EXPECT_EQ(fMap.Year(), 2000);
    EXPECT_EQ(fMap.Month(), 1);
    for (const auto& m : months) {
        SCOPED_TRACE(testing::Message() << m.month << "." << m.year);
        ShowMonth(m.year, m.month);
        EXPECT_EQ(fMap.GetDayCount(), m.lastIndex);
        EXPECT_EQ(fMap.StartDay(), m.startColumn);
        const QRect first = fMap.DayRect(0);
        EXPECT_EQ(first.x(), m.startColumn * first.width());
        EXPECT_EQ(first.width(), first.height());
        for (int day = 0; day <= m.lastIndex; ++day) {
            EXPECT_EQ(fMap.DayAt(Centre(day)), day);
            EXPECT_TRUE(fMap.rect().contains(fMap.DayRect(day))) << "day " << day + 1 << " is cut off";
        }
        // Cells before the 1st and after the last day, and the header, hold no day.
        EXPECT_EQ(fMap.DayAt(Centre(-1)), -1);
        EXPECT_EQ(fMap.DayAt(Centre(m.lastIndex + 1)), -1);
        EXPECT_EQ(fMap.DayAt(QPoint(first.center().x(), 1)), -1);
    }
}

TEST_F(MonthMapTest, ChangingTheMonthKeepsTheSelectionInside) {
    const struct {
        const char* what;
        int fromYear, fromMonth, start, length;
        int toYear, toMonth, expectedStart, expectedLength;
    } cases[] = {
        {"days 30 and 31 shrink to day 30", 2001, 1, 29, 2, 2001, 4, 29, 1},
        {"day 31 moves to the last day", 2001, 3, 30, 1, 2001, 2, 27, 1},
        {"a run past the end moves to the last day alone", 2001, 3, 28, 3, 2001, 2, 27, 1},
        {"an overflowing run is shortened", 2004, 1, 20, 10, 2004, 2, 20, 9},
        {"the year alone: 29 February to 28", 2004, 2, 28, 1, 2001, 2, 27, 1},
        {"a run inside stays", 2001, 1, 2, 3, 2001, 2, 2, 3},
        {"no selection stays none", 2001, 1, -1, 0, 2001, 2, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowMonth(c.fromYear, c.fromMonth);
        fMap.SetSelStart(c.start);
        fMap.SetSelLength(c.length);
        ShowMonth(c.toYear, c.toMonth);
        EXPECT_EQ(fMap.SelStart(), c.expectedStart);
        EXPECT_EQ(fMap.SelLength(), c.expectedLength);
    }
    EXPECT_EQ(fSelChanged.count(), 0) << "only the operator's gestures report a selection change";
}

TEST_F(MonthMapTest, SelectionSettersStayInsideTheMonth) {
    ShowMonth(2001, 2);
    fMap.SetSelStart(40);
    EXPECT_EQ(fMap.SelStart(), 27);
    EXPECT_EQ(fMap.SelLength(), 1);
    fMap.SetSelStart(10);
    fMap.SetSelLength(100);
    EXPECT_EQ(fMap.SelLength(), 18);
    fMap.SetSelLength(0);
    EXPECT_EQ(fMap.SelLength(), 1);
    fMap.SetSelStart(-1);
    fMap.SetSelLength(3);
    EXPECT_EQ(fMap.SelStart(), -1);
    EXPECT_EQ(fMap.SelLength(), 0);
}

TEST_F(MonthMapTest, PaintsTheMarksItIsGivenAndTheSelectionOverThem) {
    ShowMonth(2004, 2);
    fMap.SetSetted(3, true);
    fMap.SetSetted(4, true);
    fMap.SetSetted(28, true);
    fMap.SetSetted(29, true); // there is no 30 February
    fMap.SetSetted(-1, true);
    fMap.SetSelStart(4);
    fMap.SetSelLength(2);
    EXPECT_TRUE(fMap.GetSetted(3));
    EXPECT_TRUE(fMap.GetSetted(28));
    EXPECT_FALSE(fMap.GetSetted(29));
    EXPECT_FALSE(fMap.GetSetted(-1));
    EXPECT_EQ(FillOf(2), kWhite);
    EXPECT_EQ(FillOf(3), kGrey);
    EXPECT_EQ(FillOf(4), kBlue) << "a selected marked day shows the selection";
    EXPECT_EQ(FillOf(5), kBlue);
    EXPECT_EQ(FillOf(28), kGrey);

    // The marks belong to the month shown: another month starts unmarked, the same one keeps them.
    fMap.SetMonth(2);
    EXPECT_TRUE(fMap.GetSetted(3));
    fMap.SetMonth(3);
    EXPECT_FALSE(fMap.GetSetted(3));
    EXPECT_EQ(FillOf(3), kWhite);
}

TEST_F(MonthMapTest, DraggingSelectsARunInEitherDirection) {
    ShowMonth(2001, 2);
    const QPoint outside(fMap.width() - 2, fMap.height() - 2); // after the 28th, a cell without a day
    ASSERT_EQ(fMap.DayAt(outside), -1);
    const struct {
        const char* what;
        int from;
        int to; // −1: released outside the month
        int expectedStart, expectedLength;
    } drags[] = {
        {"forwards over two weeks", 2, 16, 2, 15},
        {"backwards", 20, 5, 5, 16},
        {"a click", 9, 9, 9, 1},
        {"released outside the month", 12, -1, 12, 1},
        {"the whole month", 0, 27, 0, 28},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        fSelChanged.clear();
        const QPoint end = d.to < 0 ? outside : Centre(d.to);
        QTest::mousePress(&fMap, Qt::LeftButton, {}, Centre(d.from));
        QTest::mouseMove(&fMap, Centre((d.from + 1) % 28));
        QTest::mouseMove(&fMap, end);
        EXPECT_EQ(fSelChanged.count(), 0) << "the run is reported when the button goes up";
        if (d.to >= 0) {
            EXPECT_EQ(FillOf(d.to), kBlue) << "the run is shown while dragging";
        }
        QTest::mouseRelease(&fMap, Qt::LeftButton, {}, end);
        EXPECT_EQ(fMap.SelStart(), d.expectedStart);
        EXPECT_EQ(fMap.SelLength(), d.expectedLength);
        EXPECT_EQ(fSelChanged.count(), 1);
    }
    EXPECT_EQ(fMap.focusWidget(), &fMap) << "pressing the button takes the focus";

    // A press outside the month starts nothing.
    fSelChanged.clear();
    QTest::mouseClick(&fMap, Qt::LeftButton, {}, outside);
    EXPECT_EQ(fMap.SelStart(), 0);
    EXPECT_EQ(fMap.SelLength(), 28);
    EXPECT_EQ(fSelChanged.count(), 0);
}

TEST_F(MonthMapTest, RightClickSelectsADayOutsideTheRunAndAsksForTheMenu) {
    ShowMonth(2001, 2);
    fMap.SetSelStart(5);
    fMap.SetSelLength(4);

    // Inside the run: the menu acts on the whole run.
    // Through the window, so that Qt turns the press into a context menu event as it does live.
    QTest::mouseClick(fMap.windowHandle(), Qt::RightButton, {}, Centre(7));
    EXPECT_EQ(fMap.SelStart(), 5);
    EXPECT_EQ(fMap.SelLength(), 4);
    EXPECT_EQ(fSelChanged.count(), 0);
    ASSERT_EQ(fMenu.count(), 1);
    EXPECT_EQ(fMenu.takeFirst().at(0).toPoint(), fMap.mapToGlobal(Centre(7)));

    // Outside it: that day alone.
    QTest::mouseClick(fMap.windowHandle(), Qt::RightButton, {}, Centre(20));
    EXPECT_EQ(fMap.SelStart(), 20);
    EXPECT_EQ(fMap.SelLength(), 1);
    EXPECT_EQ(fSelChanged.count(), 1);
    EXPECT_EQ(fMenu.count(), 1);
}

TEST_F(MonthMapTest, DoubleClickNamesTheDay) {
    QSignalSpy doubleClicked(&fMap, &TMonthMap::DayDoubleClicked);
    // A live double-click is a click followed by the double-click event.
    QTest::mouseClick(&fMap, Qt::LeftButton, {}, Centre(14));
    QTest::mouseDClick(&fMap, Qt::LeftButton, {}, Centre(14));
    ASSERT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(doubleClicked.at(0).at(0).toInt(), 14);
    EXPECT_EQ(fMap.SelStart(), 14);
    EXPECT_EQ(fMap.SelLength(), 1);
}

TEST_F(MonthMapTest, ArrowKeysMoveAndShiftExtendsTheRun) {
    ShowMonth(2001, 2);
    fMap.setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expectedStart, expectedLength;
    } keys[] = {
        {Qt::Key_Right, {}, 0, 1}, // nothing selected: the 1st
        {Qt::Key_Down, {}, 7, 1},
        {Qt::Key_Right, Qt::ShiftModifier, 7, 2},
        {Qt::Key_Down, Qt::ShiftModifier, 7, 9},
        {Qt::Key_Up, Qt::ShiftModifier, 7, 2},
        {Qt::Key_Left, Qt::ShiftModifier, 7, 1},
        {Qt::Key_Left, Qt::ShiftModifier, 6, 2}, // past the anchor the run grows to the left
        {Qt::Key_Up, Qt::ShiftModifier, 0, 8},   // and stops at the 1st
        {Qt::Key_Left, {}, 0, 1},
        {Qt::Key_Up, {}, 0, 1},
    };
    int step = 0;
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << "key " << ++step);
        QTest::keyClick(&fMap, k.key, k.modifiers);
        EXPECT_EQ(fMap.SelStart(), k.expectedStart);
        EXPECT_EQ(fMap.SelLength(), k.expectedLength);
    }
    EXPECT_EQ(fSelChanged.count(), step);
}

TEST_F(MonthMapTest, ScreenReadersCanNameIt) {
    EXPECT_EQ(UnnamedControls(fMap), QStringList());
    EXPECT_FALSE(fMap.accessibleName().isEmpty());
}

} // namespace
