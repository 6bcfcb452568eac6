/*
 * Lists every report kind in one static table and looks kinds up by enumeration value or
 * command-line name. Each entry pairs a kind's setup check with its builder. The late and early
 * builders are wrapped so that the global LatingType option is read when the report is built, not
 * when the table is made.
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
#include "translation.h"

namespace {

// The late and early reports judge as the global option LatingType says.
TReportOutput BuildLate(TFbStatement& statement, const TReportRequest& request, TCalcOptions options) {
    return BuildLateArrivalsReport(statement, request, GlobalOptions().LatingType, std::move(options));
}

TReportOutput BuildEarly(TFbStatement& statement, const TReportRequest& request, TCalcOptions options) {
    return BuildEarlyDeparturesReport(statement, request, GlobalOptions().LatingType, std::move(options));
}

TReportOutput BuildTimesheet(TFbStatement& statement, const TReportRequest& request, TCalcOptions options) {
    return BuildTimesheetReport(statement, request, std::move(options));
}

} // namespace

QString TReportKind::SetupCaption() const {
    // Caption is kept as untranslated UTF-8, so the whole caption is composed first and then
    // translated as one text.
    return TranslateText(QStringLiteral("Настройка отчета \"%1\"").arg(QString::fromUtf8(Caption)));
}

const std::vector<TReportKind>& ReportKinds() {
    // In the order of the enumeration.
    static const std::vector<TReportKind> kinds = {
        {rkWorkTime, QStringLiteral("work-time"), "Рабочее время", QStringLiteral("StdReport.ini"),
         svWorkTime, false, CheckStdReportSetup, BuildStdReport},
        {rkWorkTimeDev, QStringLiteral("work-time-dev"), "Рабочее время с учетом отклонений",
         QStringLiteral("StdDevReport.ini"), svWorkTime, true, CheckDevReportSetup, BuildDevReport},
        {rkTimesheet, QStringLiteral("timesheet"), "Стандартный табель", QStringLiteral("TableReport.ini"),
         svTimesheet, false, CheckTimesheetSetup, BuildTimesheet},
        {rkTimesheetDev, QStringLiteral("timesheet-dev"), "Стандартный табель с учетом отклонений",
         QStringLiteral("TableDevReport.ini"), svTimesheet, true, CheckDevTimesheetSetup,
         BuildDevTimesheetReport},
        {rkLate, QStringLiteral("late"), "Опоздавшие", QStringLiteral("LastReport.ini"), svLateness, false,
         CheckLatenessSetup, BuildLate},
        {rkEarly, QStringLiteral("early"), "Ушедшие раньше", QStringLiteral("Last2Report.ini"), svLateness,
         false, CheckLatenessSetup, BuildEarly},
        {rkAbsent, QStringLiteral("absent"), "Неявившиеся", QStringLiteral("NoPresent.ini"), svAbsentees,
         false, CheckLatenessSetup, BuildAbsenteesReport},
    };
    return kinds;
}

const TReportKind& ReportKindOf(TReportKindID id) {
    // Indexes the table by the enumeration's numeric value, so an entry moved out of enumeration
    // order would hand back the wrong kind.
    return ReportKinds()[static_cast<std::size_t>(id)];
}

const TReportKind* FindReportKind(const QString& name) {
    // A linear, case-sensitive match against Name: "Late" finds nothing and gives nullptr.
    for (const TReportKind& kind : ReportKinds())
        if (kind.Name == name)
            return &kind;
    return nullptr;
}

QStringList ReportKindNames() {
    // Names come in table order, which is also the enumeration's order.
    QStringList names;
    for (const TReportKind& kind : ReportKinds())
        names << kind.Name;
    return names;
}
