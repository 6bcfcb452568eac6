#pragma once

#include "devreport.h"
#include "globaloptions.h"
#include "timesheetform.h"
#include "timesheetperiod.h"

#include <QDate>

// The report "Стандартный табель с учетом отклонений": the table of "Рабочее время с учетом
// отклонений" for one month or a part of one, with the timesheet's rules: daSub deviations lower
// the accounted time, every day gets its accounted time (RealDevTime), the days without deviations
// that reach their schedule count, and days and hours are summed per half of the period
// (HalfDays1/2, HalfTime1/2, MonthDays, MonthTime). "Табель..." prints the timesheet form with the
// deviation codes in its mark lines and the accounted time in its time lines.
class TDevTimesheetReport : public TDevReport {
public:
    // MarkWorkDays: a scheduled day without deviations counts whatever was worked (the global
    // option).
    explicit TDevTimesheetReport(TFbStatement& statement, TCalcOptions options = TCalcOptions::Current(),
                                 bool markWorkDays = GlobalOptions().MarkWorkDays);

    const TTimesheetPeriod& TimesheetPeriod() const { return fTimesheetPeriod; }

    // "Табель...": the printed form, dated today (by the program's clock when not given); a day's
    // mark is "1" for a counted day, else its first deviation code.
    TTimesheetForm Form(QDate today) const;
    TTimesheetForm Form() const;
    bool PrintsForm() const override { return true; }
    TTimesheetForm PrintedForm() const override { return Form(); }

protected:
    void BuildTable() override;

private:
    const bool fMarkWorkDays;
    TTimesheetPeriod fTimesheetPeriod;
};

// The setup dialog's checks on OK, those of the timesheet: the period (a first day after today or
// more than 31 days refused, swapped days put in order), then both days in one month. Raises
// EReportSetupError.
void CheckDevTimesheetSetup(TReportRequest& request, QDate today);

// The report built for the request on the statement (its read transaction started): the period
// checked to lie in one month (EReportSetupError), computed with the program's option
// MarkWorkDays, tabled, and its view sorted with "Сортировать". The request's switches and visible
// columns are not the timesheet's: everything is shown.
TReportOutput BuildDevTimesheetReport(TFbStatement& statement, const TReportRequest& request,
                                      TCalcOptions options = TCalcOptions::Current());
