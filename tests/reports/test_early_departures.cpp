// The early-departure report: the classes of passes, the tolerance, leaving and coming back in both
// judging modes, exits that only close a stay, and the export.
#include "earlydepartures.h"
#include "test_lateness_fixture.h"

#include <gtest/gtest.h>

// Day 0 works 09:00–13:00 and 14:00–18:00, day 1 not at all, inter-shift 23:00–01:00 every night; a
// group without inter-shift intervals for the cases that find no neighbouring segment.
TEST(EarlyDepartures, PassClasses) {
    TWorkGroup group(3 * kMinutesPerDay);
    group.Intervals()->Add(M(0, 9), M(0, 13));
    group.Intervals()->Add(M(0, 14), M(0, 18));
    group.ShiftIntervals()->Add(M(-1, 23), M(0, 1), 1);
    group.ShiftIntervals()->Add(M(0, 23), M(1, 1), 1);
    group.ShiftIntervals()->Add(M(1, 23), M(2, 1), 1);
    TWorkGroup bare(kMinutesPerDay);
    bare.Intervals()->Add(M(0, 9), M(0, 18));

    struct TClassCase {
        const char* Name;
        const TWorkGroup& Group;
        int Minute;
        int Entry;
        int Exit;
    };
    const TClassCase cases[] = {
        {"inside work", group, M(0, 10), 1, 7},
        {"inside an inter-shift interval", group, M(0, 23, 30), 2, 8},
        {"after the inter-shift interval, before work", group, M(0, 8), 3, 10},
        {"at the start of work", group, M(0, 9), 3, 10},
        {"a day without work", group, M(1, 12), 4, 9},
        {"after work, before the inter-shift interval", group, M(0, 19), 5, 11},
        {"in the lunch break", group, M(0, 13, 30), 6, 12},
        {"at the end of work, a break following", group, M(0, 13), 6, 12},
        {"nothing after work", bare, M(0, 19), 0, 0},
        {"nothing before work", bare, M(0, 8), 0, 0},
    };
    for (const TClassCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PassClass(c.Group, c.Minute, true), c.Entry);
        EXPECT_EQ(PassClass(c.Group, c.Minute, false), c.Exit);
    }
}

TEST(EarlyDepartures, ToleranceAndReturns) {
    TLatenessDatabase db;
    const int group = db.DayGroup();
    const TJudgingCase cases[] = {
        {"ten minutes early",
         {{At(0, 8, 50), &TReaders::In}, {At(0, 17, 50), &TReaders::Out}},
         "17:50 (00:10)",
         "17:50 (00:10)"},
        {"within the tolerance", {{At(0, 8, 50), &TReaders::In}, {At(0, 17, 56), &TReaders::Out}}, "", ""},
        {"back within the interval",
         {{At(0, 8, 50), &TReaders::In},
          {At(0, 12), &TReaders::Out},
          {At(0, 12, 40), &TReaders::In},
          {At(0, 18, 5), &TReaders::Out}},
         "",
         ""},
        {"back after the interval, the same day",
         {{At(0, 8, 50), &TReaders::In},
          {At(0, 12), &TReaders::Out},
          {At(0, 19), &TReaders::In},
          {At(0, 19, 30), &TReaders::Out}},
         "",
         "12:00 (06:00)"},
        {"left twice, the second time for good",
         {{At(0, 8, 50), &TReaders::In},
          {At(0, 12), &TReaders::Out},
          {At(0, 12, 40), &TReaders::In},
          {At(0, 16), &TReaders::Out}},
         "16:00 (02:00)",
         "16:00 (02:00)"},
    };
    ExpectFirstDayCells(db, lkEarlyDepartures, group, cases);
}

