// The early-departure report ("Ушедшие раньше").
#include "earlydepartures.h"

#include "intervallist.h"
#include "workgroup.h"

#include <algorithm>
#include <climits>

namespace {

// How far the neighbouring segments of a gap are looked for.
constexpr int kNeighbourReach = 86400;

std::span<const TPracticMinuteInterval> ShiftIntervalsOf(const TWorkGroup& group) {
    // A group without an inter-shift list is treated as one with no inter-shift intervals.
    return group.ShiftIntervals() ? group.ShiftIntervals()->Items()
                                  : std::span<const TPracticMinuteInterval>();
}

// The work interval that holds the minute strictly inside, nullptr when none (the first one when
// work intervals overlap).
const TPracticMinuteInterval* WorkIntervalAt(const TWorkGroup& group, int minute) {
    // Because Start < minute < Finish is required, an exit at the very minute a work interval ends
    // lies in none, and so is no early departure.
    for (const TPracticMinuteInterval& interval : WorkIntervalsOf(group)) {
        if (interval.Start >= minute)
            break; // ordered by start
        if (minute < interval.Finish)
            return &interval;
    }
    return nullptr;
}

bool InsideShiftInterval(const TWorkGroup& group, int minute) {
    // Inter-shift intervals never overlap: only the last one starting before the minute can hold it.
    const std::span<const TPracticMinuteInterval> shifts = ShiftIntervalsOf(group);
    // partition_point needs the list sorted by Start; it yields the first interval starting at or
    // after the minute.
    const auto after = std::partition_point(
        shifts.begin(), shifts.end(), [minute](const TPracticMinuteInterval& i) { return i.Start < minute; });
    return after != shifts.begin() && minute < std::prev(after)->Finish;
}

// The nearest minute before (or after) the given one that lies strictly inside some interval of
// either list; INT_MIN (INT_MAX) when there is none.
int NearestInnerMinute(const TWorkGroup& group, int minute, bool backwards) {
    int nearest = backwards ? INT_MIN : INT_MAX;
    for (const std::span<const TPracticMinuteInterval> list :
         {WorkIntervalsOf(group), ShiftIntervalsOf(group)})
        for (const TPracticMinuteInterval& interval : list) {
            // An interval [100, 200] has inner minutes 101 to 199. Going back from 150 the
            // candidate is 149, from 250 it is 199; the nearest over both lists is kept.
            const int first = interval.Start + 1;
            const int last = interval.Finish - 1;
            if (first > last)
                continue; // no whole minute inside
            if (backwards && first < minute)
                nearest = std::max(nearest, std::min(last, minute - 1));
            else if (!backwards && last > minute)
                nearest = std::min(nearest, std::max(first, minute + 1));
        }
    return nearest;
}

TSegmentType NeighbourSegment(const TWorkGroup& group, int minute, bool backwards) {
    const int nearest = NearestInnerMinute(group, minute, backwards);
    // A neighbour farther than kNeighbourReach counts as none. The kind is judged at the found
    // minute, so where a work and an inter-shift interval both hold it, the inter-shift one wins.
    const bool reached = backwards ? nearest != INT_MIN && nearest >= minute - kNeighbourReach
                                   : nearest != INT_MAX && nearest <= minute + kNeighbourReach;
    return reached ? SegmentType(group, nearest) : stNone;
}

} // namespace

TSegmentType SegmentType(const TWorkGroup& group, int minute) {
    if (InsideShiftInterval(group, minute))
        return stShift;
    return WorkIntervalAt(group, minute) ? stWork : stNone;
}

TSegmentType PreviousSegment(const TWorkGroup& group, int minute) {
    return NeighbourSegment(group, minute, true);
}

TSegmentType NextSegment(const TWorkGroup& group, int minute) {
    return NeighbourSegment(group, minute, false);
}

int PassClass(const TWorkGroup& group, int minute, bool enter) {
    switch (SegmentType(group, minute)) {
    case stWork:
        return enter ? 1 : 7;
    case stShift:
        return enter ? 2 : 8;
    case stNone:
        break;
    }
    const TSegmentType previous = PreviousSegment(group, minute);
    const TSegmentType next = NextSegment(group, minute);
    // A gap with no neighbour in reach on either side gives class 0 to entries and exits alike.
    if (previous == stNone || next == stNone)
        return 0;
    if (previous == stShift)
        return next == stWork ? (enter ? 3 : 10) : (enter ? 4 : 9);
    return next == stShift ? (enter ? 5 : 11) : (enter ? 6 : 12);
}

TEarlyDeparturesReport::TEarlyDeparturesReport(TFbStatement& statement, TLatingType judging,
                                               TCalcOptions options)
    : TLatenessReport(lkEarlyDepartures, statement, judging, std::move(options)) {}

void TEarlyDeparturesReport::PrepareWorkGroup(TWorkGroup& group) {
    group.Flags &= ~TWorkGroup::wgfIgnoreIntermediatePasses;
}

bool TEarlyDeparturesReport::ReturnsSameDay(const TWorkGroup& group, std::span<const TPassEvent> passes,
                                            std::size_t exit) const {
    // Days are whole kMinutesPerDay from period minute 0. Passes must be in time order, since the
    // scan stops at the first pass of a later day; only an entry of some class other than 0 counts
    // as a return.
    const int day = passes[exit].Time / kMinutesPerDay;
    for (std::size_t k = exit + 1; k < passes.size() && passes[k].Time / kMinutesPerDay == day; ++k)
        if (passes[k].Enter && PassClass(group, passes[k].Time, true) != 0)
            return true;
    return false;
}

void TEarlyDeparturesReport::ExaminePasses(const TWorkGroup& group, std::span<const TPassEvent> passes) {
    for (std::size_t k = 0; k < passes.size(); ++k) {
        const TPassEvent& pass = passes[k];
        // An exit put in at a window bound only closes a stay that was still open: the person did
        // not leave then.
        if (pass.Enter || !pass.IsRealEvent || InsideShiftInterval(group, pass.Time))
            continue;
        const TPracticMinuteInterval* interval = WorkIntervalAt(group, pass.Time);
        if (!interval)
            continue; // not class 7
        // Example: an interval ending at 17:00 and an exit at 16:50 give early 10; with LastTime
        // 10 it is dropped, since only more than the tolerance counts.
        const int early = interval->Finish - pass.Time;
        if (early <= LastTime())
            continue;
        // Per-interval judging looks only at the very next pass, entry or exit, up to the
        // interval's end inclusive; whole-day judging needs a classed entry later the same day.
        const bool returned = Judging() == ltEveryInterval
                                  ? k + 1 < passes.size() && passes[k + 1].Time <= interval->Finish
                                  : ReturnsSameDay(group, passes, k);
        if (returned)
            continue;
        // The cell is the exit's day and the moment is its minute within that day.
        const int day = pass.Time / kMinutesPerDay;
        AddTimeEntry(day, pass.Time - day * kMinutesPerDay, early);
    }
}

TReportOutput BuildEarlyDeparturesReport(TFbStatement& statement, const TReportRequest& request,
                                         TLatingType judging, TCalcOptions options) {
    return BuildLatenessReport(
        std::make_unique<TEarlyDeparturesReport>(statement, judging, std::move(options)), request);
}
