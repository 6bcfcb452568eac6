// The daily calculation of a report: people loaded in both schema variants, their passes walked
// once, the per-day values, the stop request, the per-person error lines and the limits.
#include "calcfixture.h"
#include "clock.h"
#include "reportcalculation.h"
#include "tempfolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Copies the database's schema features into the calculation options; Subdivisions sets both the
// report flag and the departments flag, so a database built without departments is read with
// options that match its tables.
TCalcOptions OptionsFor(const TSchemaFeatures& features) {
    TCalcOptions options;
    options.HasSubdivisions = features.Subdivisions;
    options.HasWorkGroupFlags = features.WorkGroupFlags;
    options.IntSysPresent = features.IntSys;
    options.Departments.HasSubdivisions = features.Subdivisions;
    return options;
}

// A report that only runs the calculation; a test may step in before each person.
class TTestReport : public TReportCalculation {
public:
    // Starts a report on the given database and takes the options from that same database's
    // features, so the report always reads the schema variant it was built for.
    explicit TTestReport(TCalcDatabase& db)
        : TReportCalculation(db.StartReport(), OptionsFor(db.Features())) {}

    // Turns the IDs into a TIntegerList in the given order, keeping duplicates, and runs
    // CreateReport over the period, March by default. The depots text "Все" is what Depots() later
    // reports, and the errors list and progress callbacks are passed through unchanged.
    void Run(const std::vector<int>& ids, QStringList* errors = nullptr,
             const TProgressWaitProcs& progress = {}, const TReportPeriod& period = kMarchPeriod) {
        TIntegerList list;
        for (const int id : ids)
            list.Add(id);
        CreateReport(false, period.StartDate, period.FinishDate, true, false, list, QStringLiteral("Все"),
                     progress, errors);
    }
    // Searches PeopleInfo() linearly by ID and throws if no one matches, so a check on a person
    // the report dropped (archived, stopped early) fails loudly instead of reading another
    // person's values.
    const TTimePeopleInfo& Person(int id) const {
        for (const auto& person : PeopleInfo())
            if (person->ID == id)
                return *person;
        throw std::runtime_error("the person was not computed");
    }

    // Called before the base calculation of each person; a test uses it to throw or to request a
    // stop in the middle of a run.
    std::function<void(TTimePeopleInfo&)> BeforePerson;
    // Counts BuildTable calls; the override replaces table building, so a run performs only the
    // calculation.
    int TablesBuilt = 0;

protected:
    // Runs the hook first, so an exception from the hook leaves this call before the base
    // calculation reads any of the person's passes.
    void CalcPerson(TTimePeopleInfo& person) override {
        if (BeforePerson)
            BeforePerson(person);
        TReportCalculation::CalcPerson(person);
    }
    void BuildTable() override { ++TablesBuilt; }
};

// A day counts as empty when it has zero minutes and -1 for both the first entry and the last
// exit; the defaulted equality compares all five fields.
struct TDayValues {
    int Shed = 0;
    int Real = 0;
    int Full = 0;
    int FirstEnter = -1;
    int LastExit = -1;
    friend bool operator==(const TDayValues&, const TDayValues&) = default;
};

TDayValues ValuesOf(const TDayTimeInfo& day) {
    return {day.ShedTime, day.RealTime, day.FullTime, day.FirstEnter, day.LastExit};
}

// The results of every person as text, to compare whole reports.
QStringList Digest(const TReportCalculation& report) {
    // Builds one line per person, in PeopleInfo() order: ID, FIO and TabNum, then each day that
    // differs from an empty day as dN=shed/real/full/first/last. Two reports are equal exactly
    // when these line lists match.
    QStringList lines;
    for (const auto& person : report.PeopleInfo()) {
        QString line = QStringLiteral("%1 %2 %3:").arg(person->ID).arg(person->FIO, person->TabNum);
        for (int day = 0; day < report.DayCount(); ++day) {
            const TDayValues v = ValuesOf(person->Days()[static_cast<std::size_t>(day)]);
            // A day that has only scheduled time still differs from an empty day, because its Shed
            // is non-zero, so it is listed.
            if (!(v == TDayValues{}))
                line += QStringLiteral(" d%1=%2/%3/%4/%5/%6")
                            .arg(day)
                            .arg(v.Shed)
                            .arg(v.Real)
                            .arg(v.Full)
                            .arg(v.FirstEnter)
                            .arg(v.LastExit);
        }
        lines << line;
    }
    return lines;
}

