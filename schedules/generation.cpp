#include "generation.h"

#include "scheduledaytable.h"
#include "scheduleperiod.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int64_t kDay = TSchedulePeriod::kMinutesPerDay;

int64_t FloorDiv(int64_t a, int64_t b) {
    return TSchedulePeriod::FloorDiv(a, b);
}

// How a day's reaction meets an interval: the interval lies within the day, begins on it, passes
// over it, or ends on it.
enum TMode { rmWhole, rmFirst, rmInner, rmLast };

struct TPiece {
    int64_t S = 0;
    int64_t F = 0;
    int16_t Type = 0;
};

class TGenerator {
public:
    TGenerator(const TMultiIntervalList& pattern, int patternLength, TDayTable& days, int firstDay,
               TGluedIntervalList& result)
        : fPattern(pattern.Items()), fLength(patternLength), fDays(days), fFirst(firstDay), fResult(result),
          fLastDay(days.Count() - 1), fEnd(int64_t(days.Count()) * kDay) {
        // Pattern day p after the first one begins on the p-th day that is not inserted; the first
        // pattern day keeps the period's first day, unless that one is inserted too: then it
        // belongs to an earlier day, whose intervals only reach into the period.
        fDayOfPatternDay.reserve(static_cast<std::size_t>(days.Count()));
        fDayOfPatternDay.push_back(days.Count() > 0 && days[0].Inserted ? -1 : 0);
        for (int d = 1; d < days.Count(); ++d)
            if (!days[d].Inserted)
                fDayOfPatternDay.push_back(d);
    }

    int Run() {
        const int64_t count = static_cast<int64_t>(fPattern.size());
        int patternDay = 0;
        if (count == 0) {
            patternDay = static_cast<int>((fFirst + fLastDay - fDays[fLastDay].Shift) %
                                          fLength); // the period's last day
        } else {
            int64_t k = FirstOnPatternDay();
            int previousWorkStart = INT_MIN; // start day of the previous work interval
            for (;; ++k) {
                TPiece cur = At(k);
                const int nextEnd = cur.Type == 0 ? NextWorkEndDay(k) : 0;
                int startDay;
                bool firstOfDay;
                if (cur.S < 0) {
                    cur.S = 0;
                    cur.F = std::max<int64_t>(cur.F, 0);
                    startDay = 0;
                    firstOfDay = false;
                } else {
                    startDay = static_cast<int>(FloorDiv(cur.S, kDay));
                    if (startDay > fLastDay)
                        break;
                    firstOfDay = startDay != previousWorkStart;
                }
                int endDay = EndDay(cur);
                bool lastOfDay;
                if (endDay > fLastDay) {
                    endDay = fLastDay;
                    cur.F = fEnd;
                    lastOfDay = false;
                } else {
                    lastOfDay = endDay != nextEnd;
                }
                if (endDay == startDay) {
                    React(cur, startDay, rmWhole, firstOfDay, lastOfDay);
                } else {
                    React(cur, startDay, rmFirst, firstOfDay, false);
                    for (int d = startDay + 1; d < endDay; ++d)
                        React(cur, d, rmInner, false, false);
                    React(cur, endDay, rmLast, false, lastOfDay);
                }
                Emit(cur.S, cur.F, cur.Type);
                if (cur.Type == 0)
                    previousWorkStart = startDay;
            }
            const auto& last = fPattern[static_cast<std::size_t>(k - 1 - FloorDiv(k - 1, count) * count)];
            patternDay = static_cast<int>(FloorDiv(last.Start, kDay));
        }
        AddSpecialSchedules();
        return patternDay;
    }

private:
    // The first pattern interval that starts or ends on the first pattern day; the next cycle's
    // first interval when there is none.
    int64_t FirstOnPatternDay() const {
        const int64_t count = static_cast<int64_t>(fPattern.size());
        for (int64_t k = 0; k < count; ++k) {
            const TPracticMinuteInterval& item = fPattern[static_cast<std::size_t>(k)];
            if (FloorDiv(item.Start, kDay) == fFirst || FloorDiv(item.Finish, kDay) == fFirst)
                return k;
        }
        return count;
    }

    // The k-th interval of the endless pattern sequence on the period's axis: pattern interval
    // k mod C of cycle k div C, the first pattern day on the period's first day, moved later by
    // the inserted days before the day it starts on.
    TPiece At(int64_t k) const {
        const int64_t count = static_cast<int64_t>(fPattern.size());
        const int64_t cycle = FloorDiv(k, count);
        const TPracticMinuteInterval& item = fPattern[static_cast<std::size_t>(k - cycle * count)];
        const int64_t offset = (cycle * fLength - fFirst) * kDay;
        TPiece piece{item.Start + offset, item.Finish + offset, item.IntervalType};
        const int64_t patternDay = FloorDiv(piece.S, kDay);
        if (patternDay >= 0) {
            const int64_t mapped = static_cast<int64_t>(fDayOfPatternDay.size());
            const int64_t day = patternDay < mapped ? fDayOfPatternDay[static_cast<std::size_t>(patternDay)]
                                                    : fLastDay + 1 + (patternDay - mapped);
            piece.S += (day - patternDay) * kDay;
            piece.F += (day - patternDay) * kDay;
        }
        return piece;
    }

