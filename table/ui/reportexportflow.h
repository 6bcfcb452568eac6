#pragma once

#include "exportflow.h"

#include <functional>

class QWidget;
class TChINIFile;

// The "Экспорт..." of every report window. The caller fills request.Table, Order, Groups (as first
// offered), Heading and EmptyTextMessage; the flow asks for the file and its type, lets the user
// choose the groups (and, for delimited text and the spreadsheet, the "Формат" page kept in
// FORMAT_TEXT_EXPORT of settings: the delimiters and the time format, or the time format alone),
// writes the file with ExportReport under the wait cursor and offers to open it.
// Cancelling any question ends the flow with nothing written. The errors of writing (an empty
// report as delimited text among them) pass on to the caller; the export counter then stays.
//
// A report whose rows depend on the chosen groups (detail lines only with the day data) passes
// remake: it gets the request as chosen (groups, file, type, comment, text settings) and returns
// the request to write.
using TExportRequestRemake = std::function<TExportRequest(const TExportRequest& chosen)>;
void RunReportExport(QWidget* owner, TExportRequest request, TChINIFile& settings,
                     const TExportRequestRemake& remake = {});