// A fixed "now" after the whole March period, so no day of the report counts as the present day;
// the clock test below places now inside the period instead.
const QDateTime kAfterMarch(QDate(2027, 4, 15), QTime(12, 0));

} // namespace

// Lets gtest print the five values when a day comparison fails.
inline void PrintTo(const TDayValues& v, std::ostream* os) {
    *os << "{shed " << v.Shed << ", real " << v.Real << ", full " << v.Full << ", first " << v.FirstEnter
        << ", last " << v.LastExit << '}';
}

// Each case is a person; the values of the listed days are checked, all other days must be empty
// apart from their scheduled time.
TEST(DailyCalculation, WorkedExamples) {
    const TFixedClockScope clock(kAfterMarch);
    TCalcDatabase db;
    const int nine = db.Group(QStringLiteral("09-18"));
    // One 540-minute interval from 09:00 on every day of the period, so each day of this group
    // expects Shed 540.
    db.DailySchedule(nine, 0, 31, {{9 * 60, 9 * 60}});
    const int office = db.Group(QStringLiteral("Офис"));
    // Two 240-minute intervals, 09:00 and 14:00, giving Shed 480 and a lunch hour at 13:00 that
    // earns no real time.
    db.DailySchedule(office, 0, 31, {{9 * 60, 240}, {14 * 60, 240}});
    db.NotWorkZone(office, znCanteen);
    const int night = db.Group(QStringLiteral("Ночь"));
    // Rows with last argument 1 at 08:00 for 12 hours on every day from the day before the period.
    // The expected values give this group scheduled time only on days 3 and 30, the two days that
    // also get the 22:00 rows with 0 below.
    for (int day = -1; day < 31; ++day)
        db.Row(night, At(day, 8), 12 * 60, 1);
    db.Row(night, At(3, 22), 8 * 60, 0);
    db.Row(night, At(30, 22), 8 * 60, 0);

    struct TPassAt {
        QDateTime When;
        // A member pointer into TReaders lets the table name readers before the database exists;
        // the loop resolves it against db.Readers().
        int TReaders::*Reader;
    };
    struct TCase {
        const char* Name;
        std::optional<int> Group;
        std::vector<TPassAt> Passes;
        std::vector<std::pair<int, TDayValues>> Days;
    };
    // Lunch case: present 08:30–12:30 and 13:30–18:30 gives Full 240+300=540, and Real 210
    // (09:00–12:30) plus 240 (14:00–18:00) = 450. Lab case: no registered entry, so FirstEnter
    // stays -1; Full 960 counts from 01:00 to 17:00, and Real is 240+180=420. Multi-day case:
    // 20:00 on day 1 to 08:00 on day 4 gives 240, 1440, 1440 and 480.
    const TCase cases[] = {
        {"no passes", nine, {}, {{0, {540, 0, 0, -1, -1}}}},
        {"08:00 to 17:00 against 09:00-18:00",
         nine,
         {{At(1, 8), &TReaders::In}, {At(1, 17), &TReaders::Out}},
         {{1, {540, 480, 540, 480, 1020}}}},
        {"a lunch outside the workplace",
         office,
         {{At(2, 8, 30), &TReaders::In},
          {At(2, 12, 30), &TReaders::ToCanteen},
          {At(2, 13, 30), &TReaders::FromCanteen},
          {At(2, 18, 30), &TReaders::Out}},
         {{2, {480, 450, 540, 510, 1110}}}},
        {"inside since the window start: no first entry",
         office,
         {{At(7, 10), &TReaders::ToLab}, {At(7, 17), &TReaders::LabOut}},
         {{7, {480, 420, 960, -1, 1020}}}},
        {"a night stay across midnight",
         night,
         {{At(3, 22), &TReaders::In}, {At(4, 6), &TReaders::Out}},
         {{3, {480, 480, 120, 1320, -1}}, {4, {0, 0, 360, -1, 360}}, {30, {480, 0, 0, -1, -1}}}},
        {"a stay over several days",
         std::nullopt,
         {{At(1, 20), &TReaders::In}, {At(4, 8), &TReaders::Out}},
         {{1, {0, 0, 240, 1200, -1}},
          {2, {0, 0, 1440, -1, -1}},
          {3, {0, 0, 1440, -1, -1}},
          {4, {0, 0, 480, -1, 480}}}},
        {"an exit at 00:00 belongs to the new day",
         std::nullopt,
         {{At(5, 20), &TReaders::In}, {At(6, 0), &TReaders::Out}},
         {{5, {0, 0, 240, 1200, -1}}, {6, {0, 0, 0, -1, 0}}}},
        {"an exit at midnight ending the last day",
         std::nullopt,
         {{At(30, 20), &TReaders::In}, {At(31, 0), &TReaders::Out}},
         {{30, {0, 0, 240, 1200, 1440}}}},
        {"a stay begun before the period",
         night,
         {{At(0, 6), &TReaders::Out}},
         {{0, {0, 0, 360, -1, 360}}, {3, {480, 0, 0, -1, -1}}, {30, {480, 0, 0, -1, -1}}}},
    };

    // One person per case, created in case order, so people[i] belongs to cases[i].
    std::vector<int> people;
    for (const TCase& c : cases) {
        people.push_back(db.Person({.Group = c.Group}));
        for (const TPassAt& pass : c.Passes)
            db.Pass(people.back(), pass.When, db.Readers().*pass.Reader);
    }
    TTestReport report(db);
    report.Run(people);

    ASSERT_EQ(report.PeopleInfo().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        const TTimePeopleInfo& person = report.Person(people[i]);
        for (int day = 0; day < 31; ++day) {
            // By default each day carries only its group's scheduled time: 540 for nine, 480 for
            // office, and 0 for night and for no group. A day listed in the case replaces this
            // default completely.
            TDayValues expected;
            if (cases[i].Group == nine)
                expected.Shed = 540;
            else if (cases[i].Group == office)
                expected.Shed = 480;
            for (const auto& [listed, values] : cases[i].Days)
                if (listed == day)
                    expected = values;
            SCOPED_TRACE(day);
            EXPECT_EQ(ValuesOf(person.Days()[static_cast<std::size_t>(day)]), expected);
        }
    }
}

