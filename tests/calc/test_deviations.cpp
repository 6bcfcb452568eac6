// Deviations: reading them for a period, cutting them to work time, subtracting them from worked
// time and spreading their minutes over days.
#include "calcfixture.h"
#include "deviations.h"
#include "intervallist.h"
#include "peopleinfo.h"
#include "reportpeople.h"
#include "workgroup.h"
#include "workgroupload.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Deviation types of the catalogue the scripts seed.
enum { dvSick = 1, dvLeave = 2, dvUnpaidLeave = 7, dvAbsence = 8 };

// One deviation as the tests compare it: its start and finish minutes, plus whether it counts only
// in work time (ZentropOnly).
struct TSegment {
    int Start;
    int Finish;
    bool WorkOnly;
    friend bool operator==(const TSegment&, const TSegment&) = default;
};

std::vector<TSegment> Segments(const TDeviations& deviations) {
    std::vector<TSegment> result;
    for (const TDeviation& d : deviations)
        result.push_back({d.Start, d.Finish, d.ZentropOnly});
    return result;
}

std::vector<TMinuteInterval> Intervals(const TMultiIntervalList& list) {
    std::vector<TMinuteInterval> result;
    for (const TPracticMinuteInterval& item : list.Items())
        result.push_back({item.Start, item.Finish});
    return result;
}

// Sets only the code and the minute range; every other field keeps its default.
TDeviation Dev(const char* code, int start, int finish) {
    TDeviation d;
    d.Code = QString::fromUtf8(code);
    d.Start = start;
    d.Finish = finish;
    return d;
}

} // namespace

inline void PrintTo(const TSegment& s, std::ostream* os) {
    *os << '[' << s.Start << ", " << s.Finish << (s.WorkOnly ? ", work time]" : "]");
}
inline void PrintTo(const TMinuteInterval& interval, std::ostream* os) {
    *os << '[' << interval.Start << ", " << interval.Finish << ']';
}

// One person per case, read from one query in ID order.
TEST(DeviationReading, RowsAreClippedToThePeriodAndCutToWorkTime) {
    // By default a row covers its whole range and has the leave type.
    struct TRow {
        QDateTime Start;
        QDateTime Finish;
        bool WorkOnly = false;
        int Type = dvLeave;
    };
    struct TCase {
        const char* Name;
        bool Scheduled; // the person's group works 09:00–13:00 and 14:00–18:00 every day
        std::vector<TRow> Rows;
        std::vector<TSegment> Expected;
    };
    // The row begun on day -1 at 10:00 is cut to start at 0, the period's first minute. A
    // work-time-only whole day splits into the group's two work intervals, and without a schedule
    // it yields nothing. A row running past the period ends at M(31,0), and rows come back in
    // start order even when stored later-first.
    const TCase cases[] = {
        {"begun the day before the period", true, {{At(-1, 10), At(0, 12)}}, {{0, M(0, 12), false}}},
        {"a whole day in work time only",
         true,
         {{At(2, 0), At(3, 0), true}},
         {{M(2, 9), M(2, 13), true}, {M(2, 14), M(2, 18), true}}},
        {"in work time only without a schedule", false, {{At(2, 0), At(3, 0), true}}, {}},
        {"the whole last day of a month of 31 days",
         true,
         {{At(30, 0), At(31, 0)}},
         {{M(30, 0), M(31, 0), false}}},
        {"running past the period; rows in start order",
         true,
         {{At(29, 12), At(35, 0), false, dvSick}, {At(5, 10), At(5, 11, 30), true}},
         {{M(5, 10), M(5, 11, 30), true}, {M(29, 12), M(31, 0), false}}},
        {"outside the period", true, {{At(-5, 0), At(-1, 0)}, {At(31, 0), At(32, 0)}}, {}},
    };

    TCalcDatabase db;
    const int office = db.Group(QStringLiteral("Офис"));
    db.DailySchedule(office, 0, 31, {{9 * 60, 240}, {14 * 60, 240}});
    std::vector<int> people;
    for (const TCase& c : cases) {
        people.push_back(db.Person({.Group = c.Scheduled ? std::optional(office) : std::nullopt}));
        for (const TRow& row : c.Rows)
            db.Deviation(people.back(), row.Type, row.Start, row.Finish, row.WorkOnly);
    }
    // Loads the office group as a report would; its intervals cut the work-time-only rows.
    TWorkGroup schedule(-1);
    ASSERT_TRUE(LoadWorkGroup(schedule, office, db.StartReport(), kMarchPeriod, true));
    TReportPeople selection;
    selection.Assign(db.Report(), people);
    TFbStatement query(db.Database(), db.Report().Transaction());
    // One query serves every person; each read below takes the next person's rows, so persons must
    // be read in ID order.
    OpenDeviationsQuery(selection, query, kMarchPeriod);

    TDeviations deviations;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        // The same vector is reused, and each case expects only its own segments (the last expects
        // none), so each call replaces the earlier contents.
        ReadPersonDeviations(people[i], query, cases[i].Scheduled ? schedule.Intervals() : nullptr,
                             deviations, kMarchPeriod);
        EXPECT_EQ(Segments(deviations), cases[i].Expected);
    }
    // Every row was consumed by the reads in ID order.
    EXPECT_TRUE(query.Eof());
}

