/*
 * Turns the people, their deviations and their group shifts into a day-by-day stream of pass,
 * refusal, door and controller events, handed to a sink in time order. Run walks the days from the
 * one before the first. For each day it calls DoorEvents and PersonDay, which reaches Attend and
 * Errands. All of them go through Emit into the shared pending buffer, which Flush sorts and
 * releases up to a cut-off. Every draw comes from the one seeded fRandom, so the order of these
 * calls fixes the output.
 */
#include "demopasses.h"

#include <algorithm>

namespace DemoData {

namespace {

constexpr int kDoorReaders[] = {rMainIn, rMainOut, rShopIn, rShopOut, rStoreIn, rStoreOut, rArchive};

} // namespace

std::vector<TShift> ShiftsOf(const std::vector<TSpan>& schedule, int offset) {
    constexpr int kLongestBreak = 180;
    std::vector<TShift> shifts;
    for (const TSpan& row : schedule) {
        if (row.Type != 0)
            continue;
        const int s = row.Start - offset, f = row.Start + row.Length - offset;
        if (!shifts.empty() && s >= shifts.back().End && s - shifts.back().End <= kLongestBreak) {
            TShift& shift = shifts.back();
            // A zero gap merges without a lunch, and gaps after the first lunch are simply
            // absorbed into the shift.
            if (shift.LunchStart < 0 && s > shift.End) {
                shift.LunchStart = shift.End;
                shift.LunchEnd = s;
            }
            shift.End = std::max(shift.End, f);
        } else {
            shifts.push_back({s, f});
        }
    }
    return shifts;
}

void TPassGenerator::Run(const std::function<void(const TEvent&)>& sink) {
    // Day -1 is laid out so that a shift begun the evening before the first day yields its morning
    // events. Emit drops those before second 0, and group shifts are indexed by day + 1.
    for (int day = -1; day < fCalendar.Days; ++day) {
        DoorEvents(day);
        for (int i = 0; i < static_cast<int>(fPeople.size()); ++i)
            PersonDay(i, day);
        // A later day's events begin at most a few hours before its midnight (an early arrival,
        // a subsystem's record ahead of it), so everything before that is final.
        Flush(sink, (day + 1) * kSecondsPerDay - 6 * 3600);
    }
    // Releases whatever is still pending, including events past the last day's cut-off.
    Flush(sink, INT_MAX);
}

void TPassGenerator::Emit(int second, int person, int reader, int kind, int system) {
    // Events outside the passes' days or after NowSecond are dropped here, so callers may compute
    // times freely.
    if (second < 0 || second >= fCalendar.Days * kSecondsPerDay || second > fCalendar.NowSecond)
        return;
    // fOrder grows with each kept event and breaks ties in Flush, so events of one second keep
    // their generation order.
    fPending.push_back({second, person, fOrder++, static_cast<std::int16_t>(reader),
                        static_cast<std::int8_t>(kind), static_cast<std::int8_t>(system)});
}

void TPassGenerator::Flush(const std::function<void(const TEvent&)>& sink, int before) {
    // The whole buffer is sorted on each call; events at or after `before` stay pending for a
    // later flush.
    std::sort(fPending.begin(), fPending.end(), [](const TEvent& a, const TEvent& b) {
        return a.Second != b.Second ? a.Second < b.Second : a.Order < b.Order;
    });
    auto end =
        std::find_if(fPending.begin(), fPending.end(), [&](const TEvent& e) { return e.Second >= before; });
    for (auto it = fPending.begin(); it != end; ++it)
        sink(*it);
    fPending.erase(fPending.begin(), end);
}

void TPassGenerator::DoorEvents(int day) {
    const int base = day * kSecondsPerDay;
    // Between includes both ends: two to five button presses between 06:00 and 20:00 at random
    // door readers, with no person.
    for (int n = fRandom.Between(2, 5); n > 0; --n)
        Emit(base + fRandom.Between(6 * 3600, 20 * 3600), -1, fRandom.Pick(kDoorReaders), eDoorButton);
    for (int n = fRandom.Between(0, 2); n > 0; --n)
        Emit(base + fRandom.Between(7 * 3600, 19 * 3600), -1, fRandom.Pick(kDoorReaders), eDoorHeld);
    for (int n = fRandom.Between(0, 2); n > 0; --n)
        Emit(base + fRandom.Between(7 * 3600, 19 * 3600), -1, rMainIn, eDeniedUnknownCard);
    // On 6% of days the store controller loses its link and regains it one to thirty minutes
    // later.
    if (fRandom.PerMille(60)) {
        const int lost = base + fRandom.Between(0, 23 * 3600);
        Emit(lost, -1, rStoreIn, eLinkLost);
        Emit(lost + fRandom.Between(60, 1800), -1, rStoreIn, eLinkRestored);
    }
}

void TPassGenerator::PersonDay(int index, int day) {
    const TPerson& person = fPeople[index];
    const int dayStart = day * kMinutesPerDay;
    // Once an archived person's leaving minute is reached, no more days are laid out for them.
    if (person.Archived && dayStart >= person.LeftMinute)
        return;
    // Qt counts Monday as 1 and Sunday as 7.
    const int weekday = fCalendar.First.addDays(day).dayOfWeek();
    const int holiday = fCalendar.HolidayOf(day);
    if (person.Group >= 0 && kGroups[person.Group].Pattern >= 0) {
        const auto& byDay = fGroupShifts[person.Group];
        const auto& shifts = byDay[day + 1];
        for (const TShift& shift : shifts)
            Attend(index, shift);
        // Now and then somebody comes in on a day off.
        if (shifts.empty() && kGroups[person.Group].Pattern != pNight && fRandom.PerMille(25)) {
            const int start = dayStart + fRandom.Between(9 * 60, 11 * 60);
            Attend(index, {start, start + fRandom.Between(150, 300)});
        }
        return;
    }
    // Reached only when the group has no pattern: arrival 09:15-10:30, departure 18:30-20:30,
    // lunch fixed at 14:00-15:00.
    if (person.Group == gManagement) { // no pattern: weekdays, late and long
        if (weekday <= 5 && holiday == 0)
            Attend(index, {dayStart + fRandom.Between(9 * 60 + 15, 10 * 60 + 30),
                           dayStart + fRandom.Between(18 * 60 + 30, 20 * 60 + 30), dayStart + 14 * 60,
                           dayStart + 15 * 60});
        return;
    }
    // Contractors without a work group clean the offices in the morning, Saturdays too.
    if (weekday <= 6 && holiday == 0)
        Attend(index, {dayStart + fRandom.Between(6 * 60 + 45, 7 * 60 + 15),
                       dayStart + fRandom.Between(10 * 60 + 40, 11 * 60 + 30)});
}

void TPassGenerator::Attend(int index, TShift shift) {
    const TPerson& person = fPeople[index];
    if (person.Archived && shift.Start >= person.LeftMinute)
        return;
    // Shift minutes become seconds here; every later time is in seconds from 00:00 of the first
    // day.
    int arrive = shift.Start * 60, leave = shift.End * 60;
    // Deviations: a person on sick leave, leave or a trip stays away; one that covers only the
    // start or the end of the shift moves the arrival or the departure.
    for (const TDeviation& deviation : fDeviations[index]) {
        const int from = deviation.Start * 60, to = deviation.Finish * 60;
        // A deviation covering the shift to within 30 minutes at each end keeps the person away.
        // Otherwise, one that starts before the arrival moves the arrival to 10-40 minutes after
        // it ends. Any other moves the departure to 5-20 minutes before it starts.
        if (to <= arrive || from >= leave)
            continue;
        if (from <= arrive + 1800 && to >= leave - 1800)
            return;
        // Example: shift 09:00-18:00 and deviation 08:00-12:00 give an arrival between 12:10 and
        // 12:40.
        if (from <= arrive)
            arrive = to + fRandom.Between(600, 2400);
        else
            leave = from - fRandom.Between(300, 1200);
        shift.LunchStart = -1; // too short a day for a lunch break
    }
    if (fRandom.PerMille(15)) // away without a word
        return;
    // Lateness applies only to an arrival no deviation has moved. LateChance per mille of arrivals
    // are late, a tenth of those by one to two hours and the rest by up to 40 minutes. Other
    // arrivals come 1.5 to 30 minutes early.
    if (arrive == shift.Start * 60) {
        if (fRandom.PerMille(person.LateChance))
            arrive += fRandom.PerMille(100) ? fRandom.Between(3600, 7200) : fRandom.Between(60, 2400);
        else
            arrive -= fRandom.Between(90, 1800);
    }
    // From one draw: 5% leave 10-100 minutes early, the next 9% stay 25 minutes to 2.5 hours
    // longer, and the rest leave up to 15 minutes after the end.
    if (leave == shift.End * 60) {
        const int r = fRandom.Below(1000);
        if (r < 50)
            leave -= fRandom.Between(600, 6000);
        else if (r < 140)
            leave += fRandom.Between(1500, 9000);
        else
            leave += fRandom.Between(0, 900);
    }
    // Under half an hour present produces no events at all.
    if (leave - arrive < 1800)
        return;

    const int zone = person.Zone;
    // Workshop and store people pass their own building's readers; everyone else uses the main
    // entrance.
    const int in = zone == zWorkshop ? rShopIn : zone == zStore ? rStoreIn : rMainIn;
    const int out = zone == zWorkshop ? rShopOut : zone == zStore ? rStoreOut : rMainOut;
    // Coming in.
    if (fRandom.PerMille(12))
        Emit(arrive - fRandom.Between(5, 40), index, in, fRandom.PerMille(500) ? eDeniedRepeat : eNotPassed);
    // Office people with a car go from the parking straight into the office; other drivers cross
    // the parking first, then pass their own reader.
    if (person.Car && zone == zOffice) {
        Emit(arrive - fRandom.Between(90, 300), index, rParkIn);
        Emit(arrive, index, rParkToOffice);
    } else {
        if (person.Car) {
            Emit(arrive - fRandom.Between(200, 400), index, rParkIn);
            Emit(arrive - fRandom.Between(40, 150), index, rParkOut);
        }
        Emit(arrive, index, in, fRandom.PerMille(30) ? ePassConfirmed : ePass);
    }
    // This record precedes the arrival by up to four hours, inside Run's six-hour flush margin.
    if (fSystemId && fRandom.PerMille(10)) // an integrated subsystem's own record of the person
        Emit(arrive - fRandom.Between(3600, 4 * 3600), index, in, ePass, fSystemId);

    // The break: the lunch of the schedule, or a night meal halfway through a long shift.
    int breakStart = -1, breakEnd = -1;
    // Jitter of the scheduled lunch: start from 5 minutes early to 10 minutes late, end from 12
    // minutes early to 10 minutes late.
    if (shift.LunchStart >= 0) {
        breakStart = shift.LunchStart * 60 + fRandom.Between(-300, 600);
        breakEnd = shift.LunchEnd * 60 + fRandom.Between(-720, 600);
    } else if (leave - arrive > 8 * 3600) {
        breakStart = (arrive + leave) / 2 - fRandom.Between(0, 1800);
        breakEnd = breakStart + fRandom.Between(1200, 2100);
    }
    int morningEnd = (arrive + leave) / 2, afternoonStart = morningEnd;
    // A break is used only if it lies at least 30 minutes inside the presence and lasts over 10
    // minutes. Errands then stop 10 minutes before it and resume 10 minutes after it; otherwise
    // the day splits at its midpoint.
    if (breakStart >= arrive + 1800 && breakEnd <= leave - 1800 && breakEnd > breakStart + 600) {
        morningEnd = breakStart - 600;
        afternoonStart = breakEnd + 600;
        int habit = person.Lunch;
        // On 15% of days anyone stays at the workplace. A break not taken from the schedule never
        // sends anyone outside, and store people who would use the canteen go outside instead.
        if (fRandom.PerMille(150))
            habit = 2;
        if (shift.LunchStart < 0 && habit == 1) // nobody goes out for a meal at night
            habit = 2;
        if (habit == 0 && zone == zStore)
            habit = 1;
        if (habit == 0) {
            // Workshop people cross into the office before the canteen and back into the shop
            // after it.
            if (zone == zWorkshop)
                Emit(breakStart - fRandom.Between(60, 240), index, rToOffice);
            Emit(breakStart, index, rCanteenIn);
            Emit(breakEnd, index, rCanteenOut);
            if (zone == zWorkshop)
                Emit(breakEnd + fRandom.Between(60, 240), index, rToShop);
        } else if (habit == 1) {
            Emit(breakStart, index, out);
            Emit(breakEnd, index, in);
        }
    }
    // Errands begin 45 minutes after arrival and end 30 minutes before leaving.
    Errands(index, arrive + 2700, morningEnd);
    Errands(index, afternoonStart + 600, leave - 1800);

    // Going home; now and then the exit is not registered.
    if (fRandom.PerMille(20))
        return;
    if (person.Car && zone == zOffice) {
        Emit(leave, index, rOfficeToPark);
        Emit(leave + fRandom.Between(60, 300), index, rParkOut);
    } else {
        Emit(leave, index, out);
        // Drivers from the other buildings walk back to the parking after leaving and drive out of
        // it.
        if (person.Car) {
            const int parked = leave + fRandom.Between(120, 400);
            Emit(parked, index, rParkIn);
            Emit(parked + fRandom.Between(30, 120), index, rParkOut);
        }
    }
}

void TPassGenerator::Errands(int index, int from, int to) {
    const TPerson& person = fPeople[index];
    const int zone = person.Zone;
    // The span is split in halves, and each half gets one draw; a span under 30 minutes gets none.
    // An errand starts in the first third of its half and returns 5-60 minutes later, capped at
    // the half's end.
    for (int n = 0; n < 2 && to - from >= 1800; ++n) {
        const int half = from + (to - from) / 2;
        const int slotEnd = n == 0 ? half : to;
        const int slotStart = n == 0 ? from : half;
        // With Mobility 100, an r of 0-99 is a trip to the other building and 100-219 a short exit
        // through the zone's readers. For office people, 220-319 is the archive door. An r of
        // 986-999 is a refused door. For store people, an r below Mobility falls into the exit
        // branch.
        const int r = fRandom.Below(1000);
        const int t = slotStart + fRandom.Between(0, (slotEnd - slotStart) / 3);
        const int back = std::min(slotEnd, t + fRandom.Between(300, 3600));
        if (zone != zStore && r < person.Mobility) {
            Emit(t, index, zone == zOffice ? rToShop : rToOffice);
            Emit(back, index, zone == zOffice ? rToOffice : rToShop);
        } else if (r < person.Mobility + 120) {
            const int out = zone == zWorkshop ? rShopOut : zone == zStore ? rStoreOut : rMainOut;
            const int in = zone == zWorkshop ? rShopIn : zone == zStore ? rStoreIn : rMainIn;
            Emit(t, index, out);
            Emit(t + fRandom.Between(300, 900), index, in);
        } else if (zone == zOffice && r < person.Mobility + 220) {
            Emit(t, index, rArchive);
        } else if (r > 985) {
            Emit(t, index, zone == zOffice ? rArchive : rToOffice, eDeniedNoRights);
        }
    }
}

} // namespace DemoData
