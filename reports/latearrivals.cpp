// The late-arrival report ("Опоздавшие").
#include "latearrivals.h"

#include "intervallist.h"
#include "workgroup.h"

namespace {

// Whether an inter-shift interval lies inside [start, finish] or overlaps it.
bool ShiftIntervalMeets(std::span<const TPracticMinuteInterval> shifts, int start, int finish) {
    for (const TPracticMinuteInterval& shift : shifts)
        if ((shift.Start < finish && shift.Finish > start) ||
            (start <= shift.Start && shift.Finish <= finish))
            return true;
    return false;
}

} // namespace

void InsertWorkGaps(TWorkGroup& group) {
    TGluedIntervalList* shifts = group.ShiftIntervals();
    const TMultiIntervalList* work = group.Intervals();
    if (!shifts || !work)
        return;
    const std::span<const TPracticMinuteInterval> intervals = work->Items();
    for (std::size_t k = 1; k < intervals.size(); ++k) {
        const int start = intervals[k - 1].Finish;
        const int finish = intervals[k].Start;
        if (start < finish && !ShiftIntervalMeets(shifts->Items(), start, finish))
            shifts->Add(start, finish, 0, 0);
    }
}

TLateArrivalsReport::TLateArrivalsReport(TFbStatement& statement, TLatingType judging, TCalcOptions options)
    : TLatenessReport(lkLateArrivals, statement, judging, std::move(options)) {}

void TLateArrivalsReport::PrepareWorkGroup(TWorkGroup& group) {
    if (Judging() == ltEveryInterval)
        InsertWorkGaps(group);
}

void TLateArrivalsReport::ExaminePasses(const TWorkGroup& group, std::span<const TPassEvent> passes) {
    const std::span<const TPracticMinuteInterval> work = WorkIntervalsOf(group);
    const std::size_t count = passes.size();
    // Carried from window to window: the next pass, the next work interval, whether the person is in.
    std::size_t next = 0, shift = 0;
    bool present = false;

    ForEachShiftWindow(group, [&](int windowStart, int windowFinish) {
        for (; next < count && passes[next].Time < windowStart; ++next)
            present = passes[next].Enter;
        if (next == count || passes[next].Time > windowFinish)
            return; // no pass in this window: nothing to judge (the absentee report's business)
        for (; shift < work.size() && work[shift].Start <= windowFinish; ++shift) {
            const int start = work[shift].Start;
            const int finish = work[shift].Finish;
            if (start < windowStart)
                continue;
            // Having come in once, the person stays present for the rest of the window: a
            // later exit does not count here.
            for (; next < count && passes[next].Time <= start; ++next)
                present = present || passes[next].Enter;
            if (present)
                continue;
            const int day = start / kMinutesPerDay;
            if (next == count || passes[next].Time >= finish) {
                AddMissedEntry(day, finish - start);
            } else {
                const int arrival = passes[next].Time;
                if (arrival - start > LastTime())
                    AddTimeEntry(day, arrival - day * kMinutesPerDay, arrival - start);
            }
        }
    });
}

TReportOutput BuildLateArrivalsReport(TFbStatement& statement, const TReportRequest& request,
                                      TLatingType judging, TCalcOptions options) {
    return BuildLatenessReport(std::make_unique<TLateArrivalsReport>(statement, judging, std::move(options)),
                               request);
}
