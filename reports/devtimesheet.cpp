/*
 * Runs the timesheet variant of the deviation report: before the shared table is built, each
 * person's days are marked and their days and accounted time summed per half of the period. The
 * same period later drives the printed form, whose marks come from DevTimesheetDayMark and whose
 * time lines from RealDevTime.
 */
#include "devtimesheet.h"

#include "clock.h"
#include "reportsetup.h"
#include "timesheetdays.h"
#include "timesheetreport.h"

#include <vector>

TDevTimesheetReport::TDevTimesheetReport(TFbStatement& statement, TCalcOptions options, bool markWorkDays)
    : TDevReport(statement, drvTimesheet, std::move(options)), fMarkWorkDays(markWorkDays) {}

void TDevTimesheetReport::BuildTable() {
    // Set before the loop because FillTimesheetHalves needs it, and kept for Form, which reads it
    // afterwards.
    fTimesheetPeriod = TTimesheetPeriod(Period().StartDate, DayCount());
    for (int index = 0; index < PersonCount(); ++index) {
        TTimePeopleInfo1& person = PersonAt(index);
        MarkDevTimesheetDays(person, DayCount(), fMarkWorkDays);
        FillTimesheetHalves(person, fTimesheetPeriod, &TDayTimeInfo::RealDevTime);
    }
    TDevReport::BuildTable();
}

TTimesheetForm TDevTimesheetReport::Form(QDate today) const {
    std::vector<const TTimePeopleInfo1*> people;
    people.reserve(static_cast<std::size_t>(PersonCount()));
    for (int index = 0; index < PersonCount(); ++index)
        people.push_back(&Person(index));
    return TimesheetForm(fTimesheetPeriod, today, people, DevTimesheetDayMark, &TDayTimeInfo::RealDevTime);
}

TTimesheetForm TDevTimesheetReport::Form() const {
    return Form(TClock::Now().date());
}

void CheckDevTimesheetSetup(TReportRequest& request, QDate today) {
    // The setup dialog has the timesheet's controls and checks.
    CheckTimesheetSetup(request, today);
}

TReportOutput BuildDevTimesheetReport(TFbStatement& statement, const TReportRequest& request,
                                      TCalcOptions options) {
    const TReportDays days = ReportDaysOf(request.Params);
    // Checked before the report is made, so a period spanning two months raises with nothing
    // computed.
    CheckTimesheetMonth(days.First, days.Last);
    auto report = std::make_unique<TDevTimesheetReport>(statement, std::move(options));
    report->StartCreatingReport(request.Params);
    return MakeReportOutput(std::move(report));
}
