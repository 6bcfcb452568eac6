#pragma once

#include "exportsettings.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class TColumn;
class TCustomPhisicalTable;
class TTable;

// The rules of a report's "Экспорт..." that do not depend on a window, and ExportReport, the one
// routine that writes the file for the export dialog and for the command line alike.

// File types by their position in the save dialog's list, counted from 1.
enum TExportFileType { eftHTML = 1, eftText = 2, eftXLSX = 3 };

struct TFileTypeInfo {
    QString name;   // the description shown
    QString exts;   // the mask, patterns separated by ';'
    QString defext; // with its dot
};

// The program's export file types: HTML, delimited text, then the spreadsheet.
const std::vector<TFileTypeInfo>& ExportFileTypes();
// The last index (from 0) of ExportFileTypes that the save dialog offers: all three types.
inline constexpr int kExportFileTypesHigh = 2;
// The save dialog's filters in Qt's form, "Файлы HTML (*.htm *.html)", types 0..high.
QStringList ExportNameFilters(int high = kExportFileTypesHigh);

// Exports made by this process; the next proposed name carries the number.
int ExportCounter();
// "Отчет" + the export counter: "Отчет0", "Отчет1", …
QString ProposedExportName();
// The name with ".htm" appended unless it ends in ".htm" or ".txt" (letter case counts): the file
// type, not the extension, decides the format. A spreadsheet (eftXLSX) gets ".xlsx" unless it ends
// in ".xlsx" in any letter case, since no program opens a workbook by another extension.
QString WithExportExtension(const QString& fileName, int fileType = eftHTML);
// The export dialog's first comment: the file name without folder and extension.
QString ExportCommentFor(const QString& fileName);
// The report's period line, then "Для подразделений: " + departments + "." when there are any.
QStringList ExportHeadingLines(const QString& periodLine, const QString& departments);

// "Отчет экспортирован успешно.", shown after a successful export.
QString ExportSuccessText();
// The question that offers to open the exported file, after the success text.
QString OpenExportedFileQuestion(const QString& text);
// Why the exported file could not be opened, by the system's error code (2 file not found, 3 path
// not found, 5 access denied, 31 no associated program, …); "Неизвестная ошибка" for others.
QString OpenExportedFileErrorText(int code);

// One entry of the export dialog's check list: a caption and the report columns it stands for.
struct TExportColumnGroup {
    QString Caption;
    std::vector<TColumn*> Columns;
    bool Checked = true;
};

// The columns of the checked groups, in list order.
std::vector<TColumn*> CheckedExportColumns(std::span<const TExportColumnGroup> groups);

struct TExportRequest {
    // The report's table: its row count is exported.
    const TCustomPhisicalTable* Table = nullptr;
    // The grid's view of the table: rows in the order it shows; nullptr: the table's own order.
    const TTable* Order = nullptr;
    std::vector<TExportColumnGroup> Groups;
    // The HTML page's title and the spreadsheet's sheet name; delimited text has no place for it.
    QString Comment;
    QString FileName;
    int FileType = eftHTML;
    // The report's heading lines (ExportHeadingLines), written before the HTML table and the
    // spreadsheet's header row.
    QStringList Heading;
    // The delimiters of delimited text, and the time format of delimited text and the spreadsheet.
    TTextExportSettings TextSettings;
    // What refuses an empty report as delimited text, when a report words it its own way.
    QString EmptyTextMessage;
};

// Writes the checked groups' columns of the report to the file in the chosen format and counts the
// export. Raises EExportError (nothing to export, an unknown file type, a file that cannot be
// written: no file is left behind) or the text settings' error (the delimiters for delimited text,
// the digits of the time format for delimited text and the spreadsheet); the counter then stays.
void ExportReport(const TExportRequest& request);