// Now is day 10 at 12:00, and the person entered at 08:00 that day with no exit. Real stops at
// now: 09:00–12:00 = 180. Full runs on to 08:00+900 minutes = 23:00, and LastExit stays -1 because
// no exit was registered. Day 9 is a normal finished day, and day 11 has nothing beyond its
// scheduled time.
TEST(DailyCalculation, WorkStopsNowWhilePresenceRunsToTheWindowEnd) {
    TCalcDatabase db;
    const int nine = db.Group(QStringLiteral("09-18"));
    db.DailySchedule(nine, 0, 31, {{9 * 60, 9 * 60}});
    const int person = db.Person({.Group = nine});
    db.Pass(person, At(9, 8), db.Readers().In);
    db.Pass(person, At(9, 17), db.Readers().Out);
    db.Pass(person, At(10, 8), db.Readers().In);

    const TFixedClockScope clock(At(10, 12));
    TTestReport report(db);
    report.Run({person});
    const TTimePeopleInfo& computed = report.Person(person);
    EXPECT_EQ(report.NowMinute(), M(10, 12));
    EXPECT_EQ(ValuesOf(computed.Days()[9]), (TDayValues{540, 480, 540, 480, 1020}));
    EXPECT_EQ(ValuesOf(computed.Days()[10]), (TDayValues{540, 180, 900, 480, -1}));
    EXPECT_EQ(ValuesOf(computed.Days()[11]), (TDayValues{540, 0, 0, -1, -1}));
}

