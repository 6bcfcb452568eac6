#pragma once

#include "reportcalculation.h"
#include "reportoutput.h"
#include "reportrequest.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TFbStatement;

// The report kinds of zentrop-cli report, one entry each: what its setup dialog checks on OK and
// what builds it.
struct TCliReportKind {
    QString Name; // on the command line: "work-time"
    // The dialog's checks before the people are chosen; swapped days are put in order.
    void (*CheckSetup)(TReportRequest& request, QDate today);
    TReportOutput (*Build)(TFbStatement& statement, const TReportRequest& request, TCalcOptions options);
    // What "Экспорт..." of this report hands to the writer (the deviation reports export the lines
    // differently and have a message of their own for an empty text export).
    TExportRequest (*ExportRequest)(const TReportOutput& output, const QString& fileName, int fileType) =
        ReportExportRequest;
    // Whether the setup has the late/early tolerance in minutes (--tolerance, default 5).
    bool Tolerance = false;
};

const std::vector<TCliReportKind>& CliReportKinds();
// nullptr for a name that is not in the table.
const TCliReportKind* FindCliReportKind(const QString& name);
QStringList CliReportKindNames();
