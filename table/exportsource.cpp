/*
 * Fills and reads an export's source. SetTable, SetData and SetView each replace the columns and
 * the row count, and SetView also sets the row order. RealRow then maps each written row to a
 * physical row through that order.
 */
#include "exportsource.h"

#include "table.h"
#include "translation.h"

void TExportSource::SetTable(const TCustomPhisicalTable* table, bool visibleOnly) {
    if (visibleOnly)
        GetVisibleColumns(table, fColumns);
    else
        GetAllColumns(table, fColumns);
    fRowCount = table ? table->RowCount() : 0;
}

void TExportSource::SetData(std::span<TColumn* const> columns, int rowCount) {
    fColumns.assign(columns.begin(), columns.end());
    // No columns means no rows, whatever count was passed.
    fRowCount = columns.empty() ? 0 : rowCount;
}

void TExportSource::SetView(const TTable* view, bool visibleOnly) {
    SetTable(view ? view->Data() : nullptr, visibleOnly);
    fOrder = view;
}

TColumn* TExportSource::GetColumn(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw ERangeError(TranslateText(QStringLiteral("Неверный индекс массива")));
    return fColumns[static_cast<std::size_t>(index)];
}

int TExportSource::RealRow(int index) const {
    // Without an order, export row r is physical row r.
    return fOrder ? fOrder->IndexedToReal(index) : index;
}
