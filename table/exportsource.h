#pragma once

#include "phisicaltable.h"

#include <span>
#include <vector>

class TTable;

// What an export reads: report columns in the order they are written, a row count and, when the
// rows follow a grid, the grid's view of the table. Nothing here is owned.
class TExportSource {
public:
    // The table's visible (or all) columns and its row count; no table: no columns, no rows.
    void SetTable(const TCustomPhisicalTable* table, bool visibleOnly);
    // These columns in this order; no columns: no rows either.
    void SetData(std::span<TColumn* const> columns, int rowCount);
    // Rows in the view's order (the physical row the view shows at each position); without a view
    // rows go in the table's own order.
    void SetOrder(const TTable* order) { fOrder = order; }
    // The view's table, as SetTable takes it; no view: no columns, no rows.
    void SetView(const TTable* view, bool visibleOnly);

    int RowCount() const { return fRowCount; }
    int ColumnCount() const { return static_cast<int>(fColumns.size()); }
    const TTable* Order() const { return fOrder; }
    // Raises ERangeError "Неверный индекс массива" outside the columns.
    TColumn* GetColumn(int index) const;
    const std::vector<TColumn*>& Columns() const { return fColumns; }
    // The physical row written as export row index.
    int RealRow(int index) const;

private:
    std::vector<TColumn*> fColumns;
    int fRowCount = 0;
    const TTable* fOrder = nullptr;
};

// A writer of report columns (Writer is the HTML grid or the delimited-text writer): the columns and
// rows to export, in the table's own order.
template <typename Writer> class TColumnsExporter : public Writer {
public:
    // The table's visible (or all) columns and all its rows.
    void SetTableToExport(const TCustomPhisicalTable* table, bool visibleOnly) {
        fSource.SetTable(table, visibleOnly);
        fSource.SetOrder(nullptr);
        ResizeRow();
    }
    // These columns, in this order, and rowCount rows.
    void SetDataToExport(std::span<TColumn* const> cols, int rowCount) {
        fSource.SetData(cols, rowCount);
        fSource.SetOrder(nullptr);
        ResizeRow();
    }

    int ExportRowCount() const { return fSource.RowCount(); }
    int ExportColumnCount() const { return fSource.ColumnCount(); }
    // Raises ERangeError "Неверный индекс массива" outside the exported columns.
    TColumn* GetColumn(int index) const { return fSource.GetColumn(index); }

protected:
    // The writer's row gets one text per exported column.
    void ResizeRow() {
        if constexpr (requires(Writer & writer) { writer.SetColCount(0); })
            this->SetColCount(fSource.ColumnCount());
        else
            this->SetColumnCount(fSource.ColumnCount());
    }

    TExportSource fSource;
};

// The same with rows in the order a grid shows them: export row r is the physical row that the
// grid's view shows at position r.
template <typename Exporter> class TIndexedExporter : public Exporter {
public:
    // Without a view the rows keep the table's own order.
    void SetDataToExport(std::span<TColumn* const> cols, int rowCount, const TTable* index) {
        Exporter::SetDataToExport(cols, rowCount);
        this->fSource.SetOrder(index);
    }
    // The view's visible (or all) physical columns; no view: no columns.
    void SetTableToExport(const TTable* table, bool visibleOnly) {
        this->fSource.SetView(table, visibleOnly);
        this->ResizeRow();
    }
    const TTable* ExportIndexTable() const { return this->fSource.Order(); }
};
