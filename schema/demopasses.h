#pragma once

#include "demoorganisation.h"
#include "demorandom.h"

#include <QDate>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

namespace DemoData {

constexpr int kSecondsPerDay = 86400;

// A stretch of work as people live it: from the first work interval to the last one of a run
// whose gaps are short, with the first gap as the lunch break. Minutes from 00:00 of the first
// day of the passes.
struct TShift {
    int Start;
    int End;
    int LunchStart = -1;
    int LunchEnd = -1;
};
// The shifts of a dated schedule; `offset` is the schedule's minute at which the passes' first day
// begins.
std::vector<TShift> ShiftsOf(const std::vector<TSpan>& schedule, int offset);

// ---- People, deviations, events -----------------------------------------------------------------

struct TPerson {
    int Id = 0;
    int Unit = 0;
    int Site = -1;            // index into kSites
    bool InDepartment = true; // OW_SDV_ID is set (the unit is a department)
    int Group = gNone;
    int Zone = zOffice;
    int Job = 0;
    bool Archived = false;
    int LeftMinute = INT_MAX; // archived: when the person left, minutes from the passes' first day
    double Card = 0;
    // Habits.
    bool Car = false;
    int LateChance = 0; // per mille
    int Lunch = 0;      // 0 canteen, 1 outside, 2 stays at the workplace
    int Mobility = 0;   // per mille chance of an errand in another building
};

struct TDeviation {
    int Person;
    int Type;
    int Start; // minutes from 00:00 of the passes' first day
    int Finish;
    bool WorkOnly;
    bool Locked;
};

struct TEvent {
    int Second; // from 00:00 of the passes' first day
    int Person; // index into the people, -1 for events without a person
    int Order;  // generation order: ties in time keep it
    std::int16_t Reader;
    std::int8_t Kind;
    std::int8_t System; // 0, or the integrated subsystem's number
};

struct TCalendar {
    QDate First;              // first day of the passes
    int Days = 0;             // days of passes
    int NowSecond = 0;        // no event after it
    std::vector<int> Holiday; // holiday type of the days -1..Days (index + 1), 0 for none
    int HolidayOf(int day) const {
        return day + 1 >= 0 && day + 1 < int(Holiday.size()) ? Holiday[day + 1] : 0;
    }
};

// Lays out people's passes day after day and hands them over in time order. Running it twice
// with the same seed gives the same events, which is how the total is known before the writing.
class TPassGenerator {
public:
    TPassGenerator(unsigned seed, const TCalendar& calendar, const std::vector<TPerson>& people,
                   const std::vector<std::vector<TDeviation>>& deviations,
                   const std::vector<std::vector<std::vector<TShift>>>& groupShifts, int systemId)
        : fRandom(seed), fCalendar(calendar), fPeople(people), fDeviations(deviations),
          fGroupShifts(groupShifts), fSystemId(systemId) {}

    void Run(const std::function<void(const TEvent&)>& sink);

private:
    void Emit(int second, int person, int reader, int kind = ePass, int system = 0);
    void Flush(const std::function<void(const TEvent&)>& sink, int before);
    // Events of doors and controllers that concern nobody.
    void DoorEvents(int day);
    void PersonDay(int index, int day);
    // One person's passes around a shift.
    void Attend(int index, TShift shift);
    // Short trips inside a stretch of the day: to the other building, out for a smoke, a door
    // that leads nowhere, a door the person may not open.
    void Errands(int index, int from, int to);

    TRandom fRandom;
    const TCalendar& fCalendar;
    const std::vector<TPerson>& fPeople;
    const std::vector<std::vector<TDeviation>>& fDeviations;
    const std::vector<std::vector<std::vector<TShift>>>& fGroupShifts;
    int fSystemId;
    int fOrder = 0;
    std::vector<TEvent> fPending;
};

} // namespace DemoData
