#pragma once

#include "exportflow.h"
#include "phisicaltable.h"
#include "report.h"
#include "table.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A report as its window shows it and its "Экспорт..." writes it: the calculation (which owns the
// table and the people), the grid's view of the table in the order "Сортировать" gives, the
// export dialog's column groups as they are first offered, and the heading lines of the export.
// What every report's entry point returns, so that the command line treats all kinds alike.
struct TReportOutput {
    std::unique_ptr<TReport> Report;
    std::unique_ptr<TTable> View;
    std::vector<TExportColumnGroup> ExportGroups;
    QStringList Heading;

    TPhisicalTable& Table() const { return Report->DataTable(); }
};

// What "Экспорт..." hands to ExportReport when the operator keeps the offered groups and the
// proposed comment (the file name without folder and extension, which becomes the page title):
// rows in the view's order, as the report's ExportRequest makes it.
TExportRequest ReportExportRequest(const TReportOutput& output, const QString& fileName, int fileType);

// Makes the view of the report's table; the report then sorts it.
std::unique_ptr<TTable> MakeReportView(TPhisicalTable& table);

// The output of a computed report whose class offers Sort(TTable&) ("Сортировать"),
// ExportGroups() and HeadingLines(): the view sorted, the groups and the heading taken.
template <typename Report> TReportOutput MakeReportOutput(std::unique_ptr<Report> report) {
    TReportOutput output;
    output.View = MakeReportView(report->DataTable());
    report->Sort(*output.View);
    output.ExportGroups = report->ExportGroups();
    output.Heading = report->HeadingLines();
    output.Report = std::move(report);
    return output;
}
