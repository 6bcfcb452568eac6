#pragma once

#include "columns.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

// A report table: typed columns of equal length, owned by the table, cells in insertion order.
// Every column holds exactly RowCount cells and Columns(i).Index() == i.
class TCustomPhisicalTable {
public:
    TCustomPhisicalTable() = default;
    virtual ~TCustomPhisicalTable();
    TCustomPhisicalTable(const TCustomPhisicalTable&) = delete;
    TCustomPhisicalTable& operator=(const TCustomPhisicalTable&) = delete;

    // Appends the column, which gets RowCount null cells; returns it.
    virtual TColumn* AddColumn(std::unique_ptr<TColumn> newColumn);
    template <typename T> T* AddColumn(std::unique_ptr<T> newColumn) {
        return static_cast<T*>(AddColumn(std::unique_ptr<TColumn>(std::move(newColumn))));
    }
    // Frees the column; the following columns move down by one.
    virtual void DeleteColumn(int index);
    // One value per column, in column order. On failure no row is added.
    virtual void AddRow(std::span<const QVariant> values);
    void AddRow(std::initializer_list<QVariant> values) { AddRow(std::span(values.begin(), values.size())); }
    void AddRow(const QVariantList& values) { AddRow(std::span(values.constData(), values.size())); }
    virtual void DeleteRow(int index);
    // Removes every row; the columns stay.
    virtual void Clear();
    // First column whose Name equals name exactly, nullptr when none.
    virtual TColumn* ColumnByName(const QString& name) const;

    TColumn& Columns(int index) const {
        CheckColumn(index);
        return *fColumns[static_cast<std::size_t>(index)];
    }
    // Frees the column at index and puts newColumn there, with that index and the old column's
    // cell count.
    TColumn* SetColumns(int index, std::unique_ptr<TColumn> newColumn);
    int ColumnCount() const { return static_cast<int>(fColumns.size()); }
    // Growing appends text columns of null cells; shrinking frees the trailing columns.
    void SetColumnCount(int value);
    int RowCount() const { return fRowCount; }
    // Pads every column with null cells or deletes trailing rows.
    void SetRowCount(int value);

    // A free text, e.g. the report's title.
    QString Name;

private:
    void CheckColumn(int index) const;
    // Brings every column back to count cells after a failed change; errors here are dropped,
    // the first failure is the one reported.
    void RestoreRowCount(int count) noexcept;
    TColumn* Adopt(int index, std::unique_ptr<TColumn> column, int count);

    int fRowCount = 0;
    std::vector<std::unique_ptr<TColumn>> fColumns;
};

class TPhisicalTable : public TCustomPhisicalTable {};

// Fill columns with the table's columns in order (all, or the visible ones) and return how many.
// A table of nullptr gives none. On failure columns is emptied and the error passes on.
int GetAllColumns(const TCustomPhisicalTable* table, std::vector<TColumn*>& columns);
int GetVisibleColumns(const TCustomPhisicalTable* table, std::vector<TColumn*>& columns);
