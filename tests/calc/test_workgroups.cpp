// Work groups for a report period: the schedule rows of W$ZENTROPS turned into work intervals and
// shift windows, the group's flags and non-work zones, and the group cache.
#include "calcfixture.h"
#include "intervalerror.h"
#include "workgroup.h"
#include "workgroupload.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Keeps only Start and Finish of each item, so a loaded list compares with the expected vectors by
// EXPECT_EQ; list is dereferenced, so it must not be null.
std::vector<TMinuteInterval> Intervals(const TMultiIntervalList* list) {
    std::vector<TMinuteInterval> result;
    for (const TPracticMinuteInterval& item : list->Items())
        result.push_back({item.Start, item.Finish});
    return result;
}

// Minutes in 31 days: the March period's axis, which every loaded group must report as MaxMinutes;
// an end shift window may start exactly at it.
constexpr int kMax = 31 * kMinutesPerDay;

} // namespace

// gtest finds this overload by the argument's type and uses it to show a mismatched interval as
// [Start, Finish].
inline void PrintTo(const TMinuteInterval& interval, std::ostream* os) {
    *os << '[' << interval.Start << ", " << interval.Finish << ']';
}

// Each case is a group of its own in one database: the rows it is given and the lists expected.
TEST(WorkGroupIntervals, RowsBecomeWorkIntervalsAndShiftBounds) {
    using TRow = std::tuple<QDateTime, int, int>; // start, minutes, type
    struct TCase {
        const char* Name;
        std::vector<TRow> Rows;
        std::vector<TMinuteInterval> Work, Shifts; // the lists expected
    };
    // Shift lists open with the latest inter-shift interval reaching minute 0 or earlier, or [-1,
    // 0] when there is none; with no inter-shift rows the end sentinel follows the last work
    // interval. In the second case, 480 minutes from 22:00 on day 30 end at M(31, 6), past kMax,
    // so the sentinel is [M(31, 6), M(31, 6) + 1].
    const TCase cases[] = {
        {"no rows: the whole period is one window", {}, {}, {{-1, 0}, {kMax, kMax + 1}}},
        {"no inter-shift rows: the end sentinel follows the last work interval",
         {{At(0, 9), 480, 0}, {At(30, 22), 480, 0}},
         {{M(0, 9), M(0, 17)}, {M(30, 22), M(31, 6)}},
         {{-1, 0}, {M(31, 6), M(31, 6) + 1}}},
        {"only far rows: the latest-ending before and the earliest-starting after",
         {{At(-20, 0), 60, 1},
          {At(-3, 20), 120, 1},
          {At(-9, 0), 60, 1},
          {At(40, 0), 60, 1},
          {At(33, 2), 60, 1},
          {At(35, 0), 60, 1}},
         {},
         {{M(-3, 20), M(-3, 22)}, {M(33, 2), M(33, 3)}}},
        {"an interval ending at minute 0 and one starting at the end touch the period",
         {{At(-1, 23), 60, 1}, {At(-2, 0), 60, 1}, {At(31, 0), 60, 1}, {At(32, 0), 60, 1}},
         {},
         {{M(-1, 23), 0}, {kMax, kMax + 60}}},
        {"touching intervals merge; one running into the period covers its start",
         {{At(-1, 22), 180, 1}, {At(5, 23), 60, 1}, {At(6, 0), 60, 1}},
         {},
         {{M(-1, 22), M(0, 1)}, {M(5, 23), M(6, 1)}, {kMax, kMax + 1}}},
        {"night shifts: the one begun before the period is left out, the last day's kept whole",
         {{At(-1, 22), 480, 0}, {At(0, 22), 480, 0}, {At(30, 22), 480, 0}, {At(31, 22), 480, 0}},
         {{M(0, 22), M(1, 6)}, {M(30, 22), M(31, 6)}},
         {{-1, 0}, {M(31, 6), M(31, 6) + 1}}},
        {"rows without length are skipped",
         {{At(2, 9), 0, 0}, {At(2, 12), -5, 0}, {At(3, 0), 0, 1}},
         {},
         {{-1, 0}, {kMax, kMax + 1}}},
    };

    TCalcDatabase db;
    std::vector<int> groups;
    for (const TCase& c : cases) {
        // All groups live in one database; names are cut to 30 characters, and each case finds its
        // group again by the ID kept in groups.
        groups.push_back(db.Group(QString::fromUtf8(c.Name).left(30)));
        for (const auto& [start, minutes, type] : c.Rows)
            db.Row(groups.back(), start, minutes, type);
    }
    // The report statement is started once after every row is in, and each load below reuses it.
    TFbStatement& statement = db.StartReport();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        TWorkGroup group(-1);
        ASSERT_TRUE(LoadWorkGroup(group, groups[i], statement, kMarchPeriod, true));
        EXPECT_EQ(group.MaxMinutes(), kMax);
        EXPECT_EQ(Intervals(group.Intervals()), cases[i].Work);
        EXPECT_EQ(Intervals(group.ShiftIntervals()), cases[i].Shifts);
    }
}