TEST(DeviationReading, CatalogueColumnsAndActions) {
    TCalcDatabase db;
    const int person = db.Person();
    db.Deviation(person, dvSick, At(1, 0), At(2, 0));
    db.Deviation(person, dvUnpaidLeave, At(3, 0), At(4, 0));
    db.Deviation(person, dvAbsence, At(5, 0), At(6, 0));
    db.StartReport();
    TReportPeople selection;
    // Uses a literal ID list instead of the report's people table.
    selection.AssignList(std::vector<int>{person});
    TFbStatement query(db.Database(), db.Report().Transaction());
    OpenDeviationsQuery(selection, query, kMarchPeriod);
    TDeviations read;
    ReadPersonDeviations(person, query, nullptr, read, kMarchPeriod);

    ASSERT_EQ(read.size(), 3u);
    // Each deviation carries the catalogue's code, payment flag and action: sick leave is paid and
    // adds, unpaid leave is unpaid and ignored, and absence subtracts.
    EXPECT_EQ(read[0].Code, QStringLiteral("Б"));
    EXPECT_EQ(read[0].DEVID, dvSick);
    EXPECT_TRUE(read[0].Payment);
    EXPECT_EQ(read[0].Action, daAdd);
    EXPECT_EQ(read[1].Code, QStringLiteral("ДО"));
    EXPECT_FALSE(read[1].Payment);
    EXPECT_EQ(read[1].Action, daIgnore);
    EXPECT_EQ(read[2].Action, daSub);
    EXPECT_EQ(DeviationActionOf(7), daAdd); // values the catalogue does not define count as work
}

TEST(DeviationsList, SumsByNameInFirstComeOrder) {
    TDeviationsList list;
    // Zero and negative minutes are not added, so the list is still empty after the first two
    // calls.
    list.Add(QStringLiteral("ОТ"), 0);
    list.Add(QStringLiteral("Б"), -10);
    EXPECT_EQ(list.Count(), 0);
    list.Add(QStringLiteral("ОТ"), 480);
    list.Add(QStringLiteral("Б"), 60);
    // Names match regardless of case: "от" adds 20 to "ОТ", giving 480+20=500 under the first
    // spelling.
    list.Add(QStringLiteral("от"), 20);
    list.Add(QStringLiteral("Б"), 0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetName(0), QStringLiteral("ОТ"));
    EXPECT_EQ(list.GetMinutes(0), 500);
    EXPECT_EQ(list.MinutesOf(QStringLiteral("б")), 60);
    EXPECT_EQ(list.IndexOf(QStringLiteral("К")), -1);
    EXPECT_EQ(list.MinutesOf(QStringLiteral("К")), 0);
    // An index past the end throws ERangeError, and the message includes the index.
    try {
        list.GetMinutes(2);
        FAIL() << "an index past the end was accepted";
    } catch (const ERangeError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Недопустимый индекс массива (2)"));
    }
}

