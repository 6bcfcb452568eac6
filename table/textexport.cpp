/*
 * Fills each exported text row from the report columns and drives a whole text export.
 * ExportToText rejects empty input, sets up an indexed exporter from the settings and saves.
 * Saving then calls DoNeedData once per row, and the exporter's time format and digits shape every
 * cell text.
 */
#include "textexport.h"

#include "exportdurations.h"
#include "exportfile.h"

#include <algorithm>

void TTEXTExporter::DoNeedData(bool& isLast) {
    // With no rows at all the file holds one empty line rather than reading past the columns.
    isLast = Row() + 1 >= fSource.RowCount();
    std::vector<QString>& row = RowData();
    if (Row() >= fSource.RowCount()) {
        std::fill(row.begin(), row.end(), QString());
        return;
    }
    // Cells are read at RealRow(Row()), not at the written position itself.
    const int real = fSource.RealRow(Row());
    const std::vector<TColumn*>& columns = fSource.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        row[i] = ExportCellText(*columns[i], real, fTimeFormat, fDigits);
}

void ExportToText(std::span<TColumn* const> cols, int rowCount, const TTable* indexGrid,
                  const QString& fileName, const TTextExportSettings& setup) {
    // Both checks run before the exporter exists, so an empty export never opens a file.
    if (cols.empty())
        throw EExportError(NoColumnsExportText());
    if (rowCount <= 0)
        throw EExportError(EmptyTextExportText());
    TTEXTIndexExporter exporter;
    exporter.SetDataToExport(cols, rowCount, indexGrid);
    setup.SetupText(exporter);
    exporter.SetTimeFormat(setup.TimeFormat, setup.Digits);
    exporter.SaveToFile(fileName);
}