// Day 3 at 22:00 plus 180 minutes ends at day 4 01:00, inside the row starting at day 4 00:00: an
// overlap, unlike the merely touching rows of the merging case, so the load must throw.
TEST(WorkGroupIntervals, OverlappingInterShiftRowsAreRefused) {
    TCalcDatabase db;
    const int group = db.Group(QStringLiteral("Смены"));
    db.Row(group, At(3, 22), 180, 1);
    db.Row(group, At(4, 0), 60, 1);
    TWorkGroup loaded(-1);
    try {
        LoadWorkGroup(loaded, group, db.StartReport(), kMarchPeriod, true);
        FAIL() << "overlapping inter-shift intervals were accepted";
    } catch (const EIntervalError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Неправильный интервал"));
    }
}

TEST(WorkGroupLoading, NameFlagsAndNonWorkZonesFollowTheSchema) {
    // The flag sets the schema features and LoadWorkGroup's last argument together: with them the
    // group ignores intermediate passes and its two recorded zones become non-work; without them
    // those zones stay work zones. Outside is never a work zone, the office always is.
    for (const bool flags : {true, false}) {
        SCOPED_TRACE(flags ? "with WG_FLAGS and W$WORKZONES" : "without them");
        TCalcDatabase db(TSchemaFeatures{.Subdivisions = flags, .WorkGroupFlags = flags, .IntSys = flags});
        const int group = db.Group(QStringLiteral("Смена А"), 1);
        if (flags) {
            db.NotWorkZone(group, znCanteen);
            db.NotWorkZone(group, znParking);
        }
        TWorkGroup loaded(-1);
        ASSERT_TRUE(LoadWorkGroup(loaded, group, db.StartReport(), kMarchPeriod, flags));
        EXPECT_EQ(loaded.ID, group);
        EXPECT_EQ(loaded.Name, QStringLiteral("Смена А"));
        EXPECT_EQ(loaded.IgnoresIntermediatePasses(), flags);
        EXPECT_FALSE(loaded.IsWorkZone(znOutside));
        EXPECT_TRUE(loaded.IsWorkZone(znOffice));
        EXPECT_EQ(loaded.IsWorkZone(znCanteen), !flags);
        EXPECT_EQ(loaded.IsWorkZone(znParking), !flags);
    }
}

TEST(WorkGroupLoading, UnknownGroupGivesTheFallbackAndIsNotCached) {
    TCalcDatabase db;
    const int known = db.Group(QStringLiteral("Офис"));
    TFbStatement& statement = db.StartReport();
    TCachedWorkGroupsList list;
    TWorkGroup empty(-1);
    // Giving the fallback an axis makes its interval lists exist, so the Count calls below do not
    // dereference null.
    empty.SetMaxMinutes(kMax);

    // An ID with no group hands back the fallback itself and adds nothing to the list.
    EXPECT_EQ(&GetPersonWorkGroup(list, empty, known + 100, statement, kMarchPeriod, true), &empty);
    EXPECT_EQ(list.GetGroupCount(), 0);
    TWorkGroup& first = GetPersonWorkGroup(list, empty, known, statement, kMarchPeriod, true);
    EXPECT_EQ(first.ID, known);
    EXPECT_EQ(&GetPersonWorkGroup(list, empty, known, statement, kMarchPeriod, true), &first);
    EXPECT_EQ(list.GetGroupCount(), 1);

    // The empty group has no schedule and only zone 0 outside the workplace.
    EXPECT_EQ(empty.Intervals()->Count(), 0);
    EXPECT_EQ(empty.ShiftIntervals()->Count(), 0);
    EXPECT_FALSE(empty.IsWorkZone(0));
    EXPECT_TRUE(empty.IsWorkZone(znCanteen));
}

// Intervals stay null until an axis is set; setting the same length keeps the list, a different
// length replaces it with an empty one on the new axis.
TEST(WorkGroup, NewAxisDiscardsTheIntervals) {
    TWorkGroup group(-1);
    EXPECT_EQ(group.Intervals(), nullptr);
    group.SetMaxMinutes(kMax);
    group.Intervals()->Add(60, 120);
    group.SetMaxMinutes(kMax);
    EXPECT_EQ(group.Intervals()->Count(), 1);
    group.SetMaxMinutes(30 * kMinutesPerDay);
    EXPECT_EQ(group.Intervals()->Count(), 0);
    EXPECT_EQ(group.Intervals()->MaxTime(), 30 * kMinutesPerDay);
}

TEST(WorkGroupsList, CacheAnswersForTheLastAddedGroupOnly) {
    // Two groups with one ID tell the remembered answer from the search, which finds the first.
    const auto group = [](int id) {
        auto made = std::make_unique<TWorkGroup>(-1);
        made->ID = id;
        return made;
    };
    TCachedWorkGroupsList cached;
    cached.AddGroup(group(5));
    cached.AddGroup(group(7));
    cached.AddGroup(group(5));
    // 5 was added last, so the remembered answer gives index 2, while 7 is found by the search at
    // 1; after DropCache the search finds the first 5 at 0.
    EXPECT_EQ(cached.IndexOf(5), 2);
    EXPECT_EQ(cached.IndexOf(7), 1);
    cached.DropCache();
    EXPECT_EQ(cached.IndexOf(5), 0);
    EXPECT_EQ(cached.IndexOf(9), -1);
    cached.Clear();
    EXPECT_EQ(cached.IndexOf(5), -1);
    EXPECT_EQ(cached.GetGroupCount(), 0);

    // GetGroups on an empty list throws ERangeError whose message carries the rejected index.
    try {
        cached.GetGroups(0);
        FAIL() << "an index of an empty list was accepted";
    } catch (const ERangeError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Недопустимый индекс массива (0)"));
    }
}
