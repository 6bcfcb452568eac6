// The late-arrival report: the tolerance, whole-day and per-interval judging of a shift with a
// lunch break, who gets a row, the table's layout and its export.
#include "latearrivals.h"
#include "test_lateness_fixture.h"

#include <gtest/gtest.h>

// The tolerance ends five minutes after the 09:00 start: 09:05 is not late, but 09:06 is recorded
// as six minutes late, measured from 09:00 and not from the tolerance's end. An entry at 18:30,
// after the interval has ended, is shown as "--:--" with the whole 09:00–18:00 interval, nine
// hours, as lateness.
TEST(LateArrivals, Tolerance) {
    TLatenessDatabase db;
    const int group = db.DayGroup();
    const TJudgingCase cases[] = {
        {"on time", {{At(0, 8, 55), &TReaders::In}, {At(0, 18), &TReaders::Out}}, "", ""},
        {"within the tolerance", {{At(0, 9, 5), &TReaders::In}, {At(0, 18), &TReaders::Out}}, "", ""},
        {"one minute beyond it",
         {{At(0, 9, 6), &TReaders::In}, {At(0, 18), &TReaders::Out}},
         "09:06 (00:06)",
         "09:06 (00:06)"},
        {"after the interval's end", {{At(0, 18, 30), &TReaders::In}}, "--:-- (09:00)", "--:-- (09:00)"},
        {"inside since before the window", {{At(0, 12), &TReaders::ToLab}}, "", ""},
    };
    ExpectFirstDayCells(db, lkLateArrivals, group, cases);
}

// The LastTime option is set to zero here, so there is no tolerance. A 09:01 entry is one minute
// late, while an entry exactly at 09:00 is not late.
TEST(LateArrivals, ToleranceZeroRecordsEveryMinute) {
    TLatenessDatabase db;
    const int group = db.DayGroup();
    const TJudgingCase cases[] = {
        {"one minute", {{At(0, 9, 1), &TReaders::In}}, "09:01 (00:01)", "09:01 (00:01)"},
        {"exactly on time", {{At(0, 9), &TReaders::In}}, "", ""},
    };
    ExpectFirstDayCells(db, lkLateArrivals, group, cases, {.LastTime = 0});
}

// 09:00–13:00 and 14:00–18:00 with no inter-shift interval between them.
TEST(LateArrivals, LunchBreakByJudgingMode) {
    TLatenessDatabase db;
    const int group = db.LunchGroup();
    // In "only the afternoon" the first expected cell joins two items with a comma: the missed
    // morning interval, 09:00–13:00 (04:00), and the entry at 14:10, ten minutes after 14:00. The
    // second expected cell holds only the entry. An exit at 13:00 with a return at 13:50, or no
    // passes at all during the break, leaves both cells empty.
    const TJudgingCase cases[] = {
        {"back late from lunch",
         {{At(0, 8, 50), &TReaders::In}, {At(0, 13, 5), &TReaders::Out}, {At(0, 14, 20), &TReaders::In}},
         "",
         "14:20 (00:20)"},
        {"only the afternoon",
         {{At(0, 14, 10), &TReaders::In}, {At(0, 18), &TReaders::Out}},
         "--:-- (04:00), 14:10 (00:10)",
         "14:10 (00:10)"},
        {"present through lunch", {{At(0, 8, 50), &TReaders::In}, {At(0, 18, 10), &TReaders::Out}}, "", ""},
        {"back within the break",
         {{At(0, 8, 50), &TReaders::In},
          {At(0, 13), &TReaders::Out},
          {At(0, 13, 50), &TReaders::In},
          {At(0, 18), &TReaders::Out}},
         "",
         ""},
    };
    ExpectFirstDayCells(db, lkLateArrivals, group, cases);
}

// Per-interval judging cuts the shift at the break before any passes are collected, so the first
// person of the group is collected against the same windows as the others.
TEST(LateArrivals, EveryPersonOfAGroupSeesTheSameBreaks) {
    TLatenessDatabase db;
    const int group = db.LunchGroup();
    const std::initializer_list<TPassAt> passes = {{At(0, 13, 30), &TReaders::In},
                                                   {At(0, 14, 10), &TReaders::Out},
                                                   {At(0, 14, 40), &TReaders::In},
                                                   {At(0, 18), &TReaders::Out}};
    // Both people get identical passes. If the shift were cut at the break only after the first
    // person's passes had been gathered, that first person's cells could differ from the second's,
    // and these comparisons would fail.
    const int first = db.AddPerson(group, passes);
    const int second = db.AddPerson(group, passes);
    // MustBeInOut is switched on for this run only.
    const TReportOutput output = db.Run(lkLateArrivals, {first, second}, {.MustBeInOut = true});
    EXPECT_EQ(CellText(output, first, 0), CellText(output, second, 0));
    EXPECT_EQ(CellText(output, first, 1), CellText(output, second, 1));
}

