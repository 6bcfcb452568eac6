#pragma once

#include "phisicaltable.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// Negative, zero or positive as physical row phisicalindex1 sorts before, with or after
// phisicalindex2.
using TCustomSortCallBack = std::function<int(int phisicalindex1, int phisicalindex2)>;

// A view column: one visible physical column seen through the view's row order. Rows are view
// rows; every accessor maps them to physical rows and reaches the physical cell without copying.
class TIndexColumn {
public:
    TIndexColumn(TColumn* data, TIntegerList* indexList, int index)
        : fData(data), fIndexList(indexList), fIndex(index) {}

    TColumn& Column() const { return *fData; }
    TColumnType ColType() const { return fData->ColType(); }
    const QString& Name() const { return fData->Name; }
    // Position among the view's columns.
    int Index() const { return fIndex; }
    // Position of the physical column in its table.
    int PhisIndex() const { return fData->Index(); }

    QVariant GetData(int index) const { return fData->GetData(Real(index)); }
    void SetData(int index, const QVariant& value) { fData->SetData(Real(index), value); }
    const QString& GetString(int index) const { return fData->GetString(Real(index)); }
    void SetString(int index, const QString& value) { fData->SetString(Real(index), value); }
    // The typed accessors use the stored value when the column holds that type and convert the
    // cell's variant otherwise.
    qint32 GetInteger(int index) const;
    void SetInteger(int index, qint32 value);
    double GetDouble(int index) const;
    void SetDouble(int index, double value);
    QDateTime GetDateTime(int index) const;
    void SetDateTime(int index, const QDateTime& value);

    // Orders the view's rows by this column (a selection sort; see table.cpp for the order of equal
    // keys).
    void Sort(bool ascending);
    // Back to insertion order.
    void Unsort();

private:
    friend class TTable;
    int Real(int index) const { return fIndexList->Get(index); }

    TColumn* fData;
    TIntegerList* fIndexList;
    int fIndex;
};

// The view of one physical table that grids, prints and exports read: its visible columns, a row
// order and a selection flag per physical row. The view neither owns the table nor copies cells.
// After columns are added, removed or hidden call UpdatePhisicalData, after rows change
// UpdateContents; until then the view shows the table as it was.
class TTable {
public:
    TTable() = default;
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    TCustomPhisicalTable* Data() const { return fPhisicalData; }
    void SetData(TCustomPhisicalTable* value);
    int ColumnCount() const { return static_cast<int>(fColumns.size()); }
    // View column the rows are sorted by, -1 when unsorted (or sorted by a callback).
    int SortingColumnIndex() const { return fSortingColumnIndex; }
    bool SortAscending() const { return fAscending; }
    // Whether UpdateContents sorts again by the last column instead of resetting the order.
    bool KeepSort() const { return fKeepSort; }
    void SetKeepSort(bool value) { fKeepSort = value; }
    // The physical table's row count, 0 without a table.
    int RowCount() const { return fPhisicalData ? fPhisicalData->RowCount() : 0; }
    TIndexColumn& Columns(int index) const;

    // By view row.
    bool Selected(int index) const { return fSelected.Get(IndexedToReal(index)); }
    void SetSelected(int index, bool value) { fSelected.Put(IndexedToReal(index), value); }
    // By physical row.
    bool PhisicalSelected(int index) const { return fSelected.Get(index); }
    void SetPhisicalSelected(int index, bool value) { fSelected.Put(index, value); }

    // One view column per visible physical column, then UpdateContents.
    void UpdatePhisicalData();
    // Takes the table's row count: clears the selection and resets the order (or, with KeepSort,
    // sorts again).
    void UpdateContents();
    // Sorts by view column index; a negative index restores insertion order.
    void SetSort(int index, bool doAscending);
    // Sorts by a callback over physical rows. If the callback fails the insertion order is restored
    // and the error passes on.
    void SetUserSort(const TCustomSortCallBack& sortCallback);

    // The physical row shown at view row index.
    int IndexedToReal(int index) const { return fIndexList.Get(index); }
    // The first view row showing physical row realIndex, -1 when none.
    int RealToIndex(int realIndex) const { return fIndexList.IndexOf(realIndex); }

private:
    void ResetOrder();

    std::vector<std::unique_ptr<TIndexColumn>> fColumns;
    TCustomPhisicalTable* fPhisicalData = nullptr;
    TIntegerList fIndexList;
    TBooleanList fSelected;
    int fSortingColumnIndex = -1;
    bool fAscending = true;
    bool fKeepSort = false;
};
