#pragma once

#include "exportsettings.h"

#include <QString>
#include <QStringList>

#include <span>

class TColumn;
class TTable;

// What a spreadsheet export writes beside the columns and the rows.
struct TXLSXOptions {
    // The sheet's name, as XLSXSheetName makes it.
    QString SheetName;
    // Lines above the table, one row each, such as the report's period and departments.
    QStringList Heading;
    // How durations are written (ExportCellText's rule picks them out).
    TTimeFormat TimeFormat = tfHM;
    int Digits = 4;
};

// Writes the columns' rowCount rows as an Excel workbook (.xlsx) of one sheet: the heading lines and
// an empty row, the header row of the column captions, kept in view while scrolling, then one row
// per report row in the order of indexGrid (nullptr: the table's own order).
//
// Cells hold values, so that a spreadsheet computes with them: integer and double columns as
// numbers; date-time columns as dates, date-times or times of the day; durations of text columns as
// durations ([h]:mm, [h]:mm:ss) or, with the time formats of hours and minutes, as numbers of hours
// or minutes — a sum over a column gives the total. Other texts stay texts. Column widths fit their
// longest text.
//
// The file is written whole or not at all. Raises EExportError for no columns, for a report larger
// than a sheet, and for a file that cannot be written (leaving the folder as it was).
void ExportToXLSX(std::span<TColumn* const> cols, int rowCount, const TTable* indexGrid,
                  const QString& fileName, const TXLSXOptions& options);

// The name as a sheet can carry it: each of []:*?/\ and each control character becomes '_', no
// apostrophe or blank at either end, at most 31 characters; "Отчет" when nothing is left (or for
// "History", a name Excel keeps for itself).
QString XLSXSheetName(const QString& name);