// The same people in both schema variants: names, personnel numbers, departments, archive dates.
TEST(ReportPeople, LoadedInIdOrderWithTheirTexts) {
    // The same people are checked once in the full schema and once with all three features
    // switched off.
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full schema" : "without departments, group flags and subsystems");
        const TFixedClockScope clock(kAfterMarch);
        TCalcDatabase db(TSchemaFeatures{.Subdivisions = full, .WorkGroupFlags = full, .IntSys = full});
        const int plant = db.WorkSite(QStringLiteral("Завод"));
        const std::optional<int> shop =
            full ? std::optional(db.Department(QStringLiteral("Цех 1"), plant)) : std::nullopt;
        const int group = db.Group(QStringLiteral("Офис"));
        // Odd spacing and case: the FIO comes out capitalised with an initial ("Smith J."), and
        // the personnel number loses its trailing spaces but keeps the leading one (" 77").
        const int smith = db.Person({.LastName = QStringLiteral("smith  "),
                                     .FirstName = QStringLiteral("john"),
                                     .MiddleName = QString(),
                                     .TabNum = QStringLiteral(" 77  "),
                                     .Group = group,
                                     .WorkSite = plant,
                                     .Department = shop});
        const int nobody = db.Person({.LastName = QStringLiteral("Сидорова"),
                                      .FirstName = QString(),
                                      .MiddleName = QString(),
                                      .TabNum = QString()});
        // By the expected ID list, people archived on day 20 and at midnight after the last day
        // are kept. Those archived on the day before the period and at 10:00 after it are not.
        const int leftInMarch = db.Person({.LastName = QStringLiteral("Петров"), .Archived = At(20, 10)});
        const int leftOnTheDayAfter =
            db.Person({.LastName = QStringLiteral("Павлов"), .Archived = At(31, 0)});
        const int leftBefore = db.Person({.LastName = QStringLiteral("Орлов"), .Archived = At(-1, 10)});
        const int leftAfter = db.Person({.LastName = QStringLiteral("Львов"), .Archived = At(31, 10)});

        TTestReport report(db);
        // The IDs are given in reverse order; the report lists them in ID order.
        report.Run({leftAfter, leftBefore, leftOnTheDayAfter, leftInMarch, nobody, smith});

        std::vector<int> ids;
        for (const auto& person : report.PeopleInfo())
            ids.push_back(person->ID);
        EXPECT_EQ(ids, (std::vector<int>{smith, nobody, leftInMarch, leftOnTheDayAfter}));

        const TTimePeopleInfo& s = report.Person(smith);
        EXPECT_EQ(s.FIO, QStringLiteral("Smith J."));
        EXPECT_EQ(s.TabNum, QStringLiteral(" 77"));
        EXPECT_EQ(s.WorkSiteID, plant);
        EXPECT_EQ(s.SDVID, full ? *shop : -1);
        EXPECT_EQ(s.WorkSite, QStringLiteral("Завод"));
        EXPECT_EQ(s.WorkSubSite, full ? QStringLiteral("Цех 1") : QString());
        ASSERT_NE(s.WorkGroup, nullptr);
        EXPECT_EQ(s.WorkGroup->ID, group);

        const TTimePeopleInfo& n = report.Person(nobody);
        EXPECT_EQ(n.FIO, QStringLiteral("Сидорова"));
        EXPECT_EQ(n.WorkSiteID, -1);
        EXPECT_EQ(n.SDVID, -1);
        // A person without a group points at the report's one shared empty group; the pointer
        // comparison proves it is that same object.
        EXPECT_EQ(n.WorkGroup, &report.EmptyWorkGroup());
        EXPECT_EQ(report.DayCount(), 31);
        EXPECT_EQ(report.Depots(), QStringLiteral("Все"));
        EXPECT_EQ(report.FinishDate(), kMarchPeriod.FinishDate);
        EXPECT_EQ(report.TablesBuilt, 1);
    }
}

