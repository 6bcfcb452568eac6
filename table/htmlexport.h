#pragma once

#include "exportsource.h"
#include "htmlexportgrid.h"

#include <QString>
#include <QStringList>

#include <span>

class TTable;

// An HTML page of report columns: a header row of the column captions, then one row per report
// row with the columns' texts.
class THTMLTableExporter : public TColumnsExporter<THTMLGrid> {
protected:
    // Row 0 is the header row, row r the report row r - 1.
    void DoNeedData(bool& isLast) override;
};

// The page with rows in the order a grid shows them.
class THTMLIndexedTableExporter : public TIndexedExporter<THTMLTableExporter> {};

// Writes the columns' rowCount rows as an HTML page (no column wraps its text) with preface lines
// before the table and ps lines after it, rows in the order of indexGrid (nullptr: the table's own
// order). Raises EExportError for no columns, and for a file that cannot be written (leaving no
// file behind).
void ExportToHTML(std::span<TColumn* const> cols, int rowCount, const TTable* indexGrid,
                  const QString& fileName, const QString& title, const QStringList& ps,
                  const QStringList& preface);
