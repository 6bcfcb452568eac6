// The schedule page's operations on a real database: creating with its refusals and questions,
// writing rows back, clearing with the choice for crossing intervals, editing, the calendar marks,
// and what another user's change does to them.
#include "fberror.h"
#include "scheduleclearing.h"
#include "schedulecreation.h"
#include "scheduleedit.h"
#include "schedulerows.h"
#include "test_schedulefixture.h"
#include "updateconflict.h"

#include <algorithm>
#include <functional>

namespace {

// Local date-time of a day at the given hour and minute.
QDateTime At(const QDate& day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute));
}

// An office group whose schedule starts on kMonday, with the page's view of it.
class ScheduleChanges : public testing::Test {
protected:
    // The pattern and group exist before Load, so fSchedule sees a group bound to a pattern;
    // OKAloneAnswersOK lets boxes that offer only OK count as answered whatever Answer holds.
    ScheduleChanges() {
        fPattern = fDb.Pattern(QStringLiteral("Офис"), 'D', 1, kOfficeDay);
        fGroup = fDb.Group(QStringLiteral("Офис"), fPattern, kMonday);
        fSchedule.Load(fGroup);
        fBox.OKAloneAnswersOK = true;
    }

    // Offsets count days from kMonday, with both ends included: Days(0, 4) covers Monday to
    // Friday.
    TSchedulePeriod Days(int from, int to) const {
        return TSchedulePeriod(kMonday.addDays(from), kMonday.addDays(to));
    }
    // Each row as text: day offset from kMonday, start time, length in minutes and type, e.g. "0
    // 09:00 240 0".
    QStringList Rows() { return fDb.Rows(fGroup, kMonday); }

    TScheduleDatabase fDb;
    TScriptedMessageBox fBox{mrYes}; // questions answered "yes", boxes with OK alone OK
    TMessageBoxHostScope fScope{fBox};
    int fPattern = 0;
    int fGroup = 0;
    // Declared after fDb, so it is built once fDb exists and fDb.Statement() is valid.
    TWorkGroupSchedule fSchedule{&fDb.Statement()};
};

// ---- Creating ------------------------------------------------------------------------------------

TEST_F(ScheduleChanges, CreationRefusesAPeriodBeforeTheScheduleStartAndAGroupWithoutPattern) {
    // The period begins a day before kMonday, where the group's schedule starts, so creation stops
    // with a warning before writing.
    EXPECT_EQ(CreateSchedule(fSchedule, Days(-1, 3)), scRefused);
    ASSERT_EQ(fBox.Texts().size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text,
              QStringLiteral("Невозможно создать расписание на период более ранний, чем начало "
                             "действия расписания.\r\n(начало действия расписания 02.03.2026)."));
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconWarning | mbOK);

    // A group with no pattern is refused with the same text the information line shows later.
    const int loose = fDb.Group(QStringLiteral("Без шаблона"), std::nullopt, kMonday);
    TWorkGroupSchedule schedule(&fDb.Statement());
    schedule.Load(loose);
    EXPECT_EQ(CreateSchedule(schedule, Days(0, 3)), scRefused);
    EXPECT_EQ(fBox.Texts().back(), QStringLiteral("Рабочая группа не связана с шаблоном расписания.\r\n"
                                                  "Создание расписания по шаблону невозможно."));
    EXPECT_TRUE(Rows().isEmpty());
    // Neither refusal left rows behind.
    EXPECT_EQ(fDb.Number(QStringLiteral("select count(*) from W$ZENTROPS")), 0);
}

