/*
 * Decides which of a person's days count as worked days, totals those days and their minutes over
 * the two parts of a timesheet period, and formats a day's time and mark. MarkTimesheetDays must
 * run before FillTimesheetHalves, because the part totals count days by the Ok flag it sets.
 */
#include "timesheetdays.h"

#include "timesheetperiod.h"
#include "timetext.h"

#include <algorithm>

bool IsTimesheetWorkDay(int shedTime, int workedTime, bool markWorkDays) {
    return shedTime > 0 && (markWorkDays || workedTime >= shedTime);
}

void MarkTimesheetDays(TTimePeopleInfo& person, int dayCount, bool markWorkDays) {
    // k follows the days in order, so every day at or past dayCount gets Ok false even when it was
    // scheduled and worked.
    int k = 0;
    for (TDayTimeInfo& day : person.Days())
        day.Ok = k++ < dayCount && IsTimesheetWorkDay(day.ShedTime, day.RealTime, markWorkDays);
}

void FillTimesheetHalves(TTimePeopleInfo1& person, const TTimesheetPeriod& period,
                         int TDayTimeInfo::*minutes) {
    const TMonthDayTimeInfos& days = person.Days();
    // A DayCount above kMaxReportDays sums only kMaxReportDays days and a negative one sums none;
    // FirstPartDays is held inside that range.
    const int dayCount = std::clamp(period.DayCount, 0, kMaxReportDays);
    const int firstPart = std::clamp(period.FirstPartDays, 0, dayCount);
    const auto sum = [&](int from, int to, int& counted, int& time) {
        counted = 0;
        time = 0;
        for (int k = from; k < to; ++k) {
            const TDayTimeInfo& day = days[static_cast<std::size_t>(k)];
            counted += day.Ok ? 1 : 0;
            // A negative time adds nothing: days of 480, -1 and 30 minutes sum to 510.
            time += std::max(day.*minutes, 0);
        }
    };
    sum(0, firstPart, person.HalfDays1, person.HalfTime1);
    sum(firstPart, dayCount, person.HalfDays2, person.HalfTime2);
    person.MonthDays = person.HalfDays1 + person.HalfDays2;
    person.MonthTime = person.HalfTime1 + person.HalfTime2;
}

QString TimesheetTimeText(int minutes) {
    return minutes < 0 ? QString() : MinutesToStr(minutes);
}

QString TimesheetDayMark(const TDayTimeInfo& day) {
    return day.Ok ? QStringLiteral("1") : QString();
}