TEST(LateArrivals, RowsOnlyForPeopleWithEntries) {
    TLatenessDatabase db;
    const int group = db.DayGroup();
    // Each of the first three people stays out of the table for a different reason. The first has
    // no passes, the second entered on time at 08:30, and the third has no group at all.
    const int noPasses = db.AddPerson(group, {});
    const int onTime = db.AddPerson(group, {{At(1, 8, 30), &TReaders::In}});
    const int noGroup = db.AddPerson(std::nullopt, {{At(1, 10), &TReaders::In}});
    const int late = db.AddPerson(
        group, {{At(0, 8), &TReaders::In}, {At(0, 17), &TReaders::Out}, {At(2, 10), &TReaders::In}});
    const TReportOutput output = db.Run(lkLateArrivals, {noPasses, onTime, noGroup, late});
    EXPECT_FALSE(HasRow(output, noPasses));
    EXPECT_FALSE(HasRow(output, onTime));
    EXPECT_FALSE(HasRow(output, noGroup));
    ASSERT_EQ(output.Table().RowCount(), 1);
    // The 08:00 entry on day 0 is on time, so that cell is empty. The 10:00 entry on day 2 is one
    // hour after 09:00.
    EXPECT_EQ(CellText(output, late, 0), QString());
    EXPECT_EQ(CellText(output, late, 2), QStringLiteral("10:00 (01:00)"));
    // The hidden position column leads back to the person; the grid's first day column is the
    // fifth visible one.
    const TLatenessReport& report = LatenessReportOf(output);
    EXPECT_EQ(report.PersonOfRow(0).ID, late);
    // The day columns are grid columns 4, 5 and 6, one for each of 1 to 3 March. Column 3 comes
    // before them and column 7 comes after them, and both map to -1.
    EXPECT_EQ(report.DayOfGridColumn(3), -1);
    EXPECT_EQ(report.DateOfGridColumn(6), QDate(2027, 3, 3));
    EXPECT_EQ(report.DayOfGridColumn(7), -1);
    // The status text shows the name and number the person was added with, followed by an empty
    // department after its colon.
    EXPECT_EQ(report.RowStatusText(0), QStringLiteral("Иванов И.И. (табельный номер: 100, подразделение: )"));
    EXPECT_EQ(report.CountStatusText(), QStringLiteral("Выбрано человек: 1"));
}

TEST(LateArrivals, ExportAfterSorting) {
    TLatenessDatabase db;
    const int group = db.DayGroup();
    const int plant = db.WorkSite(QStringLiteral("Завод"));
    const int office = db.WorkSite(QStringLiteral("Администрация"));
    const int shop = db.Department(QStringLiteral("Цех 1"), plant);
    const auto person = [&](const char* name, int workSite, std::optional<int> department, const char* tab) {
        return TPersonSetup{.LastName = QString::fromUtf8(name),
                           .TabNum = QString::fromUtf8(tab),
                           .WorkSite = workSite,
                           .Department = department};
    };
    const int petrov = db.AddPerson(group, {{At(0, 9, 30), &TReaders::In}, {At(1, 9, 10), &TReaders::In}},
                                    person("Петров", plant, shop, "7"));
    // The empty braces leave this person without a department, unlike the first person, whose
    // department lies under the same work site.
    const int sidorov =
        db.AddPerson(group, {{At(2, 9, 7), &TReaders::In}}, person("Сидоров", office, {}, "12"));
    const int abramov = db.AddPerson(group, {{At(0, 12), &TReaders::In}, {At(0, 12, 30), &TReaders::Out}},
                                     person("Абрамов", plant, {}, "3"));
    // A non-empty department list adds a second heading line. The early-departure export, run with
    // an empty list, has only the period line.
    const TReportOutput output = db.Run(lkLateArrivals, {petrov, sidorov, abramov},
                                        {.Departments = QStringLiteral("Завод, Администрация")});
    EXPECT_EQ(ExportedText(output), ExpectedText("test_late_arrivals_export.txt"));
    EXPECT_EQ(output.Heading,
              QStringList({QStringLiteral("Отчет об опоздавших за период с 01.03.2027 по 03.03.2027."),
                           QStringLiteral("Для подразделений: Завод, Администрация.")}));
    EXPECT_EQ(LatenessReportOf(output).PrintTitle(),
              QStringLiteral("Отчет об опоздавших для подразделений: Завод, Администрация"));
}
