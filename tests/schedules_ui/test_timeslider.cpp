// The time slider: its geometry, the selection, dragging and dropping intervals, the hints and the
// events of the list it shows, driven with the mouse offscreen.
#include "timeslider.h"

#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "uitesting.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

// Lets gtest print a TMinuteInterval as [Start, Finish] when an expectation on intervals fails.
inline void PrintTo(const TMinuteInterval& interval, std::ostream* os) {
    *os << '[' << interval.Start << ", " << interval.Finish << ']';
}

namespace {

// Minutes in a day. A one-day slider draws them on 288 pixels, five minutes a pixel, plus two
// pixels of frame, so it is 290 wide. Minute m falls on pixel m / 5, at x = pixel + 1.
constexpr int kDay = 1440;
// A y inside the interval bar. The ruler lies near the bottom edge of the 60-pixel-high slider,
// below this line.
constexpr int kBarY = 10;

// Drags on the bar from x to x with the left button, as the operator would.
void Drag(QWidget& slider, int fromX, int toX) {
    // Press, a move halfway, a move to the end, then release, so the slider gets move events
    // between press and release, as in a real drag.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(fromX, kBarY));
    QTest::mouseMove(&slider, QPoint((fromX + toX) / 2, kBarY));
    QTest::mouseMove(&slider, QPoint(toX, kBarY));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(toX, kBarY));
}

// Press and release at one point, which selects whatever item lies under it.
void Click(QWidget& slider, int x, int y = kBarY) {
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(x, y));
}

// Each test runs with the scripted message box installed, so any message the slider shows is
// recorded in fBox.Shown instead of opening a window.
class TimeSliderTest : public testing::Test {
protected:
    // A slider of maxTime minutes, shown, holding intervals (type 0), nothing selected.
    template <class TSlider = TMultiTimeSlider>
    std::unique_ptr<TSlider> Make(int32_t maxTime, const std::vector<TMinuteInterval>& intervals) {
        // Only the height is set, because the width follows maxTime and ignores what is asked.
        auto slider = std::make_unique<TSlider>(nullptr, maxTime);
        slider->resize(slider->width(), 60);
        for (const TMinuteInterval& interval : intervals)
            slider->Intervals().Add(interval, 0, 0);
        // Adding to the list selects the new interval, so the selection is cleared after filling.
        slider->SetIndex(-1, false);
        slider->show();
        return slider;
    }

    TScriptedMessageBox fBox;
    // Built after fBox and destroyed before it, so the scope never outlives the box it installs.
    TMessageBoxHostScope fScope{fBox};
};

TEST_F(TimeSliderTest, IsAsWideAsItsAxisWhateverWidthIsAsked) {
    const struct {
        int32_t maxTime;
        int width;
        int rulerLines;
    } cases[] = {{kDay, 290, 1}, {31 * kDay, 31 * 288 + 2, 2}, {kDay + 1, 291, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxTime);
        TMultiTimeSlider multi(nullptr, c.maxTime);
        // Asking for 1000 or 10 pixels gives the same width, which comes from the axis alone.
        multi.resize(1000, 50);
        EXPECT_EQ(multi.width(), c.width);
        TTimeSlider single(nullptr, c.maxTime);
        single.resize(10, 50);
        EXPECT_EQ(single.width(), c.width);
        EXPECT_EQ(multi.RulerHeight(), c.rulerLines * multi.fontMetrics().height() + 5);
    }
    // Showing another list takes its axis.
    TMultiTimeSlider slider;
    // A week gives 7 × 288 + 2. Showing no list returns to the one-day axis of a default slider.
    TMultiIntervalList week(7 * kDay, 5);
    slider.SetIntervals(&week);
    EXPECT_EQ(slider.width(), 7 * 288 + 2);
    slider.SetIntervals(nullptr);
    EXPECT_EQ(slider.width(), 290);
}

