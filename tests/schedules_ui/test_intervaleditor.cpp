// The interval editor "Настройка расписания" over a work group's rows in a real database: the
// fields follow the slider, the buttons add, change and delete intervals, refusals are shown, and
// "ОК" writes the period back while "Отмена" writes nothing.
#include "intervaleditor.h"

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "scheduleedit.h"
#include "scheduleperiod.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "timeslider.h"
#include "uitesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

// Lets googletest print a TMinuteInterval as [start, finish] in failure messages; it sits outside
// the anonymous namespace.
inline void PrintTo(const TMinuteInterval& interval, std::ostream* os) {
    *os << '[' << interval.Start << ", " << interval.Finish << ']';
}

namespace {

// 2 March 2026 is a Monday; every day number in these tests counts from it.
const QDate kMonday(2026, 3, 2);
// Vertical position of clicks on the slider's bar.
constexpr int kBarY = 10;

// A group without a pattern and its rows, written through the page's statement; the editor over
// Monday to Wednesday.
class IntervalEditorTest : public testing::Test {
protected:
    // The group starts on kMonday with two rows: Monday 09:00 for 240 minutes, and a type 1 row on
    // Tuesday 23:00 for 120 minutes, the inter-shift interval ending Wednesday 01:00. Load runs
    // after the inserts so the schedule holds them.
    IntervalEditorTest() {
        fFile.CreateSchema();
        fFile.Attach(fDatabase);
        fTransaction.StartTransaction();
        fGroup = Number(QStringLiteral("insert into WORKGROUPS (WG_NAME,WG_START) values ('Офис','%1') "
                                       "returning WG_ID")
                            .arg(kMonday.toString(QStringLiteral("dd.MM.yyyy"))));
        Row(0, 9, 240);
        Row(1, 23, 120, 1);
        fSchedule.Load(fGroup);
        fBox.OKAloneAnswersOK = true;
    }

    // day counts from kMonday, minutes is the length stored in WT_TIME, and type goes to WT_TYPE.
    void Row(int day, int hour, int minutes, int type = 0) {
        const QDateTime start(kMonday.addDays(day), QTime(hour, 0));
        Number(
            QStringLiteral("insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) values (%1,'%2',%3,%4) "
                           "returning WT_ID")
                .arg(fGroup)
                .arg(start.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
                .arg(minutes)
                .arg(type));
    }

    // The rows as "day hh:mm length type" in time order.
    QStringList Rows() {
        // Reads through the fixture's transaction, so rows written by Save show up without a
        // commit.
        TFbStatement q(fDatabase, &fTransaction);
        q.SetSQL(QStringLiteral("select WT_DAY,WT_TIME,WT_TYPE from W$ZENTROPS where WT_WG_ID=%1 order by 1")
                     .arg(fGroup));
        QStringList rows;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const QDateTime start = q.Field(0).AsDateTime();
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(kMonday.daysTo(start.date()))
                        .arg(start.time().toString(QStringLiteral("hh:mm")))
                        .arg(q.Field(1).AsInteger())
                        .arg(q.Field(2).AsInteger());
        }
        return rows;
    }

    // An editor over days from … to of the group, loaded and shown.
    std::unique_ptr<TfmIntervalEditor> Open(int from, int to) {
        // Every edit outlives the editors of the test, as the dialog needs.
        fEdits.push_back(std::make_unique<TScheduleEdit>(
            fSchedule, TSchedulePeriod(kMonday.addDays(from), kMonday.addDays(to))));
        // fEdit and the field pointers refer to the editor opened last. Load comes before the
        // editor is built over the edit.
        fEdit = fEdits.back().get();
        fEdit->Load();
        auto editor = std::make_unique<TfmIntervalEditor>(*fEdit);
        editor->show();
        fStart = FindNamed<QLineEdit>(*editor, QStringLiteral("StartEdit"));
        fFinish = FindNamed<QLineEdit>(*editor, QStringLiteral("FinishEdit"));
        fStartDay = FindNamed<QLabel>(*editor, QStringLiteral("StartDayLabel"));
        fFinishDay = FindNamed<QLabel>(*editor, QStringLiteral("FinishDayLabel"));
        fChange = FindNamed<QPushButton>(*editor, QStringLiteral("ChangeButton"));
        fDelete = FindNamed<QPushButton>(*editor, QStringLiteral("DeleteButton"));
        return editor;
    }

    // "day hh:mm - day hh:mm", the fields as the operator reads them.
    QString Fields() const {
        return QStringLiteral("%1 %2 - %3 %4")
            .arg(fStartDay->text(), fStart->text(), fFinishDay->text(), fFinish->text());
    }

