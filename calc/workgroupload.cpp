/*
 * Loads a work group for one report period from the database: its name and flags, its work and
 * inter-shift intervals in period minutes, and its non-work zones. GetPersonWorkGroup reuses a
 * group that is already in the list, or else loads and appends a new one; it returns the fallback
 * when the ID has no WORKGROUPS row. Every step uses the one statement passed in, setting its text
 * and closing it before the next step. Where no inter-shift interval reaches a period end, one is
 * added there.
 */
#include "workgroupload.h"

#include "fbstatement.h"
#include "intervallist.h"
#include "typedlists.h"
#include "workgroup.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::int16_t kWorkType = 0;
constexpr std::int16_t kShiftType = 1;

} // namespace

TWorkGroup& GetPersonWorkGroup(TWorkGroupsList& list, TWorkGroup& fallback, int workGroupID,
                               TFbStatement& statement, const TReportPeriod& period, bool hasWorkGroupFlags) {
    if (TWorkGroup* known = list.GetGroupbyID(workGroupID))
        return *known;
    // Made without an axis, so a group whose row is missing is thrown away before any interval
    // list is allocated.
    auto group = std::make_unique<TWorkGroup>(-1);
    // The fallback is not added to the list, so an ID with no row is queried again for every
    // person who names it.
    if (!LoadWorkGroup(*group, workGroupID, statement, period, hasWorkGroupFlags))
        return fallback;
    // The reference is taken before the move; the list then owns the object, whose address does
    // not change.
    TWorkGroup& added = *group;
    list.AddGroup(std::move(group));
    return added;
}

bool LoadWorkGroup(TWorkGroup& group, int workGroupID, TFbStatement& statement, const TReportPeriod& period,
                   bool hasWorkGroupFlags) {
    group.ID = workGroupID;
    // Without the flags column the query returns a constant 0, so no group ignores intermediate
    // passes.
    statement.SetSQL(hasWorkGroupFlags
                         ? QStringLiteral("select WG_NAME,WG_FLAGS from WORKGROUPS where WG_ID=:ID")
                         : QStringLiteral("select WG_NAME,0 from WORKGROUPS where WG_ID=:ID"));
    statement.ParamByName(QStringLiteral("ID")).SetInteger(workGroupID);
    statement.ExecQuery();
    if (statement.Eof()) {
        statement.Close();
        return false;
    }
    // The axis is set only once the row is found; for example, a 31-day period gives 44640
    // minutes.
    group.SetMaxMinutes(period.MaxMinutes());
    group.Name = statement.Field(0).AsString();
    group.Flags = static_cast<std::uint32_t>(statement.Field(1).AsInteger());
    statement.Close();
    LoadWorkGroupIntervals(group.Intervals(), group.ShiftIntervals(), workGroupID, statement, period);
    LoadNotWorkZones(group.NotWorkZones(), workGroupID, statement, hasWorkGroupFlags);
    return true;
}

void LoadNotWorkZones(TIntegerList& list, int workGroupID, TFbStatement& statement, bool hasWorkGroupFlags) {
    list.Clear();
    // Zone 0 is always listed first; when hasWorkGroupFlags is false it is the only zone, and no
    // query runs.
    list.Add(0);
    if (!hasWorkGroupFlags)
        return;
    statement.SetSQL(QStringLiteral("select WZ_ZN_NUMBER from W$WORKZONES where WZ_WG_ID=:ID"));
    statement.ParamByName(QStringLiteral("ID")).SetInteger(workGroupID);
    for (statement.ExecQuery(); !statement.Eof(); statement.Next())
        list.Add(statement.Field(0).AsInteger());
    statement.Close();
}

void LoadWorkGroupIntervals(TMultiIntervalList* workList, TGluedIntervalList* shiftList, int workGroupID,
                            TFbStatement& statement, const TReportPeriod& period) {
    // A group without an axis has null lists, and nothing is loaded into it.
    if (!workList || !shiftList)
        return;
    workList->Clear();
    shiftList->Clear();
    const int max = workList->MaxTime();
    bool startUncovered = true;
    bool endUncovered = true;
    std::optional<TMinuteInterval> before; // the latest-ending inter-shift interval before the period
    std::optional<TMinuteInterval> after;  // the earliest-starting one after it

    // Every inter-shift row of the group is read, whatever its date, but only the work rows whose
    // day lies in the period.
    statement.SetSQL(QStringLiteral("select WT_DAY,WT_TIME,WT_ID,WT_TYPE from W$ZENTROPS where "
                                    "(WT_WG_ID=:WORKGROUP)and((WT_TYPE=:SHIFTTYPE)or"
                                    "((WT_TYPE=0)and(WT_DAY>=:START)and(WT_DAY<:FINISH)))"));
    statement.ParamByName(QStringLiteral("WORKGROUP")).SetInteger(workGroupID);
    statement.ParamByName(QStringLiteral("SHIFTTYPE")).SetInteger(kShiftType);
    statement.ParamByName(QStringLiteral("START")).SetDate(period.StartDate);
    statement.ParamByName(QStringLiteral("FINISH")).SetDate(period.FinishDate);
    for (statement.ExecQuery(); !statement.Eof(); statement.Next()) {
        const int length = statement.Field(1).AsInteger();
        // The second column is added to the start as minutes, so rows with zero or negative length
        // are skipped.
        if (length <= 0)
            continue;
        // For example, 06:00 on the second day is minute 1800; with 480 minutes the interval is
        // [1800, 2280).
        const int start = period.Minute(statement.Field(0).AsTimestamp());
        const TMinuteInterval interval{start, start + length};
        if (statement.Field(3).AsInteger() == kWorkType) {
            // A night shift that starts on the last day may run past the period; it stays whole.
            workList->Add(interval, kWorkType, 0);
        } else if (interval.Finish < 0) {
            // Of the intervals that end before the period, the one ending latest is kept; for
            // example, [-600,-120) beats [-2000,-1500).
            if (!before || interval.Finish > before->Finish)
                before = interval;
        } else if (interval.Start > max) {
            // Of the intervals that start after the axis end, the one starting earliest is kept.
            if (!after || interval.Start < after->Start)
                after = interval;
        } else {
            // An interval reaching minute 0 or the axis end counts as covering that end, so no
            // extra interval is added there.
            if (interval.Start <= 0)
                startUncovered = false;
            if (interval.Finish >= max)
                endUncovered = false;
            shiftList->Add(interval, kShiftType, 0);
        }
    }
    statement.Close();

    // The nearest inter-shift interval before the period is added, or [-1,0) when there is none.
    if (startUncovered)
        shiftList->Add(before.value_or(TMinuteInterval{-1, 0}), kShiftType, 0);
    if (endUncovered) {
        // The end interval starts no earlier than the last work finish, so a night shift running
        // past the period stays before it; for example, an axis of 44640 and a shift ending at
        // 44940 give [44940, 44941).
        int end = max;
        for (const TPracticMinuteInterval& work : workList->Items())
            end = std::max(end, work.Finish);
        shiftList->Add(after.value_or(TMinuteInterval{end, end + 1}), kShiftType, 0);
    }
}
