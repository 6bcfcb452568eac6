#pragma once

#include "deviations.h"
#include "peopleinfo.h"

#include <QDate>
#include <QString>

#include <optional>

class TMultiIntervalList;

// What the two reports with deviations compute for a person beyond the daily values of the
// calculation: the minutes of every deviation code, the accounted time (worked time corrected by
// the deviations), its paid and unpaid parts, overtime and shortfall, and for the timesheet the
// days that count.

// "Рабочее время с учетом отклонений" and "Стандартный табель с учетом отклонений" differ in two
// rules: only the timesheet subtracts daSub deviations from the accounted time, and only it spreads
// the accounted time over the days (RealDevTime of each day).
enum TDevReportVariant { drvWorkTime, drvTimesheet };

// The deviation type whose payment OWNERSICKS limits.
inline constexpr int kSickLeaveDeviation = 1;

// Where paid sick leave ends for a person, in days of the report period: sick leave is paid on the
// days before LastSickDay0 in the year of the first day and, when the period reaches the next year
// (its first day is YearStart), on the days before LastSickDay1 there. A limit that does not apply
// lies after the period.
struct TSickPayLimits {
    int LastSickDay0 = 0;
    int LastSickDay1 = 0;
    int YearStart = 0;
};

// The day of 1 January of the year of the day after the period, when that year is not the first
// day's; else dayCount (the day after the period).
int SickYearStartDay(QDate startDate, int dayCount);
// The day of OS_SICKFINISH (whole days from the first day, negative before the period); dayCount
// when there is none.
int LastSickDay(QDate startDate, int dayCount, std::optional<QDate> sickFinish);

// The paid minutes of a paid sick leave [start, finish) in period minutes (start >= 0). Each year's
// part is paid up to its limit; a limit on or after the leave's last day pays that year's part
// whole. Never negative.
int PaidSickMinutes(int start, int finish, const TSickPayLimits& limits);

// The person's totals from base, the worked stretches that no deviation covers, and the person's
// deviations: TotDevs and the days' Devs by code, TotRealDevTime (the base, plus daAdd deviations,
// minus daSub deviations in the timesheet), TotPayableTime (the base plus paid daAdd deviations,
// sick leave within its limits), TotNonPayableTime, TotOverTime and TotNonOverTime against
// TotShedTime, which must be set before. The days' RealDevTime get the daAdd (and in the timesheet
// daSub) shares and, in the timesheet, the base. Adds to what the person holds.
void AddDeviationTotals(TTimePeopleInfo& person, const TMultiIntervalList& base,
                        const TDeviations& deviations, int dayCount, TDevReportVariant variant,
                        const TSickPayLimits& limits);

// The timesheet with deviations: TotDevsDays (per code the days with minutes of it) and Ok of
// every day: a day without deviation minutes that was scheduled and, unless markWorkDays, whose
// accounted time reaches the scheduled time. Days after the period never count.
void MarkDevTimesheetDays(TTimePeopleInfo1& person, int dayCount, bool markWorkDays);

// The printed form's mark of a day: "1" for a day that counts, else the day's first deviation
// code, else nothing.
QString DevTimesheetDayMark(const TDayTimeInfo& day);

// A deviation with its minutes as the reports show it: "Б: 08:00".
QString DeviationMinutesText(const QString& code, int minutes);
