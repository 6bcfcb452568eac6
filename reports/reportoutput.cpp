/*
 * Builds an output's export request through its report and view, and makes the unsorted view over
 * a report's table.
 */
#include "reportoutput.h"

TExportRequest ReportExportRequest(const TReportOutput& output, const QString& fileName, int fileType) {
    return output.Report->ExportRequest(*output.View, output.ExportGroups, fileName, fileType);
}

std::unique_ptr<TTable> MakeReportView(TPhisicalTable& table) {
    auto view = std::make_unique<TTable>();
    view->SetData(&table);
    return view;
}
