/*
 * Turns one person's alternating passes and work schedule into day totals. CalcWorkedSegments
 * intersects the stays with the work intervals up to now, and AddWorkedTime books each such
 * stretch on its start day. AddPresence splits stays at midnight through AddStay, and
 * AddScheduledTime books the schedule. Days outside 0..dayCount-1 or past kMaxReportDays are
 * dropped by DayAt.
 */
#include "persontime.h"

#include "intervallist.h"

#include <algorithm>

namespace {

// Floor division, so minutes before the period give negative days: -1 and -1440 are day -1, -1441
// is day -2.
int DayOf(int minute) {
    return minute >= 0 ? minute / kMinutesPerDay : -((-minute + kMinutesPerDay - 1) / kMinutesPerDay);
}

// The day's entry, or null for a day outside the period.
TDayTimeInfo* DayAt(TMonthDayTimeInfos& days, int day, int dayCount) {
    return day >= 0 && day < dayCount && day < kMaxReportDays ? &days[static_cast<std::size_t>(day)]
                                                              : nullptr;
}

// One stay [a, b] from entry a to exit b.
void AddStay(TMonthDayTimeInfos& days, int dayCount, TPassEvent entry, int b, bool realExit) {
    const int a = entry.Time;
    if (b < a)
        return;
    const int i = DayOf(a);
    int j = DayOf(b);
    // Example with 30 days: an exit at minute 43210 is cut to 43200 and booked on day 29.
    if (j > dayCount - 1) { // a stay running past the period counts to the end of the last day
        j = dayCount - 1;
        b = dayCount * kMinutesPerDay;
    }
    if (i > j) // begins at the very end of the period
        return;
    const auto enter = [&](TDayTimeInfo& day) {
        // Passes come in time order, so the first real entry of the day is the one kept.
        if (day.FirstEnter == -1 && entry.IsRealEvent)
            day.FirstEnter = a - i * kMinutesPerDay;
    };
    const auto leave = [&](TDayTimeInfo& day) {
        // Each later real exit of the day overwrites the earlier one; a stay clamped to the
        // period's end gives 1440.
        if (realExit)
            day.LastExit = b - j * kMinutesPerDay;
    };
    if (i == j) {
        if (TDayTimeInfo* day = DayAt(days, i, dayCount)) {
            day->FullTime += b - a;
            enter(*day);
            leave(*day);
        }
        return;
    }
    if (TDayTimeInfo* day = DayAt(days, i, dayCount)) {
        day->FullTime += (i + 1) * kMinutesPerDay - a;
        enter(*day);
    }
    if (j < 0)
        return;
    // Starting at day 0 at the earliest skips days before the period; a day crossed whole is set
    // to the full 1440 minutes.
    for (int d = std::max(i, -1) + 1; d < j; ++d)
        if (TDayTimeInfo* day = DayAt(days, d, dayCount))
            day->FullTime = kMinutesPerDay;
    if (TDayTimeInfo* day = DayAt(days, j, dayCount)) {
        day->FullTime += b - j * kMinutesPerDay;
        leave(*day);
    }
}

} // namespace

// Walks the work intervals and the passes together with one cursor each, so both must be in time
// order; inside carries a stay across interval bounds.
void CalcWorkedSegments(const TMultiIntervalList* workIntervals, std::span<const TPassEvent> passes, int now,
                        TMultiIntervalList& worked) {
    if (!workIntervals)
        return;
    const std::span<const TPracticMinuteInterval> work = workIntervals->Items();
    const std::size_t count = passes.size();
    std::size_t f = 0;
    bool inside = false;
    int start = 0;
    std::size_t w = 0;
    for (; w < work.size() && f < count; ++w) {
        const int s = work[w].Start;
        const int e = work[w].Finish;
        // A stay still open at the previous interval's end resumes at this one's start.
        if (inside)
            start = s;
        for (; f < count && passes[f].Time <= e; ++f) {
            const TPassEvent& pass = passes[f];
            if (pass.Enter) {
                inside = true;
                start = std::max(pass.Time, s);
            } else {
                inside = false;
                // An exit put in at the window's end may lie ahead of now; work stops at now.
                const int end = std::min(pass.Time, now);
                // Example: interval [480, 1020], entry 470 and exit 700 add [480, 700]; an exit at
                // or before 480 adds nothing.
                if (pass.Time > s && end > start)
                    worked.Add(start, end);
            }
        }
        if (inside && std::min(e, now) > start)
            worked.Add(start, std::min(e, now));
    }
    // The passes ran out while the person was inside: every later work interval up to now.
    if (inside)
        for (; w < work.size() && work[w].Start <= now; ++w)
            worked.Add(work[w].Start, std::min(work[w].Finish, now));
}

void AddWorkedTime(TMonthDayTimeInfos& days, const TMultiIntervalList& worked, int dayCount) {
    for (const TPracticMinuteInterval& segment : worked.Items())
        if (TDayTimeInfo* day = DayAt(days, DayOf(segment.Start), dayCount))
            day->RealTime += segment.Finish - segment.Start;
}

void AddPresence(TMonthDayTimeInfos& days, std::span<const TPassEvent> passes, int dayCount, int now) {
    const std::size_t pairs = passes.size() / 2;
    for (std::size_t k = 0; k < pairs; ++k)
        AddStay(days, dayCount, passes[2 * k], passes[2 * k + 1].Time, passes[2 * k + 1].IsRealEvent);
    // An odd count leaves a last entry without an exit: the stay lasts until now, cut at the
    // period's end, and sets no LastExit.
    if (passes.size() % 2 != 0)
        AddStay(days, dayCount, passes.back(), std::min(now, dayCount * kMinutesPerDay), false);
}

void AddScheduledTime(TMonthDayTimeInfos& days, const TMultiIntervalList* workIntervals, int dayCount) {
    if (!workIntervals)
        return;
    for (const TPracticMinuteInterval& work : workIntervals->Items())
        if (TDayTimeInfo* day = DayAt(days, DayOf(work.Start), dayCount))
            day->ShedTime += work.Finish - work.Start;
}
