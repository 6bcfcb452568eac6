// Generating a work group's dated schedule from its pattern: the worked examples against a real
// database, the day reactions and inserted days on the generator itself, the day table and the
// suggested first pattern day.
#include "generation.h"
#include "schedulecreation.h"
#include "scheduledaytable.h"
#include "test_schedulefixture.h"

namespace {

// ---- The worked examples, created through the schedule page's operation ----------------------------

struct TExample {
    const char* Name;
    char PatternType;
    int PatternLength;
    std::vector<TTimes> Pattern;
    std::optional<TReactionSpec> Weekend; // the reaction to holiday type 0
    std::optional<TReactionSpec> Holiday; // the reaction to a holiday on the Wednesday
    int Days;
    int FirstDay;       // 0-based
    int FromDay, ToDay; // the days whose rows are compared
    QStringList Rows;
    int PatternDay;
};

TEST(Generation, WorkedExamples) {
    // clang-format off
    const TExample examples[] = {
        {"OfficeWeekMergesInterShiftIntervalsAndLeavesTheWeekendEmpty", 'D', 1, kOfficeDay, {}, {}, 7, 0, 0, 6,
         RowTexts({"0 00:00 60 1",  "0 09:00 240 0", "0 14:00 240 0", "0 23:00 120 1",
                   "1 09:00 240 0", "1 14:00 240 0", "1 23:00 120 1",
                   "2 09:00 240 0", "2 14:00 240 0", "2 23:00 120 1",
                   "3 09:00 240 0", "3 14:00 240 0", "3 23:00 120 1",
                   "4 09:00 240 0", "4 14:00 240 0", "4 23:00 60 1"}), 0},
        {"WeekendReactionNoneKeepsThePatternOnSaturdayAndSunday", 'D', 1, kOfficeDay, TReactionSpec{}, {},
         7, 0, 4, 6,
         RowTexts({"4 09:00 240 0", "4 14:00 240 0", "4 23:00 120 1",
                   "5 09:00 240 0", "5 14:00 240 0", "5 23:00 120 1",
                   "6 09:00 240 0", "6 14:00 240 0", "6 23:00 60 1"}), 0},
        {"DayBeforeAHolidayEndsAnHourEarlier", 'D', 1, kOfficeDay, {},
         TReactionSpec{.Before = 'E', .BeforeTime = 60, .Holiday = 'H'}, 5, 0, 1, 3,
         RowTexts({"1 09:00 240 0", "1 14:00 180 0", "1 23:00 60 1",
                   "3 00:00 60 1", "3 09:00 240 0", "3 14:00 240 0", "3 23:00 120 1"}), 0},
        {"DayBeforeAHolidayClosesAtThree", 'D', 1, kOfficeDay, {},
         TReactionSpec{.Before = 'C', .BeforeTime = 15 * 60, .Holiday = 'H'}, 5, 0, 1, 1,
         RowTexts({"1 09:00 240 0", "1 14:00 60 0", "1 23:00 60 1"}), 0},
        {"HolidayWithASpecialScheduleHoldsOnlyThat", 'D', 1, kOfficeDay, {},
         TReactionSpec{.Holiday = 'W', .HolidayTimes = {{10 * 60, 240, 0}}}, 5, 0, 1, 3,
         RowTexts({"1 09:00 240 0", "1 14:00 240 0", "1 23:00 60 1",
                   "2 10:00 240 0",
                   "3 00:00 60 1", "3 09:00 240 0", "3 14:00 240 0", "3 23:00 120 1"}), 0},
        {"NightShiftEveryOtherDayBeginningOnPatternDayTwo", 'P', 2, {{20 * 60, 12 * 60, 0}}, {}, {}, 4, 1, 0, 3,
         RowTexts({"0 00:00 480 0", "1 20:00 720 0", "3 20:00 240 0"}), 0},
    };
    // clang-format on
    TScheduleDatabase db;
    TScriptedMessageBox box(mrYes);
    box.OKAloneAnswersOK = true;
    TMessageBoxHostScope scope(box);
    for (std::size_t i = 0; i < std::size(examples); ++i) {
        const TExample& example = examples[i];
        SCOPED_TRACE(example.Name);
        // Each example has a week of its own, so that holidays do not meet.
        const QDate first = kMonday.addDays(7 * static_cast<int>(i));
        const QString name = QStringLiteral("E%1").arg(i);
        const int pattern = db.Pattern(name, example.PatternType, example.PatternLength, example.Pattern);
        if (example.Weekend)
            db.Bind(pattern, 0, db.Reaction(name + u'w', *example.Weekend));
        if (example.Holiday) {
            db.Bind(pattern, static_cast<int>(i) + 1, db.Reaction(name + u'h', *example.Holiday));
            db.Holiday(first.addDays(2), static_cast<int>(i) + 1);
        }
        const int group = db.Group(name, pattern, first);
        TWorkGroupSchedule schedule(&db.Statement());
        schedule.Load(group);
        const TSchedulePeriod period(first, first.addDays(example.Days - 1));
        ASSERT_EQ(CreateSchedule(schedule, period, example.FirstDay), scDone);
        EXPECT_EQ(RowsOfDays(db.Rows(group, first), example.FromDay, example.ToDay), example.Rows);
        EXPECT_EQ(schedule.Last(), period.Last());
        EXPECT_EQ(schedule.PatternDay(), example.PatternDay);
    }
    EXPECT_EQ(box.Texts(), QStringList());
}

// ---- The day reactions, on the generator itself -------------------------------------------------

// "day hh:mm length type" of a generated list.
QStringList Texts(const TMultiIntervalList& list) {
    QStringList texts;
    for (const TPracticMinuteInterval& item : list.Items()) {
        const int day = TSchedulePeriod::DayOf(item.Start);
        const int minute = item.Start - day * TSchedulePeriod::kMinutesPerDay;
        texts << QStringLiteral("%1 %2:%3 %4 %5")
                     .arg(day)
                     .arg(minute / 60, 2, 10, QLatin1Char('0'))
                     .arg(minute % 60, 2, 10, QLatin1Char('0'))
                     .arg(item.Finish - item.Start)
                     .arg(item.IntervalType);
    }
    return texts;
}

struct TDayAction {
    int Day;
    char Code;
    int Clock = 0;
};

struct TReactionCase {
    const char* Name;
    int PatternLength;
    std::vector<TTimes> Pattern;
    int Days;
    std::vector<TDayAction> Actions;
    QStringList Rows;
};

TEST(Generation, DayReactionsShapeTheIntervalsTheyMeet) {
    const std::vector<TTimes> office = {{9 * 60, 240, 0}, {14 * 60, 240, 0}};
    const std::vector<TTimes> night = {{20 * 60, 12 * 60, 0}}; // 20:00-08:00 every day
    // clang-format off
    const TReactionCase cases[] = {
        {"LateStartMovesOnlyTheFirstWorkInterval", 1, office, 1, {{0, 'L', 30}},
         RowTexts({"0 09:30 210 0", "0 14:00 240 0"})},
        {"EarlyEndShortensOnlyTheLastWorkInterval", 1, office, 1, {{0, 'E', 30}},
         RowTexts({"0 09:00 240 0", "0 14:00 210 0"})},
        {"OpeningAtTenCutsTheMorning", 1, office, 1, {{0, 'O', 10 * 60}},
         RowTexts({"0 10:00 180 0", "0 14:00 240 0"})},
        {"OpeningAtThreeEmptiesTheMorning", 1, office, 1, {{0, 'O', 15 * 60}},
         RowTexts({"0 15:00 180 0"})},
        // The shift that closes on its first day goes on after midnight.
        {"ClosingCutsANightShiftAtItsTimeAndItContinuesNextDay", 1, night, 2, {{0, 'C', 22 * 60}},
         RowTexts({"0 20:00 120 0", "1 00:00 480 0", "1 20:00 240 0"})},
        {"DayOffInTheMiddleOfAShiftSplitsIt", 3, {{20 * 60, 2160, 0}}, 3, {{1, 'H'}},
         RowTexts({"0 20:00 240 0", "2 00:00 480 0"})},
        {"OpeningInTheMiddleOfAShiftRestartsIt", 3, {{20 * 60, 2160, 0}}, 3, {{1, 'O', 6 * 60}},
         RowTexts({"0 20:00 240 0", "1 06:00 1560 0"})},
        // A shift ending at midnight ends on its own day.
        {"EarlyEndShortensAShiftEndingAtMidnight", 1, {{16 * 60, 8 * 60, 0}}, 2, {{0, 'E', 60}},
         RowTexts({"0 16:00 420 0", "1 16:00 480 0"})},
        {"DayOffRemovesInterShiftIntervalsToo", 1, {{0, 60, 1}, {9 * 60, 240, 0}, {23 * 60, 60, 1}}, 3, {{1, 'H'}},
         RowTexts({"0 00:00 60 1", "0 09:00 240 0", "0 23:00 60 1",
                   "2 00:00 60 1", "2 09:00 240 0", "2 23:00 60 1"})},
        {"UnknownCodeChangesNothing", 1, office, 1, {{0, 'X', 60}},
         RowTexts({"0 09:00 240 0", "0 14:00 240 0"})},
    };
    // clang-format on
    for (const TReactionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMultiIntervalList pattern(c.PatternLength * 1440, 5);
        for (const TTimes& t : c.Pattern)
            pattern.Add(t.Start, t.Start + t.Length, static_cast<int16_t>(t.Type));
        const TSchedulePeriod period(kMonday, kMonday.addDays(c.Days - 1));
        TDayTable days(period);
        for (const TDayAction& action : c.Actions) {
            days[action.Day].Reaction = action.Code;
            days[action.Day].Clock = action.Clock;
        }
        TGluedIntervalList result(period.Minutes(), 5);
        GenerateSchedule(pattern, c.PatternLength, days, 0, result);
        EXPECT_EQ(Texts(result), c.Rows);
    }
}

// Work 09:00-17:00 on the first of every two days, and a special day of 10:00-12:00.
struct TEveryOtherDay {
    TEveryOtherDay() {
        Pattern.Add(9 * 60, 17 * 60, 0);
        Special.Add(10 * 60, 12 * 60, 0);
    }
    // The days given the code and the special day.
    void Give(TDayTable& days, std::initializer_list<int> which, char code) const {
        for (int d : which) {
            days[d].Reaction = code;
            days[d].Intervals = &Special;
            days[d].Inserted = code == 'I';
        }
        days.CountInsertedDays();
    }

