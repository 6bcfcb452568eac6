#include "reportoutput.h"

TExportRequest ReportExportRequest(const TReportOutput& output, const QString& fileName, int fileType) {
    TExportRequest request;
    request.Table = &output.Table();
    request.Order = output.View.get();
    request.Groups = output.ExportGroups;
    request.Comment = ExportCommentFor(fileName);
    request.FileName = fileName;
    request.FileType = fileType;
    request.Heading = output.Heading;
    return request;
}

std::unique_ptr<TTable> MakeReportView(TPhisicalTable& table) {
    auto view = std::make_unique<TTable>();
    view->SetData(&table);
    return view;
}
