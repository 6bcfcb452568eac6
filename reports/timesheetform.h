#pragma once

#include "peopleinfo.h"
#include "timesheetdays.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <span>
#include <vector>

struct TTimesheetPeriod;

// The printed timesheet form ("Табель...") as data: the texts that change from report to report,
// placed where the form prints them. The printing code draws the fixed captions around them.

// Positions of one line of a person's block: days 1–15 and "X", or days 16–31.
inline constexpr int kTimesheetLineDays = 16;
using TTimesheetFormLine = std::array<QString, kTimesheetLineDays>;

// One person's block, four lines high. Days sit under their calendar day number; the positions
// before the first and after the last day of the period stay empty.
struct TTimesheetFormPerson {
    QString FIO;
    QString TabNum;
    TTimesheetFormLine Marks1; // days 1–15, then "X"
    TTimesheetFormLine Times1; // days 1–15, then "X"
    TTimesheetFormLine Marks2; // days 16–31
    TTimesheetFormLine Times2; // days 16–31
    // Beside lines 1 to 4: days and hours of the first part, days and hours of the second.
    QString HalfDays1, HalfTime1, HalfDays2, HalfTime2;
    // The period column.
    QString MonthDays, MonthTime;
};

struct TTimesheetForm {
    // Replaces "за _________________________  20      г." under the title.
    QString PeriodCaption;
    // The last line of "Отработано за первую половину": "месяца" or "интервала".
    QString HalfCaption;
    // The period column's heading: "Месяц" or "Интервал".
    QString PeriodColumnCaption;
    // "Дата составления": day and month with two digits, the year with four.
    QString DateDay, DateMonth, DateYear;
    // One block per person, in loading order (ascending OW_ID) whatever the grid's order.
    std::vector<TTimesheetFormPerson> People;
};

// What the mark line shows for a day; the timesheet shows TimesheetDayMark.
using TTimesheetMarkOf = std::function<QString(const TDayTimeInfo&)>;

// The form's texts for the period, made on the date today, without people.
TTimesheetForm TimesheetFormHeader(const TTimesheetPeriod& period, QDate today);
// A person's block: the marks of markOf and the day times of the minutes field, with the
// person's part totals (filled before) beside them.
TTimesheetFormPerson TimesheetFormPerson(const TTimePeopleInfo1& person, const TTimesheetPeriod& period,
                                         const TTimesheetMarkOf& markOf = TimesheetDayMark,
                                         int TDayTimeInfo::*minutes = &TDayTimeInfo::RealTime);
// The whole form for the people in the order given.
TTimesheetForm TimesheetForm(const TTimesheetPeriod& period, QDate today,
                             std::span<const TTimePeopleInfo1* const> people,
                             const TTimesheetMarkOf& markOf = TimesheetDayMark,
                             int TDayTimeInfo::*minutes = &TDayTimeInfo::RealTime);