    // Selecting all first makes the typed text replace the field's content.
    void Type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    void Click(QWidget& editor, const char* button) {
        QTest::mouseClick(FindNamed<QPushButton>(editor, QString::fromLatin1(button)), Qt::LeftButton);
    }

    TTempDatabase fFile;
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
    TWorkGroupSchedule fSchedule{&fStatement};
    TScriptedMessageBox fBox{mrYes};
    TMessageBoxHostScope fScope{fBox};
    int fGroup = 0;
    std::vector<std::unique_ptr<TScheduleEdit>> fEdits;
    TScheduleEdit* fEdit = nullptr;
    QLineEdit* fStart = nullptr;
    QLineEdit* fFinish = nullptr;
    QLabel* fStartDay = nullptr;
    QLabel* fFinishDay = nullptr;
    QPushButton* fChange = nullptr;
    QPushButton* fDelete = nullptr;

private:
    // Returns the first field of a query's first row, used here for the ids from insert ...
    // returning.
    int Number(const QString& sql) {
        TFbStatement q(fDatabase, &fTransaction);
        q.SetSQL(sql);
        q.ExecQuery();
        return q.Field(0).AsInteger();
    }
};

TEST_F(IntervalEditorTest, OpensOnThePeriodWithTheFieldsOnItsFirstDay) {
    auto editor = Open(0, 2);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Настройка расписания с 02.03.2026 по 04.03.2026"));
    EXPECT_EQ(Fields(), QStringLiteral("02.03.2026 00:00 - 02.03.2026 23:59"));
    EXPECT_FALSE(fChange->isEnabled());
    EXPECT_FALSE(fDelete->isEnabled());
    // The slider has 288 pixels a day, 5 minutes a pixel, plus 2, so three days give 866 pixels.
    EXPECT_EQ(editor->Slider().width(), 3 * 288 + 2);
    EXPECT_EQ(&editor->Slider().Intervals(), &fEdit->Intervals());
    EXPECT_EQ(editor->Slider().StartDate(), kMonday);
    EXPECT_EQ(UnnamedControls(*editor), QStringList());
    EXPECT_EQ(Open(1, 1)->windowTitle(), QStringLiteral("Настройка расписания на 03.03.2026"));
}

TEST_F(IntervalEditorTest, TheFieldsFollowTheSlider) {
    auto editor = Open(0, 2);
    TMultiTimeSlider& slider = editor->Slider();
    const struct {
        int x;
        const char* fields;
        bool canChange;
    } cases[] = {
        // Monday 09:00-13:00 at x 109..157; the inter-shift interval Tuesday 23:00 - Wednesday 01:00.
        {130, "02.03.2026 09:00 - 02.03.2026 13:00", true},
        {200, "02.03.2026 13:00 - 03.03.2026 23:00", false},
        {577, "03.03.2026 23:00 - 04.03.2026 01:00", true},
        {700, "04.03.2026 01:00 - 04.03.2026 24:00", false},
    };
    // The x of minute m after the first day's midnight is m / 5 + 1. So 130 is 10:45 Monday,
    // inside 09:00-13:00; 200 is 16:35 Monday, in the gap; 577 is Wednesday 00:00, inside the
    // inter-shift interval; 700 is 10:15 Wednesday, in the gap to the end. Only clicks inside an
    // interval enable Change and Delete.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(c.x, kBarY));
        EXPECT_EQ(Fields(), QString::fromUtf8(c.fields));
        EXPECT_EQ(fChange->isEnabled(), c.canChange);
        EXPECT_EQ(fDelete->isEnabled(), c.canChange);
    }
    // A drag shows where the interval went.
    slider.SetIndex(0, true);
    // Interval 0 is active, and its end at x 157 (13:00) is dragged 12 pixels, 60 minutes, to
    // 14:00.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(157, kBarY));
    QTest::mouseMove(&slider, QPoint(169, kBarY));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(169, kBarY));
    EXPECT_EQ(Fields(), QStringLiteral("02.03.2026 09:00 - 02.03.2026 14:00"));
}

