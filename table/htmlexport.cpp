/*
 * Feeds report columns to THTMLGrid row by row. The grid's Render calls DoNeedData for each row,
 * which fills the row texts from the exporter's source. ExportToHTML sets up the grid and saves
 * it.
 */
#include "htmlexport.h"

#include "exportfile.h"

void THTMLTableExporter::DoNeedData(bool& isLast) {
    const int row = RowNumber();
    // The header is row 0. With 2 report rows, rows 1 and 2 hold data and row 2 is flagged last;
    // with no rows, only the header is written.
    isLast = row >= fSource.RowCount();
    std::vector<QString>& texts = RowData();
    const std::vector<TColumn*>& columns = fSource.Columns();
    if (row == 0) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            texts[i] = columns[i]->Name;
        return;
    }
    const int real = fSource.RealRow(row - 1);
    for (std::size_t i = 0; i < columns.size(); ++i)
        texts[i] = columns[i]->GetString(real);
}

void ExportToHTML(std::span<TColumn* const> cols, int rowCount, const TTable* indexGrid,
                  const QString& fileName, const QString& title, const QStringList& ps,
                  const QStringList& preface) {
    // Refused before any file is opened.
    if (cols.empty())
        throw EExportError(NoColumnsExportText());
    THTMLIndexedTableExporter exporter;
    exporter.SetDataToExport(cols, rowCount, indexGrid);
    exporter.SetTitle(title);
    exporter.SetPreface(preface);
    exporter.SetPS(ps);
    for (int i = 0; i < exporter.ColCount(); ++i)
        exporter.GetColProps(i)->ColProps.Nowrap = true;
    exporter.SaveToFile(fileName);
}