TEST_F(ScheduleChanges, CreationAsksBeforeRecreatingAndBeforeReplacingIntervals) {
    ASSERT_EQ(CreateSchedule(fSchedule, Days(0, 4)), scDone); // WG_LAST is Friday
    ASSERT_TRUE(fBox.Texts().isEmpty());
    const QStringList created = Rows();
    const QString recreate =
        QStringLiteral("Вы собираетесь создать расписание на период с 04.03.2026 по 10.03.2026."
                       "\r\nНа период с 04.03.2026 по 06.03.2026 расписание уже создавалось."
                       "\r\n\r\nПродолжить создание расписания?");
    const QString replace =
        QStringLiteral("Период, за который вы хотите создать расписание, уже содержит интервалы "
                       "рабочего времени. При создании расписания эти интервалы будут удалены."
                       "\r\n\r\nПродолжить создание расписания?");
    // The cases place the new period against the last created day: from day 2 it overlaps days 2
    // to 4 and asks about recreating, from day 4 only that day's intervals are asked about, and
    // from day 5 nothing is asked.
    const struct {
        const char* Name;
        int From, To;
        int Answer;
        QStringList Asked;
        TScheduleChangeResult Result;
    } cases[] = {
        {"RecreateDeclined", 2, 8, mrNo, {recreate}, scDeclined},
        {"AnythingButYesStops", 2, 8, mrCancel, {recreate}, scDeclined},
        {"StartingOnTheLastDayAsksOnlyAboutItsIntervals", 4, 8, mrNo, {replace}, scDeclined},
        {"AfterTheLastDayNothingIsAsked", 5, 8, mrNo, {}, scDone},
    };
    // Each case must leave the rows of days 0 to 4 exactly as first created; any answer but mrYes
    // counts as no.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fBox.Shown.clear();
        fBox.Answer = c.Answer;
        EXPECT_EQ(CreateSchedule(fSchedule, Days(c.From, c.To)), c.Result);
        EXPECT_EQ(fBox.Texts(), c.Asked);
        EXPECT_EQ(RowsOfDays(Rows(), 0, 4), created);
    }
    // Yes to both: the period is created again over what was there.
    fBox.Shown.clear();
    fBox.Answer = mrYes;
    EXPECT_EQ(CreateSchedule(fSchedule, Days(2, 8)), scDone);
    // The last case moved the last created day to day 8, so the question now names that day as the
    // end of the earlier creation.
    const QString recreateAgain =
        QString(recreate).replace(QStringLiteral("06.03.2026"), QStringLiteral("10.03.2026"));
    EXPECT_EQ(fBox.Texts(), (QStringList{recreateAgain, replace}));
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconQuestion | mbYesNo);
    // Days 0 to 8 hold seven weekdays of three rows each, 21, plus the two Mondays' opening rows.
    EXPECT_EQ(Rows().size(), 7 * 3 + 2); // seven weekdays; both Mondays open with 00:00-01:00
}

// Creating the same week again puts the new rows into the old keys, so the generator, read with
// increment 0 so it does not advance, still stands at the first run's largest key.
TEST_F(ScheduleChanges, CreationRecyclesTheRowsItReplaces) {
    ASSERT_EQ(CreateSchedule(fSchedule, Days(0, 6)), scDone);
    const std::vector<int> first = fDb.Ids(fGroup);
    const QStringList rows = Rows();
    ASSERT_EQ(CreateSchedule(fSchedule, Days(0, 6)), scDone);
    EXPECT_EQ(fDb.Ids(fGroup), first); // the same keys, no new ones
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(fDb.Number(QStringLiteral("select gen_id(GEN_WT_ID, 0) from RDB$DATABASE")), first.back());
}