TEST_F(IntervalEditorTest, ButtonsAddChangeAndDeleteAndOkWritesThePeriodBack) {
    auto editor = Open(0, 2);
    TMultiIntervalList& list = fEdit->Intervals();
    // A gap on Wednesday puts both fields on that day.
    QTest::mouseClick(&editor->Slider(), Qt::LeftButton, {}, QPoint(700, kBarY));
    Type(fStart, QStringLiteral("08:00"));
    Type(fFinish, QStringLiteral("12:00"));
    Click(*editor, "AddButton");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetInterval(2), (TMinuteInterval{2 * 1440 + 480, 2 * 1440 + 720}));
    // The new interval lands at index 2, after the two earlier ones, and becomes active.
    EXPECT_EQ(editor->Slider().ActiveIndex(), 2);
    EXPECT_TRUE(fChange->isEnabled());

    Type(fFinish, QStringLiteral("16:30"));
    // Change keeps the start and sets the finish to 16:30, 990 minutes into Wednesday.
    Click(*editor, "ChangeButton");
    EXPECT_EQ(list.GetInterval(2), (TMinuteInterval{2 * 1440 + 480, 2 * 1440 + 990}));

    editor->Slider().SetIndex(0, true);
    // Deleting Monday 09:00-13:00 leaves no active interval, so Delete goes off.
    Click(*editor, "DeleteButton");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_FALSE(fDelete->isEnabled());

    Type(fStart, QStringLiteral("20:00")); // Monday, up to the inter-shift interval on Tuesday
    Type(fFinish, QStringLiteral("23:00"));
    Click(*editor, "AddShiftButton");
    EXPECT_EQ(list.GetIntervalType(editor->Slider().ActiveIndex()), 1);
    EXPECT_TRUE(fBox.Shown.empty());

    EXPECT_EQ(fEdit->Save(), scDone);
    // 1620 minutes from Monday 20:00 is 27 hours, up to Tuesday 23:00 where the inter-shift row
    // starts. Wednesday's 08:00-16:30 is 510 minutes.
    EXPECT_EQ(Rows(), QStringList({"0 20:00 1620 1", "1 23:00 120 1", "2 08:00 510 0"}));
}

TEST_F(IntervalEditorTest, RefusalsAreShownAndChangeNothing) {
    auto editor = Open(0, 2);
    TMultiIntervalList& list = fEdit->Intervals();
    const struct {
        const char* start;
        const char* finish;
        const char* button;
        const char* message;
        const char* focused;
    } cases[] = {
        {"25:00", "12:00", "AddButton", "Время может быть от 00:00 до 24:00.", "StartEdit"},
        {"08:00", "24:30", "AddShiftButton", "Время может быть от 00:00 до 24:00.", "FinishEdit"},
        {"12:00", "08:00", "ChangeButton", "Начало интервала превышает конец интервала.", "StartEdit"},
        {"08:00", "08:00", "ChangeButton", "Длина интервала равна 0.", "StartEdit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case clears the active index, then clicks Monday 09:00-13:00 at x 130 so the fields
        // start from it. The message and the field left with focus show the refusal, and interval
        // 0 must still be 540-780, 09:00-13:00.
        editor->Slider().SetIndex(-1, false);
        QTest::mouseClick(&editor->Slider(), Qt::LeftButton, {}, QPoint(130, kBarY));
        Type(fStart, QString::fromUtf8(c.start));
        Type(fFinish, QString::fromUtf8(c.finish));
        fBox.Shown.clear();
        Click(*editor, c.button);
        EXPECT_EQ(fBox.Texts(), QStringList{QString::fromUtf8(c.message)});
        ASSERT_NE(editor->focusWidget(), nullptr);
        EXPECT_EQ(editor->focusWidget()->objectName(), QString::fromUtf8(c.focused));
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.GetInterval(0), (TMinuteInterval{540, 780}));
    }
}

TEST_F(IntervalEditorTest, OkWritesAndCancelLeavesTheRows) {
    const QStringList before = Rows();
    // Only Monday is edited. The dialog handler moves interval 0 to 600-660, 10:00-11:00, then
    // presses the case's button. Cancel runs first, so the OK case starts from the unchanged rows.
    const TSchedulePeriod monday(kMonday, kMonday);
    const struct {
        const char* button;
        TScheduleChangeResult result;
        QStringList rows;
    } cases[] = {
        {"CancelButton", scDeclined, before},
        {"OkButton", scDone, {"0 10:00 60 0", "1 23:00 120 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TModalAnswer answer([&](QDialog& dialog) {
            auto* editor = DialogAs<TfmIntervalEditor>(dialog);
            editor->Slider().SetIndex(0, true);
            editor->Slider().Intervals().SetInterval(0, {600, 660});
            QTest::mouseClick(FindNamed<QPushButton>(dialog, QString::fromLatin1(c.button)), Qt::LeftButton);
        });
        // EditScheduleInteractively opens the editor as a dialog; TModalAnswer runs the handler on
        // it, and Answered confirms it ran.
        EXPECT_EQ(EditScheduleInteractively(fSchedule, monday, nullptr), c.result);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(Rows(), c.rows);
    }
}

} // namespace