    TMultiIntervalList Pattern{2 * 1440, 5};
    TMultiIntervalList Special{1440, 5};
};

TEST(Generation, SpecialScheduleReplacesTheDayOnlyWhereThePatternReachesIt) {
    const TEveryOtherDay week;
    const TSchedulePeriod period(kMonday, kMonday.addDays(1));
    TDayTable days(period);
    week.Give(days, {0, 1}, 'V');
    TGluedIntervalList result(period.Minutes(), 5);
    GenerateSchedule(week.Pattern, 2, days, 0, result);
    EXPECT_EQ(Texts(result), RowTexts({"0 10:00 120 0"}));
    EXPECT_EQ(days[0].Reaction, 'W');
    EXPECT_EQ(days[1].Reaction, 'V');
}

TEST(Generation, InsertedDayDelaysThePatternAfterIt) {
    // Work, free, work, free …: an inserted second day pushes the rest of the cycle by a day.
    const TEveryOtherDay week;
    const TSchedulePeriod period(kMonday, kMonday.addDays(4));
    TDayTable days(period);
    week.Give(days, {1}, 'I');
    TGluedIntervalList result(period.Minutes(), 5);
    const int patternDay = GenerateSchedule(week.Pattern, 2, days, 0, result);
    EXPECT_EQ(Texts(result), RowTexts({"0 09:00 480 0", "1 10:00 120 0", "3 09:00 480 0"}));
    EXPECT_EQ(patternDay, 0);
    EXPECT_EQ(days[4].Shift, 1);
}

TEST(Generation, RefusesAFirstDayOutsideThePattern) {
    TMultiIntervalList pattern(2 * 1440, 5);
    const TSchedulePeriod period(kMonday, kMonday);
    TDayTable days(period);
    TGluedIntervalList result(period.Minutes(), 5);
    for (int firstDay : {-1, 2})
        EXPECT_THROW(GenerateSchedule(pattern, 2, days, firstDay, result), ERangeError) << firstDay;
}

// ---- The day table -------------------------------------------------------------------------------

// The reaction codes of a period's days, one letter a day, and its holidays as '*'.
std::pair<QString, QString> Codes(TScheduleDatabase& db, int pattern, bool periodic,
                                  const TSchedulePeriod& period) {
    TDayTable days(period);
    FillDayTable(days, db.Statement(), pattern, periodic, period);
    QString codes, holidays;
    for (int d = 0; d < days.Count(); ++d) {
        codes += QChar::fromLatin1(days[d].Reaction);
        holidays += days[d].IsHoliday ? u'*' : u'.';
    }
    return {codes, holidays};
}

TEST(GenerationDayTable, HolidaysNearEachOtherAndWeekendsDecideEachDay) {
    TScheduleDatabase db;
    const int pattern = db.Pattern(QStringLiteral("Офис"), 'D', 1, kOfficeDay);
    const int weekend =
        db.Reaction(QStringLiteral("Выходные"),
                    {.Before = 'C', .BeforeTime = 16 * 60, .Holiday = 'H', .After = 'L', .AfterTime = 60});
    const int early =
        db.Reaction(QStringLiteral("Короткий"),
                    {.Before = 'E', .BeforeTime = 60, .Holiday = 'H', .After = 'L', .AfterTime = 30});
    const int special =
        db.Reaction(QStringLiteral("Особый"),
                    {.Before = 'C', .BeforeTime = 15 * 60, .Holiday = 'W', .HolidayTimes = {{600, 240, 0}}});
    const int offBefore = db.Reaction(QStringLiteral("Выходной накануне"), {.Before = 'H', .Holiday = 'H'});
    db.Bind(pattern, 0, weekend);
    db.Bind(pattern, 1, early);
    db.Bind(pattern, 2, special);
    db.Bind(pattern, 3, offBefore);
    // Tuesday and Thursday holidays: Wednesday keeps the first candidate (Tuesday's day after),
    // Friday keeps "N" from Thursday's day after and so is a Friday before the weekend.
    db.Holiday(kMonday.addDays(1), 1);
    db.Holiday(kMonday.addDays(3), 2);
    // A Sunday holiday: its day before, Saturday, follows the weekend; its day after gives way to
    // the next holiday's day off.
    db.Holiday(kMonday.addDays(13), 1);
    db.Holiday(kMonday.addDays(15), 3);
    const TSchedulePeriod period(kMonday, kMonday.addDays(15));
    const auto [codes, holidays] = Codes(db, pattern, false, period);
    // Mon Tue Wed Thu Fri Sat Sun | Mon … Sun | Mon Tue
    EXPECT_EQ(codes, QStringLiteral("EHLWCHH"
                                    "LNNNCHH"
                                    "HH"));
    EXPECT_EQ(holidays, QStringLiteral(".*.*........."
                                       "*.*"));
}

TEST(GenerationDayTable, WeekendsWithoutAReactionAreOffOnlyForOrdinaryPatterns) {
    TScheduleDatabase db;
    const int ordinary = db.Pattern(QStringLiteral("Обычный"), 'D', 1, kOfficeDay);
    const int periodic = db.Pattern(QStringLiteral("Смены"), 'P', 3, {{8 * 60, 12 * 60, 0}});
    const TSchedulePeriod period(kMonday, kMonday.addDays(6));
    EXPECT_EQ(Codes(db, ordinary, false, period).first, QStringLiteral("NNNNNHH"));
    EXPECT_EQ(Codes(db, periodic, true, period).first, QStringLiteral("NNNNNNN"));
}

TEST(GenerationDayTable, SpecialSchedulesAreReadOnceAndShared) {
    TScheduleDatabase db;
    const int pattern = db.Pattern(QStringLiteral("Смены"), 'P', 2, {{8 * 60, 12 * 60, 0}});
    const int reaction =
        db.Reaction(QStringLiteral("Вставка"), {.Before = 'V',
                                                .Holiday = 'I',
                                                .BeforeTimes = {{540, 60, 0}},
                                                .HolidayTimes = {{0, 60, 1}, {600, 120, 0}}});
    db.Bind(pattern, 4, reaction);
    db.Holiday(kMonday.addDays(1), 4);
    db.Holiday(kMonday.addDays(4), 4);
    const TSchedulePeriod period(kMonday, kMonday.addDays(5));
    TDayTable days(period);
    FillDayTable(days, db.Statement(), pattern, true, period);
    ASSERT_NE(days[1].Intervals, nullptr);
    EXPECT_EQ(days[1].Intervals, days[4].Intervals);
    EXPECT_EQ(Texts(*days[1].Intervals), RowTexts({"0 00:00 60 1", "0 10:00 120 0"}));
    ASSERT_NE(days[0].Intervals, nullptr);
    EXPECT_EQ(Texts(*days[0].Intervals), RowTexts({"0 09:00 60 0"}));
    EXPECT_EQ(days[2].Intervals, nullptr);
    // Both holidays are inserted days; the shift counts those after the first day.
    EXPECT_TRUE(days[1].Inserted && days[4].Inserted);
    EXPECT_EQ(days[5].Shift, 2);
}

// ---- The suggested first pattern day ---------------------------------------------------------------

TEST(GenerationFirstDay, CountsDaysSinceTheStartLessInsertedDays) {
    TScheduleDatabase db;
    const int pattern = db.Pattern(QStringLiteral("Смены"), 'P', 4, {{8 * 60, 12 * 60, 0}});
    // Inserted: the holiday itself on the 10th, and both the day after the 20th and the day before
    // the 22nd, which are the same day and count once.
    const int inserted = db.Reaction(QStringLiteral("Вставка"), {.Holiday = 'I'});
    const int around = db.Reaction(QStringLiteral("Вокруг"), {.Before = 'I', .Holiday = 'H', .After = 'I'});
    db.Bind(pattern, 1, inserted);
    db.Bind(pattern, 2, around);
    const QDate start(2026, 3, 1);
    db.Holiday(start.addDays(9), 1);
    db.Holiday(start.addDays(19), 2);
    db.Holiday(start.addDays(21), 2);
    const struct {
        int FromStart;
        int Expected;
    } cases[] = {
        {0, 0}, {5, 1}, {8, 0}, {9, 0}, {10, 1}, {17, 0}, {18, 0}, {20, 1}, {25, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            SuggestedFirstPatternDay(db.Statement(), pattern, true, 4, start, start.addDays(c.FromStart)),
            c.Expected)
            << "day " << c.FromStart;
}

TEST(GenerationFirstDay, ContinuesAScheduleGeneratedInOneGo) {
    // Generated in two parts with the suggested first day, a schedule with inserted days is the
    // one generated for the whole period at once.
    TScheduleDatabase db;
    TScriptedMessageBox box(mrYes);
    box.OKAloneAnswersOK = true;
    TMessageBoxHostScope scope(box);
    const int pattern = db.Pattern(QStringLiteral("Два через один"), 'P', 3,
                                   {{8 * 60, 12 * 60, 0}, {1440 + 8 * 60, 12 * 60, 0}});
    db.Bind(pattern, 1,
            db.Reaction(QStringLiteral("Вставка"), {.Holiday = 'I', .HolidayTimes = {{600, 120, 0}}}));
    const QDate start = kMonday;
    db.Holiday(start.addDays(4), 1);
    db.Holiday(start.addDays(12), 1); // the first day of the second part
    db.Holiday(start.addDays(13), 1);
    const QDate last = start.addDays(20);
    const int whole = db.Group(QStringLiteral("Сразу"), pattern, start);
    const int parts = db.Group(QStringLiteral("Частями"), pattern, start);
    TWorkGroupSchedule schedule(&db.Statement());
    schedule.Load(whole);
    ASSERT_EQ(CreateSchedule(schedule, TSchedulePeriod(start, last)), scDone);
    schedule.Load(parts);
    ASSERT_EQ(CreateSchedule(schedule, TSchedulePeriod(start, start.addDays(11))), scDone);
    ASSERT_EQ(CreateSchedule(schedule, TSchedulePeriod(start.addDays(12), last)), scDone);
    EXPECT_EQ(db.Rows(parts, start), db.Rows(whole, start));
    EXPECT_EQ(RowsOfDays(db.Rows(whole, start), 4, 6), RowTexts({"4 10:00 120 0", "5 08:00 720 0"}));
}

} // namespace