TEST_F(ScheduleChanges, WritingBackReusesKeysInOrderThenDeletesOrInserts) {
    const TSchedulePeriod period = Days(0, 0);
    const struct {
        const char* Name;
        int Intervals;
        int KeptIds; // of the three rows
        int NewRows;
    } cases[] = {{"Fewer", 2, 2, 0}, {"AsMany", 3, 3, 0}, {"More", 5, 3, 2}, {"None", 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fDb.Execute(QStringLiteral("delete from W$ZENTROPS"));
        const std::vector<int> ids = {fDb.Row(fGroup, At(kMonday, 8), 30),
                                      fDb.Row(fGroup, At(kMonday, 9), 30),
                                      fDb.Row(fGroup, At(kMonday, 10), 30)};
        std::vector<TScheduleInterval> intervals;
        for (int i = 0; i < c.Intervals; ++i)
            intervals.push_back({600 + 100 * i, 660 + 100 * i, static_cast<int16_t>(i % 2)});
        WritePeriodRows(fDb.Statement(), fGroup, period, intervals, ids);
        const std::vector<int> now = fDb.Ids(fGroup);
        ASSERT_EQ(now.size(), static_cast<std::size_t>(c.Intervals));
        EXPECT_TRUE(std::equal(ids.begin(), ids.begin() + c.KeptIds, now.begin()));
        EXPECT_TRUE(std::all_of(now.begin() + c.KeptIds, now.end(), [&](int id) { return id > ids.back(); }));
        if (c.Intervals > 0) {
            // Interval i went into key i: the first key holds 10:00, the second 11:40.
            EXPECT_EQ(
                fDb.Number(
                    QStringLiteral("select WT_TIME+WT_TYPE*1000 from W$ZENTROPS where WT_ID=%1").arg(ids[0])),
                60);
            EXPECT_EQ(Rows().front(), QStringLiteral("0 10:00 60 0"));
        }
    }
}

TEST_F(ScheduleChanges, CreationKeepsWhatCrossingRowsHoldOutsideThePeriod) {
    // A night shift that ends on the period's first morning and an inter-shift interval that
    // reaches past its end into Thursday.
    fDb.Row(fGroup, At(kMonday, 20), 12 * 60);
    fDb.Row(fGroup, At(kMonday.addDays(3), 23), 120, 1);
    ASSERT_EQ(CreateSchedule(fSchedule, Days(1, 3)), scDone);
    const QStringList rows = Rows();
    // The night shift keeps only its 240 minutes before the period (20:00 to midnight), and the
    // late row of day 3 stays whole beside the pattern's rows.
    EXPECT_EQ(RowsOfDays(rows, 0, 0), RowTexts({"0 20:00 240 0"}));
    EXPECT_EQ(RowsOfDays(rows, 3, 4), RowTexts({"3 09:00 240 0", "3 14:00 240 0", "3 23:00 120 1"}));
    EXPECT_EQ(RowsOfDays(rows, 1, 1).front(), QStringLiteral("1 00:00 60 1"));
}

TEST_F(ScheduleChanges, CreationRefusesOverlappingRowsInThePeriod) {
    // These overlap from 12:00 to 13:00, so creation throws EIntervalError and both rows stay.
    fDb.Row(fGroup, At(kMonday, 9), 240);
    fDb.Row(fGroup, At(kMonday, 12), 120);
    try {
        CreateSchedule(fSchedule, Days(0, 1));
        ADD_FAILURE() << "overlapping rows were accepted";
    } catch (const EIntervalError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Неправильный интервал"));
    }
    EXPECT_EQ(Rows(), RowTexts({"0 09:00 240 0", "0 12:00 120 0"}));
}

// ---- Clearing ------------------------------------------------------------------------------------

TEST_F(ScheduleChanges, ClearingTreatsCrossingIntervalsByTheChoiceForTheirType) {
    // The choice holds one action for type 0 and one for type 1: KeepWorkDeleteShift keeps the
    // type 0 row crossing the start and deletes the type 1 row crossing the end.
    const struct {
        const char* Name;
        TCrossingChoice Choice;
        QStringList Rows;
    } cases[] = {
        {"Trim", {caTrim, caTrim}, RowTexts({"0 22:00 120 0", "2 00:00 60 1"})},
        {"KeepWorkDeleteShift", {caKeep, caDelete}, RowTexts({"0 22:00 480 0"})},
        {"DeleteWorkKeepShift", {caDelete, caKeep}, RowTexts({"1 23:00 120 1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fDb.Execute(QStringLiteral("delete from W$ZENTROPS"));
        fDb.Row(fGroup, At(kMonday, 22), 480);               // 22:00 the day before - 06:00
        fDb.Row(fGroup, At(kMonday.addDays(1), 9), 240);     // inside
        fDb.Row(fGroup, At(kMonday.addDays(1), 23), 120, 1); // 23:00 - 01:00 the day after
        fDb.Row(fGroup, At(kMonday.addDays(1), 12), 0);      // an empty row goes too
        fDb.Row(fGroup, At(kMonday.addDays(2), 6), 60);      // after the period: untouched
        TScheduleClearing clearing(fSchedule, Days(1, 1));
        clearing.Load();
        // True because the first and third rows reach past the edges of the one-day period.
        ASSERT_TRUE(clearing.HasCrossingIntervals());
        fBox.Shown.clear();
        EXPECT_EQ(clearing.Run(c.Choice), scDone);
        EXPECT_TRUE(fBox.Texts().isEmpty()); // the choice was the question
        EXPECT_EQ(Rows(), c.Rows + RowTexts({"2 06:00 60 0"}));
    }
}

TEST_F(ScheduleChanges, ClearingTrimsAnIntervalAcrossTheWholePeriodIntoTwo) {
    // Three days from Monday 20:00 run to Thursday 20:00; clearing days 1 and 2 leaves 240 minutes
    // before and 20*60=1200 after, with the original key kept by the earlier piece.
    const int id = fDb.Row(fGroup, At(kMonday, 20), 3 * 1440);
    ASSERT_EQ(ClearSchedule(fSchedule, Days(1, 2)), scDone);
    EXPECT_EQ(Rows(), RowTexts({"0 20:00 240 0", "3 00:00 1200 0"}));
    EXPECT_EQ(fDb.Ids(fGroup).front(), id);
}

TEST_F(ScheduleChanges, ClearingWithoutCrossingIntervalsAsksFirst) {
    fDb.Row(fGroup, At(kMonday, 9), 240);
    fDb.Row(fGroup, At(kMonday.addDays(1), 9), 240);
    fBox.Answer = mrNo;
    // Without crossing intervals the only question is a plain yes/no before anything is deleted.
    EXPECT_EQ(ClearSchedule(fSchedule, Days(0, 1)), scDeclined);
    EXPECT_EQ(fBox.Texts(),
              QStringList{QStringLiteral("Вы действительно хотите очистить расписание с 02.03.2026 по "
                                         "03.03.2026?")});
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconQuestion | mbYesNo);
    EXPECT_EQ(Rows().size(), 2);
    fBox.Answer = mrYes;
    EXPECT_EQ(ClearSchedule(fSchedule, Days(0, 1)), scDone);
    EXPECT_TRUE(Rows().isEmpty());
    // Nothing to clear: nothing is asked.
    fBox.Shown.clear();
    // Nothing left to clear, so no question is shown and the call still returns scDone.
    EXPECT_EQ(ClearSchedule(fSchedule, Days(0, 1)), scDone);
    EXPECT_TRUE(fBox.Texts().isEmpty());
}

// ---- Editing -------------------------------------------------------------------------------------

TEST_F(ScheduleChanges, EditingReadsRowsTouchingTheEdgesAndWritesTheListBack) {
    fDb.Row(fGroup, At(kMonday, 23), 60, 1); // ends at the period's start
    fDb.Row(fGroup, At(kMonday.addDays(1), 9), 240);
    fDb.Row(fGroup, At(kMonday.addDays(2), 0), 60, 1); // begins at the period's end
    fDb.Row(fGroup, At(kMonday.addDays(3), 9), 240);   // does not meet the period
    TScheduleEdit edit(fSchedule, Days(1, 1));
    edit.Load();
    TMultiIntervalList& list = edit.Intervals();
    // Rows touching the edges are loaded too, in minutes from the period's first day: the one
    // ending at its start becomes -60..0 and the one starting at its end 1440..1500, while day 3's
    // row is not loaded.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetInterval(0), (TMinuteInterval{-60, 0}));
    EXPECT_EQ(list.GetInterval(2), (TMinuteInterval{1440, 1500}));
    list.SetInterval(1, {10 * 60, 12 * 60});
    list.Add(14 * 60, 16 * 60, 0);
    const std::vector<int> before = fDb.Ids(fGroup);
    // The three loaded rows are written back into their keys and the added interval gets a new
    // one, so the key count grows by one; day 3's row is left alone.
    EXPECT_EQ(edit.Save(), scDone);
    EXPECT_EQ(Rows(),
              RowTexts({"0 23:00 60 1", "1 10:00 120 0", "1 14:00 120 0", "2 00:00 60 1", "3 09:00 240 0"}));
    EXPECT_EQ(fDb.Ids(fGroup).size(), before.size() + 1);
}

TEST_F(ScheduleChanges, EditFieldsShowAndReadTimesOfThePeriod) {
    const TSchedulePeriod period = Days(0, 2);
    TScheduleEdit edit(fSchedule, period);
    // A one-day period names a single date, a longer one both ends.
    EXPECT_EQ(edit.Caption(), QStringLiteral("Настройка расписания с 02.03.2026 по 04.03.2026"));
    EXPECT_EQ(TScheduleEdit(fSchedule, Days(0, 0)).Caption(),
              QStringLiteral("Настройка расписания на 02.03.2026"));
    // The initial fields show the first day from 00:00 to 23:59, both inside the period.
    EXPECT_EQ(edit.InitialStartField(), (TScheduleField{kMonday, QStringLiteral("00:00"), true}));
    EXPECT_EQ(edit.InitialFinishField(), (TScheduleField{kMonday, QStringLiteral("23:59"), true}));

    const QDate tuesday = kMonday.addDays(1), wednesday = kMonday.addDays(2);
    // Positions are minutes from the first day, so 1440+545 is Tuesday 09:05; a finish of exactly
    // 3*1440 shows as 24:00 on Wednesday, and positions outside the period come back with false.
    EXPECT_EQ(edit.StartField(1440 + 9 * 60 + 5), (TScheduleField{tuesday, QStringLiteral("09:05"), true}));
    EXPECT_EQ(edit.FinishField(3 * 1440), (TScheduleField{wednesday, QStringLiteral("24:00"), true}));
    EXPECT_EQ(edit.StartField(-120), (TScheduleField{kMonday.addDays(-1), QStringLiteral("22:00"), false}));
    EXPECT_EQ(edit.FinishField(3 * 1440 + 60),
              (TScheduleField{kMonday.addDays(3), QStringLiteral("01:00"), false}));

    // ReadField adds the time to the offset of the given day: "09:30" on Tuesday gives 1440+570;
    // unlike the reaction field, a leading space or a missing colon is refused, as is anything
    // past 24:00.
    const struct {
        const char* Text;
        QDate Day;
        int Position; // -1: refused
    } fields[] = {
        {"00:00", kMonday, 0},          {"23:59", kMonday, 1439}, {"24:00", wednesday, 3 * 1440},
        {"09:30", tuesday, 1440 + 570}, {"24:01", kMonday, -1},   {"12:60", kMonday, -1},
        {" 9:30", kMonday, -1},         {"0930", kMonday, -1},    {"ab:cd", kMonday, -1},
        {"25:00", kMonday, -1},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.Text);
        if (f.Position >= 0) {
            EXPECT_EQ(edit.ReadField(QString::fromUtf8(f.Text), f.Day), f.Position);
            continue;
        }
        try {
            edit.ReadField(QString::fromUtf8(f.Text), f.Day);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Время может быть от 00:00 до 24:00"));
        }
    }
}

// ---- The page's view of the group ------------------------------------------------------------------

TEST_F(ScheduleChanges, CalendarMarksDaysThatRowsMeet) {
    const QDate april(2026, 4, 1);
    // A row marks each day of the month it covers by at least one minute: one ending exactly at
    // midnight does not mark the next day, and an empty row marks nothing.
    fDb.Row(fGroup, At(april.addDays(-1), 22), 480);   // 31.03 22:00 - 01.04 06:00
    fDb.Row(fGroup, At(april.addDays(4), 16), 480);    // ends at midnight: 5th only
    fDb.Row(fGroup, At(april.addDays(9), 23), 120, 1); // 10th and 11th
    fDb.Row(fGroup, At(april.addDays(19), 0), 0);      // empty at midnight: nothing
    fDb.Row(fGroup, At(april.addDays(29), 20), 720);   // 30th, and 1 May in the next month
    fDb.Row(fGroup, At(april.addDays(-30), 9), 60);    // March only
    // One entry per day of the month, 30 for April; the row starting on the 30th also marks 1 May.
    const std::vector<bool> marks = fSchedule.MonthMarks(2026, 4);
    ASSERT_EQ(marks.size(), 30u);
    std::vector<int> marked;
    for (std::size_t d = 0; d < marks.size(); ++d)
        if (marks[d])
            marked.push_back(static_cast<int>(d) + 1);
    EXPECT_EQ(marked, (std::vector<int>{1, 5, 10, 11, 30}));
    std::vector<bool> may(31, false);
    may[0] = true;
    EXPECT_EQ(fSchedule.MonthMarks(2026, 5), may);

    // Clearing needs a marked day among the selected ones, creating a pattern, editing a selection.
    const TScheduleActions some = ScheduleActions(fSchedule, marks, 1, 4);
    EXPECT_TRUE(some.Create && some.Edit && some.Clear);
    EXPECT_FALSE(ScheduleActions(fSchedule, marks, 1, 3).Clear);
    const TScheduleActions none = ScheduleActions(fSchedule, marks, -1, -1);
    EXPECT_FALSE(none.Create || none.Edit || none.Clear);
}

TEST_F(ScheduleChanges, InformationLineFollowsThePatternAndTheLastGeneration) {
    EXPECT_EQ(fSchedule.InformationText(), QStringLiteral("Для этой группы расписание еще не создавалось"));
    // Creating days 0 to 9 makes day 9 the last generated day named in the text.
    ASSERT_EQ(CreateSchedule(fSchedule, Days(0, 9)), scDone);
    EXPECT_EQ(fSchedule.InformationText(),
              QStringLiteral(
                  "Последний день, заполненный с помощью создания расписания по шаблону:\r\n11.03.2026"));
    // After the pattern link is removed in the database, Reload picks it up and the line switches
    // to the no-pattern text.
    fDb.Execute(QStringLiteral("update WORKGROUPS set WG_SP_ID=NULL where WG_ID=%1").arg(fGroup));
    fSchedule.Reload();
    EXPECT_FALSE(fSchedule.HasPattern());
    EXPECT_EQ(fSchedule.InformationText(),
              QStringLiteral("Рабочая группа не связана с шаблоном расписания.\r\n"
                             "Создание расписания по шаблону невозможно."));
}

TEST_F(ScheduleChanges, LoadingAGroupThatIsGoneFails) {
    try {
        // A failed Load throws EWorkGroupError and keeps the group loaded before; a null statement
        // is refused at construction.
        fSchedule.Load(fGroup + 100);
        ADD_FAILURE() << "no error";
    } catch (const EWorkGroupError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Рабочая группа не существует"));
    }
    EXPECT_EQ(fSchedule.GroupId(), fGroup); // the loaded group stays
    EXPECT_THROW(TWorkGroupSchedule(nullptr), EZentropError);
}

// ---- Another user's change -----------------------------------------------------------------------------

// A second workstation: its own attachment, each change committed at once.
class TOtherUser {
public:
    // Opens a separate attachment to the same database file with the test credentials.
    explicit TOtherUser(const QString& path) {
        fDatabase.Connect(path, TTempDatabase::kUser, TTempDatabase::kPassword);
    }
    void Run(const QString& sql) { fDatabase.ExecuteImmediate(sql); }

private:
    TFbDatabase fDatabase;
};

TEST_F(ScheduleChanges, UpdateConflictIsReportedAndNothingIsWritten) {
    // Committing makes the row visible to the other attachment before it updates it.
    const int row = fDb.Row(fGroup, At(kMonday, 9), 240);
    fDb.Commit();
    int reloads = 0;
    // Counts the reloads; restarting the statement's transaction lets the next read see the other
    // user's committed change.
    fSchedule.SetReloadAfterConflict([&](TFbStatement& statement) {
        ++reloads;
        RestartStatementTransaction(statement);
    });
    TOtherUser other(fDb.Path());
    other.Run(QStringLiteral("update W$ZENTROPS set WT_TIME=120 where WT_ID=%1").arg(row));
    // The clearing question is answered yes, the write then meets the row the other attachment
    // changed, an error box follows, and the reload runs once.
    EXPECT_EQ(ClearSchedule(fSchedule, Days(0, 0)), scReloaded);
    EXPECT_EQ(reloads, 1);
    ASSERT_EQ(fBox.Texts().size(), 2u); // the question, then the conflict
    EXPECT_EQ(fBox.Shown[1].Text, UpdateConflictText());
    EXPECT_EQ(fBox.Shown[1].Flags, mbIconError | mbOK);
    // The row keeps the other user's length of 120.
    EXPECT_EQ(Rows(), RowTexts({"0 09:00 120 0"})); // the other user's row, read again
}

TEST_F(ScheduleChanges, GroupDeletedMeanwhileEndsInTheGroupError) {
    fDb.Commit();
    TOtherUser other(fDb.Path());
    other.Run(QStringLiteral("delete from WORKGROUPS where WG_ID=%1").arg(fGroup));
    // The other attachment deleted the group, so creation throws EWorkGroupError and writes no
    // rows.
    EXPECT_THROW(CreateSchedule(fSchedule, Days(0, 4)), EWorkGroupError);
    EXPECT_EQ(fDb.Number(QStringLiteral("select count(*) from W$ZENTROPS")), 0);
}

} // namespace
