/*
 * Holds the steps of a report export that need no window: the save dialog's file types and
 * filters, the name and extension rules, the message texts, and ExportReport. ExportReport gathers
 * the checked groups' columns, checks the settings the chosen format needs and hands the columns
 * to the HTML, delimited-text or spreadsheet writer. A process-wide counter numbers the proposed
 * names and rises only after a writer returns without raising.
 */
#include "exportflow.h"

#include "exportfile.h"
#include "htmlexport.h"
#include "phisicaltable.h"
#include "textexport.h"
#include "translation.h"
#include "xlsxexport.h"

#include <QFileInfo>

#include <atomic>

namespace {

// Atomic, so exports running at once each add exactly one; ExportCounter and ProposedExportName
// read it.
std::atomic<int> gExportCounter = 0;

QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

} // namespace

const std::vector<TFileTypeInfo>& ExportFileTypes() {
    static const std::vector<TFileTypeInfo> types = {
        {Translated("Файлы HTML"), QStringLiteral("*.htm;*.html"), QStringLiteral(".htm")},
        {Translated("Текстовые файлы с разделителями"), QStringLiteral("*.txt"), QStringLiteral(".txt")},
        {Translated("Книга Excel"), QStringLiteral("*.xlsx"), QStringLiteral(".xlsx")},
    };
    return types;
}

QStringList ExportNameFilters(int high) {
    QStringList filters;
    const std::vector<TFileTypeInfo>& types = ExportFileTypes();
    // Stops at high or at the last type, whichever comes first: high 1 gives the HTML and text
    // filters, and any high past the list gives all three.
    for (int i = 0; i <= high && i < static_cast<int>(types.size()); ++i) {
        const TFileTypeInfo& type = types[static_cast<std::size_t>(i)];
        // Qt separates patterns with blanks, so the mask "*.htm;*.html" becomes "Файлы HTML (*.htm
        // *.html)".
        filters << QStringLiteral("%1 (%2)").arg(type.name, QString(type.exts).replace(u';', u' '));
    }
    return filters;
}

int ExportCounter() {
    return gExportCounter.load();
}

QString ProposedExportName() {
    return Translated("Отчет") + QString::number(ExportCounter());
}

QString WithExportExtension(const QString& fileName, int fileType) {
    if (fileType == eftXLSX)
        return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                   ? fileName
                   : fileName + QLatin1String(".xlsx");
    // The match is case-sensitive and ignores the file type: "a.HTM" becomes "a.HTM.htm", while
    // "a.txt" is kept even for an HTML export.
    if (fileName.endsWith(QLatin1String(".htm")) || fileName.endsWith(QLatin1String(".txt")))
        return fileName;
    return fileName + QLatin1String(".htm");
}

QString ExportCommentFor(const QString& fileName) {
    // completeBaseName drops the folder and only the last suffix: "C:/r/Q1.final.htm" gives
    // "Q1.final".
    return QFileInfo(fileName).completeBaseName();
}

QStringList ExportHeadingLines(const QString& periodLine, const QString& departments) {
    QStringList lines{periodLine};
    if (!departments.isEmpty())
        lines << Translated("Для подразделений: ") + departments + u'.';
    return lines;
}

QString ExportSuccessText() {
    return Translated("Отчет экспортирован успешно.");
}

QString OpenExportedFileQuestion(const QString& text) {
    return text + QLatin1String("\r\n\r\n") + Translated("Открыть экспортированный файл?");
}

QString OpenExportedFileErrorText(int code) {
    // Codes without their own text, 0 included, fall to the default.
    switch (code) {
    case 2:
        return Translated("Файл не найден.");
    case 3:
        return Translated("Путь не найден.");
    case 5:
        return Translated("Нет доступа к указанному файлу.");
    case 8:
        return Translated("Нет памяти, чтобы выполнить операцию.");
    case 11:
        return QStringLiteral("The .exe file is invalid (non-Win32® .exe or error in .exe image).");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return Translated("Ассоциация с указанным типом файлов неверна.");
    case 28:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral(
            "The DDE transaction could not be completed because other DDE transactions were "
            "being processed.");
    case 31:
        return Translated("Нет приложения, ассоциированного с данным типом файлов.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return Translated("Неизвестная ошибка");
    }
}

std::vector<TColumn*> CheckedExportColumns(std::span<const TExportColumnGroup> groups) {
    std::vector<TColumn*> columns;
    for (const TExportColumnGroup& group : groups)
        if (group.Checked)
            columns.insert(columns.end(), group.Columns.begin(), group.Columns.end());
    return columns;
}

void ExportReport(const TExportRequest& request) {
    // A request without a table exports no rows, though the columns still come from the checked
    // groups.
    const int rowCount = request.Table ? request.Table->RowCount() : 0;
    const std::vector<TColumn*> columns = CheckedExportColumns(request.Groups);
    switch (request.FileType) {
    case eftHTML:
        // The heading lines become the page's preface before the table, and no lines follow it.
        ExportToHTML(columns, rowCount, request.Order, request.FileName, request.Comment, {},
                     request.Heading);
        break;
    case eftText:
        // Only delimited text refuses an empty report; HTML still writes its header row.
        if (rowCount <= 0)
            throw EExportError(request.EmptyTextMessage.isEmpty() ? EmptyTextExportText()
                                                                  : request.EmptyTextMessage);
        // Checked before the writer is called, so a bad delimiter or digit count stops the export
        // before any file is opened.
        request.TextSettings.Check();
        ExportToText(columns, rowCount, request.Order, request.FileName, request.TextSettings);
        break;
    case eftXLSX:
        // The spreadsheet has no delimiters, so only the digit count for tfHours is checked.
        request.TextSettings.CheckTimeFormat();
        ExportToXLSX(columns, rowCount, request.Order, request.FileName,
                     {XLSXSheetName(request.Comment), request.Heading, request.TextSettings.TimeFormat,
                      request.TextSettings.Digits});
        break;
    default:
        throw EExportError(Translated("Неизвестный формат экспорта"));
    }
    // Reached only when the writer returned; any exception above skips it, so the next proposed
    // name keeps its number.
    ++gExportCounter;
}
