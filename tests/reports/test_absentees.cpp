// The absentee report: one mark per missed shift, on the day the shift begins; night shifts; who
// gets a row; the export.
#include "absentees.h"
#include "test_lateness_fixture.h"

#include <gtest/gtest.h>

#include <array>

TEST(Absentees, OneMarkPerMissedShift) {
    TLatenessDatabase db;
    const int day = db.DayGroup();
    // Two shifts on one day, 06:00–10:00 and 13:00–17:00, an inter-shift interval between them.
    const int split = db.Group(QStringLiteral("Две смены"));
    // The split group has shifts only on day 0, so its days 1 and 2 stay blank whatever the
    // passes.
    db.Row(split, At(-1, 23), 7 * 60, 1);
    // 240 minutes from 06:00 and from 13:00 give the two shifts, 06:00–10:00 and 13:00–17:00.
    db.Row(split, At(0, 6), 240);
    db.Row(split, At(0, 11), 60, 1);
    db.Row(split, At(0, 13), 240);
    db.Row(split, At(0, 23), 120, 1);
    const int night = db.NightGroup(3);
    // One night shift with a break after midnight: 22:00–02:00 and 03:00–06:00.
    const int nightBreak = db.Group(QStringLiteral("Ночь с перерывом"));
    // Each day from -1 to 3 gets a 960-minute row from 06:00, which ends at 22:00.
    for (int d = -1; d <= 3; ++d)
        db.Row(nightBreak, At(d, 6), 16 * 60, 1);
    // 22:00 plus 240 minutes is 02:00 of day 1, and 03:00 plus 180 minutes is 06:00.
    db.Row(nightBreak, At(0, 22), 240);
    db.Row(nightBreak, At(1, 3), 180);

    // Days holds the expected cells of days 0, 1 and 2: a star for a missed shift, blank
    // otherwise.
    struct TAbsentCase {
        const char* Name;
        int Group;
        std::initializer_list<TPassAt> Passes;
        std::array<const char*, 3> Days;
    };
    // In the night case with the 01:00 pass on day 2, the pass is credited to the shift begun on
    // day 1, so day 1 is blank and day 2, whose own shift has no pass, is starred.
    const TAbsentCase cases[] = {
        {"no passes at all", day, {}, {"*", "*", "*"}},
        {"an evening pass inside the shift window", day, {{At(1, 20), &TReaders::In}}, {"*", "", "*"}},
        {"both shifts of a day missed", split, {}, {"*", "", ""}},
        {"the second shift of a day missed",
         split,
         {{At(0, 7), &TReaders::In}, {At(0, 10), &TReaders::Out}},
         {"*", "", ""}},
        {"the first shift of a day missed", split, {{At(0, 13), &TReaders::In}}, {"*", "", ""}},
        {"the first night shift worked",
         night,
         {{At(0, 22), &TReaders::In}, {At(1, 6), &TReaders::Out}},
         {"", "*", "*"}},
        {"a pass after midnight counts for the shift begun the day before",
         night,
         {{At(2, 1), &TReaders::In}},
         {"*", "", "*"}},
        {"a shift going on after midnight is marked once", nightBreak, {}, {"*", "", ""}},
    };
    // People are added in the order of the cases, so people[i] is the person of cases[i] in the
    // one report run.
    std::vector<int> people;
    for (const TAbsentCase& c : cases)
        people.push_back(db.AddPerson(c.Group, c.Passes));
    const TReportOutput output = db.Run(lkAbsentees, people);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(CellText(output, people[i], d),
                      QString::fromUtf8(cases[i].Days[static_cast<std::size_t>(d)]))
                << "day " << d;
    }
}

// One pass on each of the three days, even one at 03:00 or an exit at 22:30, keeps a person out of
// the report, and a person with no group gets no row either.
TEST(Absentees, RowsOnlyForPeopleWhoMissedAShift) {
    TLatenessDatabase db;
    const int day = db.DayGroup();
    const int everyDay = db.AddPerson(
        day, {{At(0, 9), &TReaders::In}, {At(1, 3), &TReaders::In}, {At(2, 22, 30), &TReaders::Out}});
    const int noGroup = db.AddPerson(std::nullopt, {});
    const int missing = db.AddPerson(day, {});
    const TReportOutput output = db.Run(lkAbsentees, {everyDay, noGroup, missing});
    EXPECT_FALSE(HasRow(output, everyDay));
    EXPECT_FALSE(HasRow(output, noGroup));
    EXPECT_TRUE(HasRow(output, missing));
    // Only the person with no passes makes a row.
    EXPECT_EQ(output.Table().RowCount(), 1);
}

TEST(Absentees, ExportAfterSorting) {
    TLatenessDatabase db;
    const int day = db.DayGroup();
    const int plant = db.WorkSite(QStringLiteral("Завод"));
    const int shop = db.Department(QStringLiteral("Цех 2"), plant);
    // Orlova passes only on day 1 and Zaitsev on days 0 and 2, so each has missed days to export.
    const int orlova = db.AddPerson(day, {{At(1, 10), &TReaders::In}},
                                    {.LastName = QStringLiteral("Орлова"),
                                     .FirstName = QStringLiteral("Анна"),
                                     .MiddleName = QString(),
                                     .TabNum = QStringLiteral("5"),
                                     .WorkSite = plant,
                                     .Department = shop});
    const int zaitsev = db.AddPerson(day, {{At(0, 10), &TReaders::In}, {At(2, 10), &TReaders::In}},
                                     {.LastName = QStringLiteral("Зайцев"),
                                      .TabNum = QStringLiteral("9"),
                                      .WorkSite = plant,
                                      .Department = shop});
    // The department filter names the work site, and the heading's second line repeats it.
    const TReportOutput output =
        db.Run(lkAbsentees, {orlova, zaitsev}, {.Departments = QStringLiteral("Завод")});
    EXPECT_EQ(ExportedText(output), ExpectedText("test_absentees_export.txt"));
    EXPECT_EQ(output.Heading,
              QStringList({QStringLiteral("Отчет о непришедших за период с 01.03.2027 по 03.03.2027."),
                           QStringLiteral("Для подразделений: Завод.")}));
    // The legend's two lines are joined by CRLF.
    EXPECT_EQ(LatenessReportOf(output).LegendText(),
              QStringLiteral("Содержимое ячейки:\r\n* - если человек пропустил целый рабочий день"));
}