// With the people table or with literal ID lists (a database without the table), the same report.
TEST(ReportPeople, TheTableAndTheLiteralListGiveTheSameReport) {
    const TFixedClockScope clock(kAfterMarch);
    // Each call builds a fresh database, so the two runs share nothing but the data they create
    // the same way.
    const auto run = [](bool withTable) {
        TCalcDatabase db;
        if (!withTable)
            db.Execute(QStringLiteral("drop table W$REPORT_PEOPLE"));
        const int office = db.Group(QStringLiteral("Офис"));
        db.DailySchedule(office, 0, 31, {{9 * 60, 240}, {14 * 60, 240}});
        std::vector<int> people;
        for (int i = 0; i < 6; ++i) {
            people.push_back(db.Person(
                {.TabNum = QString::number(i), .Group = i % 3 ? std::optional(office) : std::nullopt}));
            for (int day = i; day < 31; day += 3) {
                db.Pass(people.back(), At(day, 8, i), db.Readers().In);
                db.Pass(people.back(), At(day, 17, 30 - i), db.Readers().Out);
            }
        }
        // This person has a pass but is not selected, so the run must not list them.
        const int outsider = db.Person();
        db.Pass(outsider, At(1, 8), db.Readers().In);
        std::vector<int> selection = people;
        // The duplicate is expected to collapse: both runs must give exactly six lines.
        selection.push_back(people[2]); // chosen twice

        TTestReport report(db);
        report.Run(selection);
        return Digest(report);
    };
    const QStringList expected = run(true);
    ASSERT_EQ(expected.size(), 6);
    EXPECT_EQ(run(false), expected);
}

TEST(ReportRun, ErrorsOfOnePersonAreListedAndTheNextIsComputed) {
    const TFixedClockScope clock(kAfterMarch);
    TCalcDatabase db;
    std::vector<int> people;
    // The three people share first name, middle name and personnel number, so only the last name
    // and the ID tell the error line apart.
    for (const char* name : {"Андреев", "Борисов", "Васильев"}) {
        people.push_back(db.Person({.LastName = QString::fromUtf8(name),
                                    .FirstName = QStringLiteral("Пётр"),
                                    .MiddleName = QStringLiteral("Петрович"),
                                    .TabNum = QStringLiteral("7")}));
        db.Pass(people.back(), At(0, 8), db.Readers().In);
        db.Pass(people.back(), At(0, 17), db.Readers().Out);
    }
    TTestReport report(db);
    // The hook throws for the second person only. The %1 in the message checks that the text
    // reaches the error line as written.
    report.BeforePerson = [&](TTimePeopleInfo& person) {
        if (person.ID == people[1])
            throw EZentropError(QStringLiteral("Сбой %1 расчета"));
    };
    QStringList errors;
    report.Run(people, &errors);

    // Format: ">> Ошибка <class>: "<message>" (<FIO> , табельный номер <number>, ID=<id>)", one
    // line per failed person.
    EXPECT_EQ(errors,
              QStringList{QStringLiteral(">> Ошибка EZentropError: \"Сбой %1 расчета\" (Борисов П.П. , "
                                         "табельный номер 7, ID=") +
                          QString::number(people[1]) + u')'});
    ASSERT_EQ(report.PeopleInfo().size(), 3u);
    // The failed person is still listed, with empty days.
    EXPECT_EQ(report.Person(people[1]).Days()[0].FullTime, 0);
    // The failed person's passes were never read; the next person's are found all the same.
    EXPECT_EQ(report.Person(people[2]).Days()[0].FullTime, 540);

    // Without a list the failure is dropped and the report goes on.
    TTestReport silent(db);
    // No errors list is given, so the failure is swallowed and all three people are still listed.
    silent.BeforePerson = report.BeforePerson;
    silent.Run(people);
    EXPECT_EQ(silent.PeopleInfo().size(), 3u);
}