TEST_F(TimeSliderTest, ClicksSelectAnItemOrClearTheSelection) {
    // Pixels 96..120 and 144..180; x = pixel + 1.
    auto slider = Make(kDay, {{480, 600}, {720, 900}});
    QSignalSpy changes(slider.get(), &TMultiTimeSlider::Change);
    // Gaps are items too. The gap before interval i has index i, and the gap after the last
    // interval has index equal to the count (2 here). ActiveIsWork tells an interval from a gap.
    const struct {
        int downX, upX;
        int index;
        bool isWork;
        bool raised;
    } cases[] = {
        {110, 110, 0, true, true},    // inside the first interval
        {121, 121, 0, true, true},    // its last pixel still belongs to it
        {130, 140, 1, false, true},   // the gap before the second interval
        {20, 30, 0, false, true},     // the first gap
        {250, 289, 2, false, true},   // the gap after the last interval
        {150, 250, -1, false, false}, // down and up in different items: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downX);
        slider->SetIndex(-1, false); // a press on the active interval would start a drag
        changes.clear();
        QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(c.downX, kBarY));
        QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(c.upX, kBarY));
        EXPECT_EQ(slider->ActiveIndex(), c.index);
        EXPECT_EQ(slider->ActiveIsWork(), c.isWork);
        // ASSERT stops the loop before front() could be read from an empty spy.
        ASSERT_EQ(changes.size(), c.raised ? 1 : 0);
        if (c.raised) {
            EXPECT_EQ(changes.front().front().toInt(), c.index);
        }
    }
    // A click low on the slider hits the ruler, clears the selection to -1 and still raises
    // Change.
    Click(*slider, 110, slider->height() - 2); // the ruler
    EXPECT_EQ(slider->ActiveIndex(), -1);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.front().front().toInt(), -1);
}

