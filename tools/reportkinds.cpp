/*
 * Holds the table of report kinds that the command line can build, each pairing a name with a
 * setup check and a build function. It also looks kinds up by name and lists their names in table
 * order.
 */
#include "reportkinds.h"

#include "absentees.h"
#include "devreport.h"
#include "devtimesheet.h"
#include "earlydepartures.h"
#include "latearrivals.h"
#include "lateness.h"
#include "stdreport.h"
#include "timesheetreport.h"

namespace {

// The late and early reports judge as the global option LatingType says.
TReportOutput BuildLate(TFbStatement& statement, const TReportRequest& request, TCalcOptions options) {
    // Late arrivals and early departures read LatingType from the global options at build time,
    // not from the request.
    return BuildLateArrivalsReport(statement, request, GlobalOptions().LatingType, std::move(options));
}

TReportOutput BuildEarly(TFbStatement& statement, const TReportRequest& request, TCalcOptions options) {
    return BuildEarlyDeparturesReport(statement, request, GlobalOptions().LatingType, std::move(options));
}

TReportOutput BuildTimesheet(TFbStatement& statement, const TReportRequest& request, TCalcOptions options) {
    return BuildTimesheetReport(statement, request, std::move(options));
}

} // namespace

// The table is built once, on first use, and never changes afterwards. This keeps pointers
// returned by FindCliReportKind valid for the whole process. The late, early and absent kinds
// share one setup check.
const std::vector<TCliReportKind>& CliReportKinds() {
    static const std::vector<TCliReportKind> kinds = {
        {QStringLiteral("work-time"), CheckStdReportSetup, BuildStdReport},
        {QStringLiteral("work-time-dev"), CheckDevReportSetup, BuildDevReport, DevReportExportRequest},
        {QStringLiteral("timesheet"), CheckTimesheetSetup, BuildTimesheet},
        {QStringLiteral("timesheet-dev"), CheckDevTimesheetSetup, BuildDevTimesheetReport, DevReportExportRequest},
        {QStringLiteral("late"), CheckLatenessSetup, BuildLate, ReportExportRequest, true},
        {QStringLiteral("early"), CheckLatenessSetup, BuildEarly, ReportExportRequest, true},
        {QStringLiteral("absent"), CheckLatenessSetup, BuildAbsenteesReport},
    };
    return kinds;
}

// A linear search by exact name; an unknown name gives nullptr.
const TCliReportKind* FindCliReportKind(const QString& name) {
    for (const TCliReportKind& kind : CliReportKinds())
        if (kind.Name == name)
            return &kind;
    return nullptr;
}

// Names come in the table's order, starting with "work-time".
QStringList CliReportKindNames() {
    QStringList names;
    for (const TCliReportKind& kind : CliReportKinds())
        names << kind.Name;
    return names;
}
