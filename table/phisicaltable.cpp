/*
 * Keeps every column the same length as the table's row count. Adopt gives each incoming column
 * its cell count, owner and index. Row changes go to each column in turn; when one fails,
 * RestoreRowCount brings them all back to the old fRowCount before the error passes on, and
 * fRowCount changes only after every column succeeds. The free functions list the columns through
 * Columns(i).
 */
#include "phisicaltable.h"

#include "zentroperror.h"

#include <algorithm>
#include <stdexcept>

TCustomPhisicalTable::~TCustomPhisicalTable() = default;

void TCustomPhisicalTable::CheckColumn(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw ERangeError::InvalidIndex();
}

// Sizes and links the column before taking it, so a failing SetCount leaves the table as it was
// and the column is freed with the pointer. index is either ColumnCount (append) or an existing
// slot (replace).
TColumn* TCustomPhisicalTable::Adopt(int index, std::unique_ptr<TColumn> column, int count) {
    if (!column)
        throw std::invalid_argument("TCustomPhisicalTable: no column given");
    column->SetCount(count);
    column->fTable = this;
    column->fIndex = index;
    TColumn* result = column.get();
    if (index == ColumnCount())
        fColumns.push_back(std::move(column));
    else
        fColumns[static_cast<std::size_t>(index)] = std::move(column); // frees the old one
    return result;
}

TColumn* TCustomPhisicalTable::AddColumn(std::unique_ptr<TColumn> newColumn) {
    return Adopt(ColumnCount(), std::move(newColumn), fRowCount);
}

TColumn* TCustomPhisicalTable::SetColumns(int index, std::unique_ptr<TColumn> newColumn) {
    CheckColumn(index);
    // The new column takes the old one's cell count, which is read before Adopt frees the old
    // column.
    return Adopt(index, std::move(newColumn), Columns(index).Count());
}

void TCustomPhisicalTable::DeleteColumn(int index) {
    CheckColumn(index);
    fColumns.erase(fColumns.begin() + index);
    // Each later column's fIndex drops by one, so Columns(i).Index() == i still holds.
    for (int i = index; i < ColumnCount(); ++i)
        fColumns[static_cast<std::size_t>(i)]->fIndex = i;
}

void TCustomPhisicalTable::SetColumnCount(int value) {
    if (value < 0)
        RaiseArraySizeError();
    if (value < ColumnCount())
        fColumns.resize(static_cast<std::size_t>(value));
    // Growing goes through the virtual AddColumn, so each new column gets fRowCount cells.
    while (ColumnCount() < value)
        AddColumn(std::make_unique<TColumn>());
}

void TCustomPhisicalTable::AddRow(std::span<const QVariant> values) {
    if (values.size() != fColumns.size())
        throw EZentropError(
            QStringLiteral("Кол-во колонок в добавляемых данных не совпадает с ко-вом колонок в таблице"));
    // With three columns and the third failing, the first two already hold fRowCount + 1 cells;
    // RestoreRowCount cuts them back to fRowCount.
    try {
        for (std::size_t i = 0; i < values.size(); ++i)
            fColumns[i]->AddData(values[i]);
    } catch (...) {
        RestoreRowCount(fRowCount);
        throw;
    }
    ++fRowCount;
}

void TCustomPhisicalTable::DeleteRow(int index) {
    if (index < 0 || index >= fRowCount)
        throw ERangeError::InvalidIndex();
    for (const auto& column : fColumns)
        column->DeleteData(index);
    --fRowCount;
}

void TCustomPhisicalTable::Clear() {
    for (const auto& column : fColumns)
        column->ClearData();
    fRowCount = 0;
}

TColumn* TCustomPhisicalTable::ColumnByName(const QString& name) const {
    const auto found = std::find_if(fColumns.begin(), fColumns.end(),
                                    [&name](const auto& column) { return column->Name == name; });
    return found == fColumns.end() ? nullptr : found->get();
}

void TCustomPhisicalTable::SetRowCount(int value) {
    if (value < 0 || value > kMaxListSize)
        RaiseArraySizeError();
    try {
        // A failure can leave some columns at value; the catch puts them all back to fRowCount.
        for (const auto& column : fColumns)
            column->SetCount(value);
    } catch (...) {
        RestoreRowCount(fRowCount);
        throw;
    }
    fRowCount = value;
}

void TCustomPhisicalTable::RestoreRowCount(int count) noexcept {
    for (const auto& column : fColumns) {
        try {
            column->SetCount(count);
        } catch (...) {
        }
    }
}

namespace {

template <typename Wanted>
int CollectColumns(const TCustomPhisicalTable* table, std::vector<TColumn*>& columns, Wanted wanted) {
    // Emptied first, so a nullptr table also leaves an empty list.
    columns.clear();
    if (!table)
        return 0;
    try {
        for (int i = 0; i < table->ColumnCount(); ++i) {
            TColumn& column = table->Columns(i);
            if (wanted(column))
                columns.push_back(&column);
        }
    } catch (...) {
        columns.clear();
        throw;
    }
    return static_cast<int>(columns.size());
}

} // namespace

int GetAllColumns(const TCustomPhisicalTable* table, std::vector<TColumn*>& columns) {
    return CollectColumns(table, columns, [](const TColumn&) { return true; });
}

int GetVisibleColumns(const TCustomPhisicalTable* table, std::vector<TColumn*>& columns) {
    return CollectColumns(table, columns, [](const TColumn& column) { return column.Visible(); });
}
