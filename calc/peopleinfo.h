#pragma once

#include "deviations.h"
#include "reportperiod.h"

#include <QString>

#include <array>

class TWorkGroup;

// Who a person of a report is.
class TPeopleInfo {
public:
    TPeopleInfo() = default;
    virtual ~TPeopleInfo() = default;
    TPeopleInfo(const TPeopleInfo&) = delete;
    TPeopleInfo& operator=(const TPeopleInfo&) = delete;

    int ID = -1;      // OW_ID
    QString FIO;      // surname and initials
    QString TabNum;   // the personnel-number column, trailing blanks removed
    QString WorkSite; // department texts as the reports print them
    QString WorkSubSite;
    int WorkSiteID = -1;   // OW_WS_ID
    int SDVID = -1;        // OW_SDV_ID
    int WorkDegreeID = -1; // job degree: not filled by the calculation
    QString WorkDegreeName;
    // The schedule the person is computed against; owned by the report.
    const TWorkGroup* WorkGroup = nullptr;
};

// One day of one person, in minutes.
struct TDayTimeInfo {
    TDeviationsList& Devs() { return fDevs; }
    const TDeviationsList& Devs() const { return fDevs; }

    int ShedTime = 0;    // the work intervals that start on this day
    int RealTime = 0;    // presence inside work intervals, counted on the day each worked stretch starts
    int FullTime = 0;    // presence during this day; midnight splits a stay
    int RealDevTime = 0; // accounted time of the deviation reports
    int FirstEnter = -1; // minute of the day of the first registered entry that begins a stay; -1 none
    int LastExit = -1;   // minute of the day (up to 1440) of the last registered exit; -1 none
    bool Ok = false;     // marked by the timesheet reports

private:
    TDeviationsList fDevs; // deviation minutes of the day by code
};

using TMonthDayTimeInfos = std::array<TDayTimeInfo, kMaxReportDays>;

// A person with the results of every day of the period (day 0 = the first day).
class TTimePeopleInfo : public TPeopleInfo {
public:
    TMonthDayTimeInfos& Days() { return fDays; }
    const TMonthDayTimeInfos& Days() const { return fDays; }
    // Raises "Недопустимый индекс массива (index)" outside 0..30.
    TDayTimeInfo& GetDayTimeInfo(int index);
    const TDayTimeInfo& GetDayTimeInfo(int index) const;
    TDeviationsList& TotDevs() { return fTotDevs; }
    const TDeviationsList& TotDevs() const { return fTotDevs; }

    int SortIndex = -1;
    // The last paid sick-leave days of the deviation reports.
    int LastSickDay0 = -1;
    int LastSickDay1 = -1;
    // Totals of the deviation reports in minutes: scheduled, accounted (worked time corrected by
    // the deviations), its payable and non-payable parts, and the accounted time above and below
    // the scheduled time.
    int TotShedTime = 0, TotRealDevTime = 0;
    int TotPayableTime = 0, TotNonPayableTime = 0;
    int TotOverTime = 0, TotNonOverTime = 0;
    // Report totals as shown.
    QString TotSredTime;
    QString TotAllTime;
    QString TotSredTime1;
    QString TotAllTime1;

private:
    TDeviationsList fTotDevs;
    TMonthDayTimeInfos fDays;
};

// The person of the timesheet and deviation reports.
class TTimePeopleInfo1 : public TTimePeopleInfo {
public:
    TDeviationsList& TotDevsDays() { return fTotDevsDays; }
    const TDeviationsList& TotDevsDays() const { return fTotDevsDays; }

    // Days and minutes of the two halves of the month and of the whole month.
    int HalfDays1 = 0, HalfDays2 = 0, MonthDays = 0;
    int HalfTime1 = 0, HalfTime2 = 0, MonthTime = 0;

private:
    TDeviationsList fTotDevsDays;
};
