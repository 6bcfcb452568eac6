#pragma once

#include "intervallist.h"
#include "scheduleperiod.h"

#include <cstdint>
#include <memory>
#include <vector>

class TFbStatement;

// What happens to one day of a period when a schedule is generated: the action of a holiday
// reaction (codes of W$SHORT_DAYS: N none, H day off, E end earlier, L start later, C closing
// time, O opening time, V / W / I special schedule) that the holidays around it or the weekend
// give it.
struct TDayInfo {
    char Reaction = 'N';
    int32_t Clock = 0; // the action's time in minutes
    // The special schedule of codes I, V and W (1440 minutes, Mul 5), owned by the table.
    const TMultiIntervalList* Intervals = nullptr;
    int32_t DayStart = 0;  // d × 1440
    int32_t DayFinish = 0; // d × 1440 + 1440
    // Inserted days among the days after the period's first one up to this one: pattern
    // positions on this day and later are delayed by as many days.
    int32_t Shift = 0;
    bool IsHoliday = false; // the day is itself a holiday of the pattern's holiday types
    // An inserted day ("I" taken from a holiday reaction): it consumes no pattern day. "I" given
    // by the weekend reaction does not insert, as the suggested first pattern day does not count it.
    bool Inserted = false;
};

// One TDayInfo per day of a period, with the special schedules they refer to.
class TDayTable {
public:
    explicit TDayTable(const TSchedulePeriod& period);
    TDayTable(const TDayTable&) = delete;
    TDayTable& operator=(const TDayTable&) = delete;

    int Count() const { return static_cast<int>(fDays.size()); }
    TDayInfo& operator[](int day) { return fDays[static_cast<std::size_t>(day)]; }
    const TDayInfo& operator[](int day) const { return fDays[static_cast<std::size_t>(day)]; }

    // Keeps a special schedule for the days that refer to it.
    const TMultiIntervalList* Keep(std::unique_ptr<TMultiIntervalList> special);
    // Derives Shift from Inserted.
    void CountInsertedDays();
    // Inserted days of the whole table, the first day included.
    int InsertedDays() const;

private:
    std::vector<TDayInfo> fDays;
    std::vector<std::unique_ptr<TMultiIntervalList>> fSpecials;
};

// Fills the table of a period for a pattern: first the reactions of the pattern to the holidays
// around each day (the day before, the holiday, the day after, in date order; a candidate is taken
// while the day still has "N", and a day off overrides any other code), then the weekend: the
// pattern's reaction to holiday type 0 on Fridays, Mondays, Saturdays and Sundays that are not
// holidays, or, without one, Saturdays and Sundays off for an ordinary pattern. The special
// schedules are read with one statement, unless withSpecialSchedules is false.
void FillDayTable(TDayTable& table, TFbStatement& statement, int patternId, bool periodic,
                  const TSchedulePeriod& period, bool withSpecialSchedules = true);

// The pattern day (0-based) to begin a period on, so that it continues the schedule as if it had
// been generated from the group's start in one go: the days since the start, less the inserted
// days from the start up to the period's first day (that one included), modulo the pattern length.
int SuggestedFirstPatternDay(TFbStatement& statement, int patternId, bool periodic, int patternLength,
                             const QDate& groupStart, const QDate& first);