TEST_F(TimeSliderTest, DragsStopAtTheNeighboursAndTheAxis) {
    // Traced cases. x 110 is pixel 109, and 109 × 5 = 545. A left edge stops one pixel (5 minutes)
    // short of its own right edge, giving 595. A moved body keeps its length 180 and stops at
    // 1440, giving start 1260. A 50-pixel shift is 250 minutes, and 480 − 250 = 230.
    const struct {
        const char* name;
        std::vector<TMinuteInterval> intervals;
        int active;
        int fromX, toX;
        TMinuteInterval result;
    } cases[] = {
        // [480, 600] at x 97..121, [720, 900] at x 145..181.
        {"right edge into the next interval", {{480, 600}, {720, 900}}, 0, 121, 250, {480, 720}},
        {"right edge moved back", {{480, 600}, {720, 900}}, 0, 121, 110, {480, 545}},
        {"left edge into the previous interval", {{480, 600}, {720, 900}}, 1, 145, 20, {600, 900}},
        {"left edge over its own right edge", {{480, 600}, {720, 900}}, 0, 97, 200, {595, 600}},
        {"body past the end of the axis", {{480, 600}, {720, 900}}, 1, 160, 400, {1260, 1440}},
        {"body to the left", {{480, 600}}, 0, 110, 60, {230, 350}},
        {"right edge past the end of the axis", {{480, 600}}, 0, 121, 400, {480, 1440}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto slider = Make(kDay, c.intervals);
        slider->SetIndex(c.active, true);
        QSignalSpy resized(slider.get(), &TMultiTimeSlider::ResizeInterval);
        Drag(*slider, c.fromX, c.toX);
        EXPECT_EQ(slider->Intervals().GetInterval(c.active), c.result);
        // Each accepted drop raises ResizeInterval exactly once.
        EXPECT_EQ(resized.size(), 1);
        EXPECT_EQ(slider->ActiveIndex(), c.active);
        EXPECT_TRUE(slider->ActiveIsWork());
    }
    // Stopping at a neighbour or the axis edge is silent.
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(TimeSliderTest, ARefusedDropRestoresTheIntervalAndShowsWhy) {
    // 32000 minutes fit; dragging the right edge 200 pixels further makes 33000.
    auto slider = Make(31 * kDay, {{0, 32000}});
    slider->SetIndex(0, true);
    QSignalSpy resized(slider.get(), &TMultiTimeSlider::ResizeInterval);
    // Dragging the right edge to pixel 6600 (minute 33000) is refused: the message is shown, the
    // stored interval stays as it was and no ResizeInterval is raised.
    Drag(*slider, 6401, 6601);
    EXPECT_EQ(fBox.Texts(), QStringList{QStringLiteral("Длина интервала больше 22 дней.")});
    EXPECT_EQ(slider->Intervals().GetInterval(0), (TMinuteInterval{0, 32000}));
    EXPECT_TRUE(resized.isEmpty());
    // The restored interval is dragged from where it really is.
    fBox.Shown.clear();
    // Starting from x 6401 works only if the handle went back to the stored edge. Pixel 6300 is
    // minute 31500, which is accepted.
    Drag(*slider, 6401, 6301);
    EXPECT_TRUE(fBox.Shown.empty());
    EXPECT_EQ(slider->Intervals().GetInterval(0), (TMinuteInterval{0, 31500}));
    EXPECT_EQ(resized.size(), 1);
}

TEST_F(TimeSliderTest, NoDragMakesAnEmptyIntervalOrRoundsOneThatDidNotMove) {
    // A 2-minute interval occupies no pixel; [482, 603] lies between pixels.
    const struct {
        const char* name;
        TMinuteInterval interval;
        int fromX, toX;
        TMinuteInterval result;
    } cases[] = {
        {"click on an interval without width", {300, 302}, 61, 61, {300, 302}},
        {"its left edge dragged right", {300, 302}, 61, 80, {295, 300}},
        {"its left edge dragged left", {300, 302}, 61, 51, {250, 300}},
        {"click on the body", {482, 603}, 110, 110, {482, 603}},
        {"click on an edge", {482, 603}, 97, 97, {482, 603}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto slider = Make(kDay, {c.interval});
        slider->SetIndex(0, true);
        Drag(*slider, c.fromX, c.toX);
        EXPECT_EQ(slider->Intervals().GetInterval(0), c.result);
    }
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(TimeSliderTest, EdgesBeyondTheAxisStayWhereTheyAre) {
    // Shifts from the day before and into the next day (x 0..73 and 265..290): the edge off the
    // axis and the body stay put, the edge on the axis drags and keeps the other edge's minute.
    const struct {
        const char* name;
        int active;
        int fromX, toX;
        TMinuteInterval result;
    } cases[] = {
        {"body of the earlier shift", 0, 40, 60, {-120, 360}},
        {"right edge of the earlier shift", 0, 73, 85, {-120, 420}},
        {"body of the later shift", 1, 275, 255, {1320, 1560}},
        {"right edge of the later shift", 1, 289, 280, {1320, 1560}},
        {"left edge of the later shift", 1, 265, 241, {1200, 1560}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto slider = Make(kDay, {{-120, 360}, {1320, 1560}});
        slider->SetIndex(c.active, true);
        Drag(*slider, c.fromX, c.toX);
        EXPECT_EQ(slider->Intervals().GetInterval(c.active), c.result);
    }
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(TimeSliderTest, TheCursorTellsWhatAPressWouldDrag) {
    // [480, 600] at x 97..121, its edge zones three pixels wide; [1320, 1560] runs past the axis.
    auto slider = Make(kDay, {{480, 600}, {1320, 1560}});
    // Pixels 97..99 and 119..121 are edge zones and pixel 100 is body. y 55 is below the bar. With
    // nothing active, no cursor offers a drag. Of the later shift, only the left edge, which is on
    // the axis, shows a split cursor.
    const struct {
        int active;
        int x, y;
        Qt::CursorShape shape;
    } cases[] = {
        {0, 97, kBarY, Qt::SplitHCursor},   {0, 99, kBarY, Qt::SplitHCursor},
        {0, 100, kBarY, Qt::SizeHorCursor}, {0, 119, kBarY, Qt::SplitHCursor},
        {0, 121, kBarY, Qt::SplitHCursor},  {0, 50, kBarY, Qt::ArrowCursor},
        {0, 110, 55, Qt::ArrowCursor},      {-1, 97, kBarY, Qt::ArrowCursor},
        {1, 265, kBarY, Qt::SplitHCursor},  {1, 275, kBarY, Qt::ArrowCursor},
        {1, 289, kBarY, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        slider->SetIndex(c.active, true);
        QTest::mouseMove(slider.get(), QPoint(c.x, c.y));
        EXPECT_EQ(slider->cursor().shape(), c.shape);
    }
}

// The multi slider dates every minute from a fixed base date. A one-day TTimeSlider shows times
// only and shows 1440 as 24:00, not as the next day. A multi-day one numbers days from 1. With
// SetShowDate, it counts dates from the start date.
TEST_F(TimeSliderTest, HintTexts) {
    TMultiTimeSlider multi(nullptr, 3 * kDay);
    TTimeSlider day(nullptr, kDay);
    TTimeSlider days(nullptr, 3 * kDay);
    TTimeSlider dated(nullptr, 3 * kDay);
    dated.SetShowDate(true);
    dated.SetStartDate(QDate(2027, 3, 1));
    const struct {
        const TMultiTimeSlider* slider;
        int32_t a, b;
        const char* text;
    } cases[] = {
        {&multi, 480, 1020, "(01.01.2000) 08:00 - (01.01.2000) 17:00"},
        {&multi, -60, 1440, "(31.12.1999) 23:00 - (02.01.2000) 00:00"},
        {&day, 485, 1440, "   08:05  -   24:00"},
        {&day, 0, 5, "   00:00  -   00:05"},
        {&days, 1380, 1500, "(1) 23:00 - (2) 01:00"},
        {&days, 2880, 4320, "(3) 00:00 - (4) 00:00"},
        {&dated, 1380, 3000, "(01.03.2027) 23:00 - (03.03.2027) 02:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.slider->HintText(c.a, c.b), QString::fromUtf8(c.text));
}

TEST_F(TimeSliderTest, TheHintFollowsADragAndHidesOnDrop) {
    auto slider = Make<TTimeSlider>(kDay, {{480, 600}});
    // The hint is a child label found by its object name.
    auto* hint = FindNamed<QLabel>(*slider, QStringLiteral("TimeSliderHint"));
    // Hovering over an interval shows its span even when nothing is selected.
    QTest::mouseMove(slider.get(), QPoint(110, kBarY));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("   08:00  -   10:00"));
    QTest::mouseMove(slider.get(), QPoint(50, kBarY)); // a gap has no hint
    EXPECT_FALSE(hint->isVisible());

    slider->SetIndex(0, true);
    // The right edge of [480, 600] is at x 121. Moving to x 133 (pixel 132, minute 660, 11:00)
    // updates the hint during the drag.
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(121, kBarY));
    QTest::mouseMove(slider.get(), QPoint(133, kBarY));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("   08:00  -   11:00"));
    // The hint sits above the slider in screen coordinates, so it does not cover the bar.
    EXPECT_LT(hint->geometry().bottom(), slider->mapToGlobal(QPoint(0, 0)).y());
    // The drop hides the hint and stores the dragged edge.
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(133, kBarY));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(slider->Intervals().GetInterval(0), (TMinuteInterval{480, 660}));
}

TEST_F(TimeSliderTest, FollowsTheEventsOfItsList) {
    auto slider = Make(kDay, {{480, 600}, {720, 900}, {1000, 1100}});
    QSignalSpy changes(slider.get(), &TMultiTimeSlider::Change);
    TMultiIntervalList& list = slider->Intervals();

    // An insertion selects the new interval.
    list.Add(100, 200);
    EXPECT_EQ(slider->ActiveIndex(), 0);
    EXPECT_TRUE(slider->ActiveIsWork());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.takeFirst().front().toInt(), 0);

    // Deleting an interval below the active one shifts it down, quietly.
    slider->SetIndex(2, true);
    // Removes [100, 200]. The active [720, 900] becomes index 1 without a Change.
    list.Delete(0);
    EXPECT_EQ(slider->ActiveIndex(), 1);
    EXPECT_EQ(slider->Intervals().GetInterval(slider->ActiveIndex()), (TMinuteInterval{720, 900}));
    EXPECT_TRUE(changes.isEmpty());

    // Deleting the active interval leaves the first gap active.
    list.Delete(1);
    EXPECT_EQ(slider->ActiveIndex(), 0);
    EXPECT_FALSE(slider->ActiveIsWork());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.takeFirst().front().toInt(), 0);

    // A change of the active interval moves its drag handles: its new right edge drags.
    slider->SetIndex(0, true);
    // The new right edge 660 is pixel 132 (x 133). Dragging it to x 145 (pixel 144) gives 720,
    // still short of [1000, 1100].
    list.SetInterval(0, {480, 660});
    Drag(*slider, 133, 145);
    EXPECT_EQ(list.GetInterval(0), (TMinuteInterval{480, 720}));
}

TEST_F(TimeSliderTest, LeavesAListItDoesNotOwnAloneOnceGone) {
    TMultiIntervalList list(kDay, 5);
    {
        TMultiTimeSlider slider;
        slider.SetIntervals(&list);
        list.Add(60, 120);
        // While attached, the slider follows the list's insertions.
        EXPECT_EQ(slider.ActiveIndex(), 0);
    }
    // The slider is already destroyed here, so the list's later events must reach nothing.
    list.Add(300, 400);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(TimeSliderTest, PaintsTheStoredPixelsInTheColoursOfTheirType) {
    auto slider = Make(kDay, {{480, 600}});
    // A second interval of type 1, whose colours are set next.
    slider->Intervals().Add(720, 900, 1, 0);
    slider->SetIntervalColors(1, InterShiftIntervalColors());
    // Gap 0 is active, so interval 0 is painted with its own colours, not as the selection.
    slider->SetIndex(0, false); // the first gap
    const QImage image = slider->grab().toImage();
    // The colour of gaps.
    const QColor rest(0, 0, 128);
    const struct {
        int x, y;
        QColor color;
    } cases[] = {
        {50, 20, rest},
        {1, 20, Qt::white}, // the frame of the active gap
        {110, 20, slider->GetIntervalColors(0).Normal},
        {97, 20, slider->GetIntervalColors(0).HighLight},
        {130, 20, rest},
        {160, 20, QColor(0, 128, 0)},
        {181, 20, rest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(image.pixelColor(c.x, c.y), c.color);
    }
}

TEST(IntervalColorsListTest, UnknownTypesTakeTheFirstColoursUntilTheyGetTheirOwn) {
    TIntervalColorsList colors;
    // A new list already has colours for type 0.
    const TIntervalColors first = colors.Get(0);
    EXPECT_TRUE(colors.Has(0));
    EXPECT_FALSE(colors.Has(1));
    EXPECT_EQ(colors.Get(7), first);
    colors.Set(1, InterShiftIntervalColors());
    EXPECT_TRUE(colors.Has(1));
    EXPECT_EQ(colors.Get(1).Normal, QColor(0, 128, 0));
    TIntervalColors replaced = first;
    replaced.Normal = Qt::red;
    colors.Set(0, replaced);
    // An unset type reads type 0's colours at call time, so it follows a replacement. Type 1, set
    // on its own, keeps its colours.
    EXPECT_EQ(colors.Get(7).Normal, QColor(Qt::red));
    EXPECT_EQ(colors.Get(1).Normal, QColor(0, 128, 0));
}

TEST_F(TimeSliderTest, EveryPartHasAName) {
    TMultiTimeSlider slider;
    // Each child control carries an object name, and the slider has an accessible name.
    EXPECT_EQ(UnnamedControls(slider), QStringList());
    EXPECT_FALSE(slider.accessibleName().isEmpty());
}

} // namespace
