/*
 * Builds a work group's dated schedule in passes over shared local tables, in minutes from 00:00
 * of `first`. Each day first gets a code and clock minute from the holiday reactions, then from
 * the weekend reaction. The pattern's intervals are laid out from the day before `first`, then
 * shortened, clamped or cut by the day codes. The special days' intervals are added, and the rows
 * are sorted, with meeting inter-shift intervals merged.
 */
#include "demoschedule.h"

#include <algorithm>

namespace DemoData {

std::vector<TSpan> GenerateSchedule(const TPatternSpec& pattern, const QDate& groupStart,
                                    const std::vector<THoliday>& holidays, const QDate& first,
                                    const QDate& last) {
    // first..last is inclusive, so equal dates give one day; periodEnd is the minute just after
    // the last day.
    const int days = static_cast<int>(first.daysTo(last)) + 1;
    const int periodEnd = days * kMinutesPerDay;
    const auto& reactions = Reactions();
    // Holiday type 0 is looked up as the weekend's reaction. A type the pattern does not list
    // gives null, and its holidays are ignored.
    auto reactionOf = [&](int type) -> const TReactionSpec* {
        for (const auto& [holidayType, reaction] : pattern.Reactions)
            if (holidayType == type)
                return &reactions[reaction];
        return nullptr;
    };
    static const std::vector<TSpan> kNoTimes;
    // Code 'N' means no reaction reached the day. Clock is the minute named by the reaction, and
    // Special holds the intervals a 'W' or 'I' day takes. Holiday marks a holiday date so that the
    // weekend rule leaves it alone.
    struct TDay {
        char Code = 'N';
        int Clock = 0;
        const std::vector<TSpan>* Special = &kNoTimes;
        bool Holiday = false;
    };
    std::vector<TDay> table(days);
    // The first reaction to reach a day wins, except that a day off overrides any other.
    auto offer = [&](qint64 d, char code, int clock, const std::vector<TSpan>& special) {
        // A holiday's neighbours that fall outside first..last are dropped.
        if (d < 0 || d >= days)
            return;
        TDay& day = table[d];
        if (day.Code == 'N' || (code == 'H' && day.Code != 'H')) {
            day.Code = code;
            day.Clock = clock;
            day.Special = &special;
        }
    };
    for (const THoliday& holiday : holidays) {
        const TReactionSpec* reaction = reactionOf(holiday.Type);
        if (!reaction)
            continue;
        const qint64 d = first.daysTo(holiday.Date);
        offer(d - 1, reaction->Before, reaction->BeforeTime, kNoTimes);
        offer(d, reaction->Holiday, reaction->HolidayTime, reaction->HolidayTimes);
        offer(d + 1, reaction->After, reaction->AfterTime, kNoTimes);
        if (d >= 0 && d < days)
            table[d].Holiday = true;
    }
    const TReactionSpec* weekend = reactionOf(0);
    for (int d = 0; d < days; ++d) {
        TDay& day = table[d];
        if (day.Holiday)
            continue;
        const int weekday = first.addDays(d).dayOfWeek();
        if (weekend) {
            // Friday and Monday take the weekend's Before and After only when no holiday reaction
            // reached them. Saturday and Sunday take its Holiday reaction over anything a
            // neighbouring holiday offered.
            if (weekday == 5 && day.Code == 'N')
                day = {weekend->Before, weekend->BeforeTime, &kNoTimes, false};
            else if (weekday == 1 && day.Code == 'N')
                day = {weekend->After, weekend->AfterTime, &kNoTimes, false};
            else if (weekday >= 6)
                day = {weekend->Holiday, weekend->HolidayTime, &weekend->HolidayTimes, false};
        } else if (pattern.Type == 'D' && weekday >= 6) {
            day = {'H', 0, &kNoTimes, false};
        }
    }

    // The pattern laid out; the day before `first` too, for intervals that reach over midnight.
    struct TPiece {
        int S, F, Type;
    };
    std::vector<TPiece> pieces;
    // An ordinary pattern counts as one day long, so only its intervals starting on day 0 are
    // used, and they repeat daily.
    const int cycle = pattern.Type == 'P' ? pattern.Length : 1;
    const qint64 startOffset = groupStart.daysTo(first);
    for (int d = -1; d < days; ++d) {
        // Non-negative modulo: with groupStart three days before first and a cycle of 4, day 0 is
        // pattern day 3 and day -1 is pattern day 2.
        const int patternDay = static_cast<int>(((startOffset + d) % cycle + cycle) % cycle);
        for (const TSpan& t : pattern.Times)
            if (t.Start / kMinutesPerDay == patternDay) {
                // The interval keeps its time of day and its length, so it may run past midnight.
                const int s = d * kMinutesPerDay + t.Start - patternDay * kMinutesPerDay;
                pieces.push_back({s, s + t.Length, t.Type});
            }
    }
    // Shortened days act on the work intervals that begin on them.
    for (int d = 0; d < days; ++d) {
        const TDay& day = table[d];
        const int dayStart = d * kMinutesPerDay, dayEnd = dayStart + kMinutesPerDay,
                  t0 = dayStart + day.Clock;
        TPiece* chosen = nullptr;
        for (TPiece& p : pieces) {
            if (p.Type != 0)
                continue;
            const bool startsHere = p.S >= dayStart && p.S < dayEnd;
            switch (day.Code) {
            case 'E': // the last work interval ending on the day ends earlier
                // 'E' picks the work interval with the latest end inside the day, wherever it
                // began. The shortening by Clock happens after the loop and never goes below the
                // start. Example: 540..1080 with Clock 60 becomes 540..1020.
                if (p.F > dayStart && p.F <= dayEnd && (!chosen || p.F > chosen->F))
                    chosen = &p;
                break;
            case 'L': // the first one starting on the day starts later
                if (startsHere && (!chosen || p.S < chosen->S))
                    chosen = &p;
                break;
            case 'C': // closing time
                if (startsHere) {
                    // Clamping both ends empties an interval that starts after t0; it is dropped
                    // when rows are built.
                    p.F = std::min(p.F, t0);
                    p.S = std::min(p.S, t0);
                }
                break;
            case 'O': // opening time
                if (startsHere) {
                    p.S = std::max(p.S, t0);
                    p.F = std::max(p.F, t0);
                }
                break;
            }
        }
        if (chosen && day.Code == 'E')
            chosen->F = std::max(chosen->F - day.Clock, chosen->S);
        if (chosen && day.Code == 'L')
            chosen->S = std::min(chosen->S + day.Clock, chosen->F);
    }
    // Days off and special days lose every interval of the pattern; "V" only when the pattern
    // has something on that day.
    std::vector<bool> cleared(days, false);
    for (int d = 0; d < days; ++d) {
        TDay& day = table[d];
        if (day.Code == 'V') {
            const int dayStart = d * kMinutesPerDay;
            // Any non-empty interval, work or inter-shift, that overlaps the day turns 'V' into
            // 'W'; otherwise the day acts as if no reaction reached it.
            const bool reached = std::any_of(pieces.begin(), pieces.end(), [&](const TPiece& p) {
                return p.S < dayStart + kMinutesPerDay && p.F > dayStart && p.S < p.F;
            });
            day.Code = reached ? 'W' : 'N';
        }
        cleared[d] = day.Code == 'H' || day.Code == 'W' || day.Code == 'I';
    }
    std::vector<TPiece> kept;
    for (const TPiece& p : pieces) {
        // Each interval is clipped to the period and cut around cleared days, and consecutive kept
        // days stay one piece. Example: 1320..1860 with day 1 cleared keeps 1320..1440.
        int s = std::max(p.S, 0);
        const int f = std::min(p.F, periodEnd);
        while (s < f) {
            if (cleared[s / kMinutesPerDay]) {
                s = (s / kMinutesPerDay + 1) * kMinutesPerDay;
                continue;
            }
            int e = s;
            while (e < f && !cleared[e / kMinutesPerDay])
                e = std::min(f, (e / kMinutesPerDay + 1) * kMinutesPerDay);
            kept.push_back({s, e, p.Type});
            s = e;
        }
    }
    // Special intervals are placed from the day's midnight after the clearing, so it never cuts
    // them.
    for (int d = 0; d < days; ++d)
        if (table[d].Code == 'W' || table[d].Code == 'I')
            for (const TSpan& t : *table[d].Special)
                kept.push_back(
                    {d * kMinutesPerDay + t.Start, d * kMinutesPerDay + t.Start + t.Length, t.Type});

    std::sort(kept.begin(), kept.end(),
              [](const TPiece& a, const TPiece& b) { return a.S != b.S ? a.S < b.S : a.Type < b.Type; });
    std::vector<TSpan> rows;
    for (const TPiece& p : kept) {
        // Intervals emptied by the shortening are skipped here.
        if (p.S >= p.F)
            continue;
        if (p.Type == 1) { // inter-shift intervals that meet become one
            // The search goes back past work rows to the last inter-shift row. An interval
            // starting no later than that row's end extends it instead of adding a row.
            auto joined =
                std::find_if(rows.rbegin(), rows.rend(), [](const TSpan& r) { return r.Type == 1; });
            if (joined != rows.rend() && joined->Start + joined->Length >= p.S) {
                joined->Length = std::max(joined->Length, p.F - joined->Start);
                continue;
            }
        }
        rows.push_back({p.S, p.F - p.S, p.Type});
    }
    return rows;
}

} // namespace DemoData
