#pragma once

#include "reportoutput.h"
#include "reportrequest.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TFbStatement;

// The report kinds, one entry each: how the command line names it, how the program's tree and the
// setup dialog caption it, which setup it has, what its setup checks on OK and what builds it. The
// command line, the benchmark, the main window's tree and the report window all read this table.

enum TReportKindID { rkWorkTime, rkWorkTimeDev, rkTimesheet, rkTimesheetDev, rkLate, rkEarly, rkAbsent };

// What the setup dialog of a kind shows beyond the period, the people and the pass options.
enum TSetupVariant {
    svWorkTime, // page "Вид отчета": "Считать в отчете" and "Видимые колонки"
    svTimesheet, // nothing more; both dates in one month
    svLateness,  // the minutes field
    svAbsentees  // nothing more
};

struct TReportKind {
    TReportKindID ID;
    QString Name;        // on the command line: "work-time"
    const char* Caption; // the tree node and the setup's caption: "Рабочее время" (untranslated)
    QString SchemeFile;  // the setup's scheme file in the folder INI: "StdReport.ini"
    TSetupVariant Setup;
    bool Deviations; // offered only when the database keeps deviations
    // The dialog's checks before the people are chosen; swapped days are put in order.
    void (*CheckSetup)(TReportRequest& request, QDate today);
    TReportOutput (*Build)(TFbStatement& statement, const TReportRequest& request, TCalcOptions options);

    // Whether the setup has the late/early tolerance in minutes (LastTime, default 5).
    bool Tolerance() const { return Setup == svLateness; }
    // "Настройка отчета \"Рабочее время\"", translated.
    QString SetupCaption() const;
};

const std::vector<TReportKind>& ReportKinds();
const TReportKind& ReportKindOf(TReportKindID id);
// nullptr for a name that is not in the table.
const TReportKind* FindReportKind(const QString& name);
QStringList ReportKindNames();