TEST(ReportRun, StopKeepsThePeopleComputedSoFar) {
    const TFixedClockScope clock(kAfterMarch);
    TCalcDatabase db;
    std::vector<int> people;
    for (int i = 0; i < 5; ++i)
        people.push_back(db.Person());
    TTestReport report(db);
    int computed = 0;
    // The third call of the hook asks for a stop. By the expected count, that person is still
    // computed, and no later person is.
    report.BeforePerson = [&](TTimePeopleInfo&) {
        if (++computed == 3)
            report.StopCreatingReport();
    };
    report.Run(people);
    EXPECT_EQ(report.PeopleInfo().size(), 3u);
    // A stopped run still builds its table once.
    EXPECT_EQ(report.TablesBuilt, 1);

    // The start callback clears an earlier stop.
    TCreatingReportParams params;
    params.StartDate = kMarchPeriod.StartDate;
    params.FinishDate = kMarchPeriod.FinishDate;
    for (const int id : people)
        params.IDs.Add(id);
    // From 10 the counter never reaches 3 again, so this run is not stopped.
    computed = 10;
    report.StartCreatingReport(params);
    EXPECT_EQ(report.PeopleInfo().size(), 5u);

    // A stop while the people are loaded leaves nothing to show.
    report.BeforePerson = nullptr;
    TProgressWaitProcs progress;
    // A stop requested from the loading progress step ends the run before anyone is computed.
    progress.Step = [&] { report.StopCreatingReport(); };
    report.Run(people, nullptr, progress);
    EXPECT_TRUE(report.PeopleInfo().empty());
}

TEST(ReportRun, ProgressNamesTheStagesAndCountsThePeople) {
    const TFixedClockScope clock(kAfterMarch);
    TCalcDatabase db;
    // The second person was archived three days before the period and is dropped after loading.
    const std::vector<int> people = {db.Person(), db.Person({.Archived = At(-3, 0)}), db.Person()};
    QStringList stages;
    int steps = 0;
    TProgressWaitProcs progress;
    progress.SuperStep = [&](const QString& title, const QString& counter, int position, int maximum) {
        stages << QStringLiteral("%1|%2|%3|%4").arg(title, counter).arg(position).arg(maximum);
    };
    progress.Step = [&] { ++steps; };
    TTestReport report(db);
    report.Run(people, nullptr, progress);
    // Loading counts all three requested IDs, preparation shows 0 of 0, and the calculation counts
    // the two remaining people.
    EXPECT_EQ(stages, (QStringList{QStringLiteral("Подготовка данных|Обработано человек:|0|3"),
                                   QStringLiteral("Подготовка к расчетам|Обработано человек:|0|0"),
                                   QStringLiteral("Расчеты|Обработано человек:|0|2")}));
    EXPECT_EQ(steps, 4); // two people loaded, two computed
}

TEST(ReportRun, LimitsOfPeopleAndPeriod) {
    // kMaxReportPeople itself is accepted, and 1500 is rejected with the message that names 1499.
    EXPECT_NO_THROW(CheckReportPeopleCount(kMaxReportPeople));
    try {
        CheckReportPeopleCount(1500);
        FAIL() << "1500 people were accepted";
    } catch (const ECalculationError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Программа не может выполнить вычисления для группы из более чем "
                                 "1499 человек!\r\nПожалуйста, уменьшите объем выборки!"));
    }

    TCalcDatabase db;
    TTestReport report(db);
    // IDs 1 to 1500 need not exist: the count check rejects them before any person is read.
    std::vector<int> tooMany(1500);
    for (int i = 0; i < 1500; ++i)
        tooMany[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_THROW(report.Run(tooMany), ECalculationError);
    try {
        // A period 32 days long is rejected with its own message.
        report.Run({1}, nullptr, {}, TReportPeriod(kMarch, kMarch.addDays(32)));
        FAIL() << "a period of 32 days was accepted";
    } catch (const ECalculationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Нельзя создать отчет длиною больше месяца."));
    }
    // After both rejections, nothing has been computed.
    EXPECT_TRUE(report.PeopleInfo().empty());
}

// The schema templates the fixture's databases are copied from go, with their folders, when the
// program ends.
TEST(CalcFixtureDeathTest, SchemaTemplatesAreRemovedAtExit) {
    // Creates one database of each schema variant so that both templates exist, then expects that
    // no temporary entries remain once the program has ended.
    const QStringList left = LeftInTempAtExit([] {
        TCalcDatabase full;
        TCalcDatabase bare(TSchemaFeatures{false, false, false});
    });
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}
