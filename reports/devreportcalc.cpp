/*
 * Computes the per-person totals of the deviation reports and the timesheet's day marks.
 * SickYearStartDay and LastSickDay turn dates into period day numbers of the kind TSickPayLimits
 * holds, and PaidSickMinutes applies those limits when AddDeviationTotals meets a paid sick leave.
 * AddDeviationTotals adds the uncovered base time and each deviation to the person's totals and,
 * in the timesheet, to the days' RealDevTime. MarkDevTimesheetDays reads the days' deviations and
 * RealDevTime to set each day's Ok, which DevTimesheetDayMark turns into the printed mark.
 */
#include "devreportcalc.h"

#include "intervallist.h"
#include "timesheetdays.h"
#include "timetext.h"

#include <algorithm>

// Example: a period starting 12 days before 1 January with dayCount 31 crosses the year, so the
// result is 12; a period inside one year returns dayCount, which lies after the period.
int SickYearStartDay(QDate startDate, int dayCount) {
    const QDate after = startDate.addDays(dayCount);
    if (after.year() == startDate.year())
        return dayCount;
    return static_cast<int>(startDate.daysTo(QDate(after.year(), 1, 1)));
}

int LastSickDay(QDate startDate, int dayCount, std::optional<QDate> sickFinish) {
    if (!sickFinish || !sickFinish->isValid())
        return dayCount;
    // Counted from startDate with no clamping: a finish before the period gives a negative day,
    // one after it a day past dayCount.
    return static_cast<int>(startDate.daysTo(*sickFinish));
}

int PaidSickMinutes(int start, int finish, const TSickPayLimits& limits) {
    if (finish <= start)
        return 0;
    // finish is exclusive, so a leave ending exactly at a midnight has that next day as lastDay.
    // Example: start at day 2, finish at day 10, limit 5: three days of minutes are paid; with a
    // limit of 10 or more the eight days are paid whole.
    const int lastDay = finish / kMinutesPerDay;
    // The part of a year [from, to) paid up to the limit day; whole when the limit lies on or after
    // the leave's last day, so that a leave ending on its limit day keeps that day's part.
    const auto paid = [lastDay](int from, int to, int limitDay) {
        if (to <= from)
            return 0;
        if (limitDay >= lastDay)
            return to - from;
        return std::max(0, std::min(limitDay * kMinutesPerDay, to) - from);
    };
    const int yearStart = limits.YearStart * kMinutesPerDay;
    // When YearStart equals dayCount, any leave clipped to the period ends at or before yearStart
    // and lands here, so only the first year's limit applies.
    if (finish <= yearStart || lastDay < limits.YearStart)
        return paid(start, finish, limits.LastSickDay0);
    // The first year's limit says nothing about the next year's part, and the other way round.
    const int firstYearEnd = std::clamp(yearStart, start, finish);
    return paid(start, firstYearEnd, limits.LastSickDay0) + paid(firstYearEnd, finish, limits.LastSickDay1);
}

void AddDeviationTotals(TTimePeopleInfo& person, const TMultiIntervalList& base,
                        const TDeviations& deviations, int dayCount, TDevReportVariant variant,
                        const TSickPayLimits& limits) {
    const bool timesheet = variant == drvTimesheet;
    const int periodEnd = dayCount * kMinutesPerDay;
    TMonthDayTimeInfos& days = person.Days();
    // Adds minutes × sign to the accounted time of the days [start, finish) lies on.
    const auto spread = [&](int start, int finish, int sign) {
        SpreadOverDays(start, finish, dayCount, [&](int day, int minutes) {
            days[static_cast<std::size_t>(day)].RealDevTime += sign * minutes;
        });
    };

    int baseMinutes = 0;
    for (const TPracticMinuteInterval& piece : base.Items()) {
        baseMinutes += piece.Finish - piece.Start;
        if (timesheet)
            spread(piece.Start, piece.Finish, 1);
    }
    person.TotRealDevTime += baseMinutes;
    person.TotPayableTime += baseMinutes;

    AddDeviationMinutes(person, deviations, dayCount);
    for (const TDeviation& d : deviations) {
        if (d.Start == d.Finish)
            continue;
        const int start = std::max(d.Start, 0);
        const int finish = std::min(d.Finish, periodEnd);
        const int sign = d.Action == daAdd ? 1 : (d.Action == daSub && timesheet ? -1 : 0);
        if (sign != 0) {
            person.TotRealDevTime += sign * (finish - start);
            spread(start, finish, sign);
        }
        // Payment is looked at for daAdd only, so a paid daSub changes no payable total; a paid
        // deviation other than sick leave pays its whole clipped length.
        if (d.Action == daAdd && d.Payment)
            person.TotPayableTime +=
                d.DEVID == kSickLeaveDeviation ? PaidSickMinutes(start, finish, limits) : finish - start;
    }
    // These three are assigned from the accumulated totals, not added. Example: real 500 and
    // scheduled 480 give overtime 20 and shortfall 0.
    person.TotNonPayableTime = person.TotRealDevTime - person.TotPayableTime;
    person.TotOverTime = std::max(person.TotRealDevTime - person.TotShedTime, 0);
    person.TotNonOverTime = std::max(person.TotShedTime - person.TotRealDevTime, 0);
}

void MarkDevTimesheetDays(TTimePeopleInfo1& person, int dayCount, bool markWorkDays) {
    // Cleared first, so marking again does not double the counts.
    person.TotDevsDays().Clear();
    int k = 0;
    for (TDayTimeInfo& day : person.Days()) {
        // Days() may hold more days than the period; those from dayCount on neither add to
        // TotDevsDays nor get Ok.
        const bool inPeriod = k++ < dayCount;
        const TDeviationsList& devs = day.Devs();
        if (inPeriod)
            for (int code = 0; code < devs.Count(); ++code)
                person.TotDevsDays().Add(devs.GetName(code), 1);
        day.Ok =
            inPeriod && devs.Count() == 0 && IsTimesheetWorkDay(day.ShedTime, day.RealDevTime, markWorkDays);
    }
}

QString DevTimesheetDayMark(const TDayTimeInfo& day) {
    if (day.Ok)
        return QStringLiteral("1");
    return day.Devs().Count() > 0 ? day.Devs().GetName(0) : QString();
}

QString DeviationMinutesText(const QString& code, int minutes) {
    return code + QLatin1String(": ") + MinutesToStr(minutes);
}