// Leaving at noon and coming back in the evening. Every exit counts, also in a group that keeps only
// the first entry and the last exit of a shift; and only an entry that lies in the schedule
// (classes 1 to 6) cancels the day's departure: after the last work interval of the period nothing
// follows.
TEST(EarlyDepartures, BackInTheEvening) {
    TLatenessDatabase db;
    const int firstAndLast = db.DayGroup(TWorkGroup::wgfIgnoreIntermediatePasses);
    const int oneDay = db.Group(QStringLiteral("Один день"));
    db.Row(oneDay, At(0, 9), 9 * 60);
    const std::initializer_list<TPassAt> passes = {{At(0, 8, 50), &TReaders::In},
                                                   {At(0, 12), &TReaders::Out},
                                                   {At(0, 19), &TReaders::In},
                                                   {At(0, 19, 30), &TReaders::Out}};
    const TJudgingCase firstAndLastCase[] = {{"first entry and last exit only", passes, "", "12:00 (06:00)"}};
    ExpectFirstDayCells(db, lkEarlyDepartures, firstAndLast, firstAndLastCase);
    const TJudgingCase oneDayCase[] = {
        {"no schedule after the return", passes, "12:00 (06:00)", "12:00 (06:00)"}};
    ExpectFirstDayCells(db, lkEarlyDepartures, oneDay, oneDayCase);
}

// An exit that was put in because the shift window or the period ended is no departure, and an
// exit at midnight after the last day lies outside the table.
TEST(EarlyDepartures, ExitsThatOnlyCloseAStay) {
    TLatenessDatabase db;
    const int night = db.NightGroup(3);
    const int stillInside = db.AddPerson(night, {{At(2, 22, 5), &TReaders::In}});
    const int leftAtMidnight = db.AddPerson(night, {{At(2, 22), &TReaders::In}, {At(3, 0), &TReaders::Out}});
    const int leftEarly = db.AddPerson(night, {{At(0, 22), &TReaders::In}, {At(1, 4), &TReaders::Out}});
    // An inter-shift interval that begins before the work interval ends.
    const int overlap = db.Group(QStringLiteral("Нахлест"));
    db.Row(overlap, At(0, 9), 9 * 60);
    db.Row(overlap, At(0, 17), 120, 1);
    const int stayed =
        db.AddPerson(overlap, {{At(0, 8, 50), &TReaders::In}, {At(0, 19, 30), &TReaders::Out}});
    for (const TLatingType judging : {ltWholeDay, ltEveryInterval}) {
        SCOPED_TRACE(judging);
        const TReportOutput output =
            db.Run(lkEarlyDepartures, {stillInside, leftAtMidnight, leftEarly, stayed}, {.Judging = judging});
        EXPECT_FALSE(HasRow(output, stillInside));
        EXPECT_FALSE(HasRow(output, leftAtMidnight));
        EXPECT_FALSE(HasRow(output, stayed));
        EXPECT_EQ(CellText(output, leftEarly, 0), QString());
        EXPECT_EQ(CellText(output, leftEarly, 1), QStringLiteral("04:00 (02:00)"));
        EXPECT_EQ(CellText(output, leftEarly, 2), QString());
    }
}

TEST(EarlyDepartures, ExportAfterSorting) {
    TLatenessDatabase db;
    const int group = db.DayGroup();
    const int plant = db.WorkSite(QStringLiteral("Завод"));
    const int kuznetsov = db.AddPerson(
        group,
        {{At(0, 8, 55), &TReaders::In},
         {At(0, 12), &TReaders::Out},
         {At(0, 12, 30), &TReaders::In},
         {At(0, 17), &TReaders::Out},
         {At(2, 8, 55), &TReaders::In},
         {At(2, 17, 30), &TReaders::Out}},
        {.LastName = QStringLiteral("Кузнецов"), .TabNum = QStringLiteral("41"), .WorkSite = plant});
    const int belov =
        db.AddPerson(group, {{At(1, 8, 55), &TReaders::In}, {At(1, 15, 15), &TReaders::Out}},
                     {.LastName = QStringLiteral("Белов"), .TabNum = QStringLiteral("8"), .WorkSite = plant});
    const TReportOutput output = db.Run(lkEarlyDepartures, {kuznetsov, belov}, {.Departments = QString()});
    EXPECT_EQ(ExportedText(output), ExpectedText("test_early_departures_export.txt"));
    EXPECT_EQ(output.Heading,
              QStringList({QStringLiteral("Отчет об ушедших раньше за период с 01.03.2027 по 03.03.2027.")}));
}
