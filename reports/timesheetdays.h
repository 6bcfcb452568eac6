#pragma once

#include "peopleinfo.h"

#include <QString>

struct TTimesheetPeriod;

// What the timesheets make of a person's days: which days count as worked days, the totals of the
// two parts of the period, and the texts of a day.

// A day counts when it was scheduled (shedTime above 0) and, unless markWorkDays (the global
// option MarkWorkDays) is set, when at least the scheduled time was worked.
bool IsTimesheetWorkDay(int shedTime, int workedTime, bool markWorkDays);
// Sets Ok of every day: the days of the period by IsTimesheetWorkDay on RealTime, later days never.
void MarkTimesheetDays(TTimePeopleInfo& person, int dayCount, bool markWorkDays);

// HalfDays1/2 and MonthDays: the days marked Ok in the first and the second part of the period;
// HalfTime1/2 and MonthTime: the sums of the days' minutes (RealTime, or the time the report shows
// per day). A negative time stands for no time and adds nothing.
void FillTimesheetHalves(TTimePeopleInfo1& person, const TTimesheetPeriod& period,
                         int TDayTimeInfo::*minutes = &TDayTimeInfo::RealTime);

// A day's time as the timesheet shows it: 'hh:mm', empty for a negative time.
QString TimesheetTimeText(int minutes);
// The printed form's mark of a day: "1" for a day that counts, else nothing.
QString TimesheetDayMark(const TDayTimeInfo& day);