TEST(DeviationSubtraction, WorkedTimeLosesTheUnionOfTheDeviations) {
    struct TCase {
        const char* Name;
        TDeviations Deviations;
        std::vector<TMinuteInterval> Expected;
    };
    // Worked 09:00–13:00 and 14:00–18:00.
    const TCase cases[] = {
        {"none", {}, {{540, 780}, {840, 1080}}},
        {"inside one interval", {Dev("К", 600, 660)}, {{540, 600}, {660, 780}, {840, 1080}}},
        {"across the lunch break", {Dev("К", 720, 900)}, {{540, 720}, {900, 1080}}},
        {"overlapping deviations remove their union once",
         {Dev("К", 600, 700), Dev("Г", 650, 720)},
         {{540, 600}, {720, 780}, {840, 1080}}},
        {"covering everything", {Dev("ОТ", 0, 1440)}, {}},
        {"before and after the worked time",
         {Dev("К", 0, 100), Dev("Г", 1200, 1300)},
         {{540, 780}, {840, 1080}}},
        {"ending where work starts", {Dev("К", 500, 540), Dev("Г", 780, 840)}, {{540, 780}, {840, 1080}}},
        {"without length", {Dev("К", 600, 600)}, {{540, 780}, {840, 1080}}},
    };
    // Worked time is 09:00–13:00 and 14:00–18:00, the same for every case.
    TMultiIntervalList worked(1440, 5);
    worked.Add(540, 780);
    worked.Add(840, 1080);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMultiIntervalList result(1440, 5);
        // The result already holds something, and it is expected to be replaced, not added to.
        result.Add(0, 10); // whatever was there before goes
        SubtractDeviations(result, worked, c.Deviations, 0);
        EXPECT_EQ(Intervals(result), c.Expected);
    }
}

TEST(DeviationMinutes, TotalsAndDaysBySpreading) {
    TTimePeopleInfo person;
    const TDeviations deviations = {
        Dev("ОТ", M(27, 0), M(31, 0)), // the last three days of a 30-day period and beyond
        Dev("К", M(1, 20), M(2, 4)),   // across midnight
        Dev("к", M(1, 22), M(1, 23)),  // overlapping, the same code in another case
        Dev("Г", M(3, 8), M(3, 8)),    // without length
    };
    // Spread over a 30-day period. ОТ runs from day 27 to day 31 but counts only on days 27–29:
    // 3×1440. К covers 20:00–04:00, giving 240 on day 1 and 240 on day 2. The overlapping "к" adds
    // its 60 to day 1 without merging, because names match regardless of case. The zero-length Г
    // is never listed.
    AddDeviationMinutes(person, deviations, 30);

    EXPECT_EQ(person.TotDevs().MinutesOf(QStringLiteral("ОТ")), 3 * 1440);
    EXPECT_EQ(person.TotDevs().MinutesOf(QStringLiteral("К")), 480 + 60);
    EXPECT_EQ(person.TotDevs().IndexOf(QStringLiteral("Г")), -1);
    EXPECT_EQ(person.Days()[29].Devs().MinutesOf(QStringLiteral("ОТ")), 1440);
    EXPECT_EQ(person.Days()[27].Devs().MinutesOf(QStringLiteral("ОТ")), 1440);
    EXPECT_EQ(person.Days()[1].Devs().MinutesOf(QStringLiteral("К")), 240 + 60);
    EXPECT_EQ(person.Days()[2].Devs().MinutesOf(QStringLiteral("К")), 240);
    EXPECT_EQ(person.Days()[3].Devs().Count(), 0);
}