    // The day an interval ends on: the day of its last minute, so that one ending at midnight ends
    // on the day before it.
    static int EndDay(const TPiece& piece) {
        return static_cast<int>(std::max(FloorDiv(piece.S, kDay), FloorDiv(piece.F - 1, kDay)));
    }

    // The day on which the next work interval after k ends, or a day past every day of the period
    // when none ends within it.
    int NextWorkEndDay(int64_t k) const {
        for (int64_t j = k + 1;; ++j) {
            const TPiece next = At(j);
            const int e = EndDay(next);
            if (e > fLastDay)
                return e + 1;
            if (next.Type == 0)
                return e;
        }
    }

    void Emit(int64_t a, int64_t b, int16_t type) {
        if (a < b)
            fResult.Add(TMinuteInterval{static_cast<int32_t>(a), static_cast<int32_t>(b)}, type, 0);
    }

    // The day's reaction applied to the piece of cur that meets the day.
    void React(TPiece& cur, int d, TMode mode, bool firstOfDay, bool lastOfDay) {
        TDayInfo& day = fDays[d];
        if (day.Reaction == 'V')
            day.Reaction = 'W'; // reached by the pattern: not a day off, so the special schedule
        const bool work = cur.Type == 0;
        const int64_t dayStart = day.DayStart, dayFinish = day.DayFinish, t0 = dayStart + day.Clock;
        switch (day.Reaction) {
        case 'H':
        case 'I':
        case 'W': // the pattern leaves the day
            switch (mode) {
            case rmWhole:
                cur.F = cur.S;
                break;
            case rmFirst:
                cur.S = dayFinish;
                break;
            case rmInner:
                Emit(cur.S, dayStart, cur.Type);
                cur.S = dayFinish;
                break;
            case rmLast:
                cur.F = dayStart;
                break;
            }
            break;
        case 'E': // the day's last work interval ends earlier
            if (work && lastOfDay)
                cur.F = std::max(cur.F - day.Clock, cur.S);
            break;
        case 'L': // the day's first work interval starts later
            if (work && firstOfDay)
                cur.S = std::min(cur.S + day.Clock, cur.F);
            break;
        case 'C': // no work after the closing time; a piece before it stays, the rest goes on next day
            if (!work)
                break;
            if (mode == rmWhole || mode == rmLast) {
                cur.S = std::min(cur.S, t0);
                cur.F = std::min(cur.F, t0);
            } else {
                Emit(cur.S, t0, cur.Type); // nothing when the piece begins after the closing time
                cur.S = dayFinish;
            }
            break;
        case 'O': // no work before the opening time; what ran up to the day's midnight stays
            if (!work)
                break;
            if (mode == rmWhole) {
                cur.S = std::max(cur.S, t0);
                cur.F = std::max(cur.F, t0);
            } else if (mode == rmFirst) {
                cur.S = std::max(cur.S, t0);
            } else {
                Emit(cur.S, dayStart, cur.Type);
                cur.S = std::min(t0, cur.F);
            }
            break;
        default:
            break;
        }
    }

    void AddSpecialSchedules() {
        for (int d = 0; d <= fLastDay; ++d) {
            const TDayInfo& day = fDays[d];
            if ((day.Reaction != 'I' && day.Reaction != 'W') || !day.Intervals)
                continue;
            for (const TPracticMinuteInterval& item : day.Intervals->Items())
                Emit(int64_t(day.DayStart) + item.Start, int64_t(day.DayStart) + item.Finish,
                     item.IntervalType);
        }
    }

    std::span<const TPracticMinuteInterval> fPattern;
    int fLength;
    TDayTable& fDays;
    int fFirst;
    TGluedIntervalList& fResult;
    int fLastDay;
    int64_t fEnd;
    std::vector<int> fDayOfPatternDay;
};

} // namespace

int GenerateSchedule(const TMultiIntervalList& pattern, int patternLength, TDayTable& days, int firstDay,
                     TGluedIntervalList& result) {
    if (patternLength < 1 || firstDay < 0 || firstDay >= patternLength)
        throw ERangeError::InvalidIndex(firstDay);
    if (days.Count() < 1)
        return firstDay;
    return TGenerator(pattern, patternLength, days, firstDay, result).Run();
}
