#include "table.h"

#include "cellvalues.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace {

void SetIdentity(TIntegerList& list) {
    std::iota(list.Data(), list.Data() + list.Count(), 0);
}

// The row order of every sort: a selection sort that starts from insertion order. For each
// position it keeps the first of the remaining rows that no later row beats strictly, then
// exchanges it into place. The exchanges make it unstable; the order of equal keys it yields is
// the order users know from the reports, so the result must stay exactly that sort's.
// compare(a, b) gets physical rows; ascending moves b ahead of a when the result is above 0,
// descending when it is below. compare must order consistently (as every column's does).
//
// The same exchanges are made in O(n log n) instead of O(n²) comparisons: the rows are ranked
// once (equal rows share a rank), and a tree of minimums over the positions finds the first
// position holding the lowest rank left, as the scan of the remaining rows would.
template <typename Compare> void SelectionSort(TIntegerList& list, bool ascending, Compare&& compare) {
    SetIdentity(list);
    qint32* rows = list.Data();
    const int count = list.Count();
    if (count < 2)
        return;

    // Ranks of the physical rows in the order the sort produces, 0 the first.
    std::vector<int> byRank(rows, rows + count);
    std::sort(byRank.begin(), byRank.end(), [&compare, ascending](int row1, int row2) {
        const int result = compare(row1, row2);
        return ascending ? result < 0 : result > 0;
    });
    std::vector<quint64> rank(static_cast<std::size_t>(count));
    for (int k = 1; k < count; ++k)
        rank[static_cast<std::size_t>(byRank[k])] =
            compare(byRank[k - 1], byRank[k]) == 0 ? rank[static_cast<std::size_t>(byRank[k - 1])] : quint64(k);

    // Leaves: (rank << 32 | position) of each position's row; a taken position holds the maximum.
    int leaves = 1;
    while (leaves < count)
        leaves *= 2;
    constexpr quint64 kTaken = std::numeric_limits<quint64>::max();
    std::vector<quint64> tree(2 * static_cast<std::size_t>(leaves), kTaken);
    const auto put = [&tree, leaves](int position, quint64 key) {
        std::size_t node = static_cast<std::size_t>(leaves + position);
        tree[node] = key;
        for (node /= 2; node >= 1; node /= 2)
            tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
    };
    const auto keyAt = [&rank, rows](int position) {
        return rank[static_cast<std::size_t>(rows[position])] << 32 | quint64(position);
    };
    for (int position = 0; position < count; ++position)
        tree[static_cast<std::size_t>(leaves + position)] = keyAt(position);
    for (int node = leaves - 1; node >= 1; --node)
        tree[static_cast<std::size_t>(node)] = std::min(tree[2 * static_cast<std::size_t>(node)],
                                                        tree[2 * static_cast<std::size_t>(node) + 1]);

    for (int i = 0; i + 1 < count; ++i) {
        const int m = static_cast<int>(tree[1] & 0xFFFFFFFFu);
        if (m != i) {
            std::swap(rows[i], rows[m]);
            put(m, keyAt(m));
        }
        put(i, kTaken);
    }
}

} // namespace

// ---- TIndexColumn

qint32 TIndexColumn::GetInteger(int index) const {
    if (ColType() == ctInteger)
        return static_cast<const TIntegerColumn*>(fData)->GetInteger(Real(index));
    return ValueToInteger(GetData(index));
}

void TIndexColumn::SetInteger(int index, qint32 value) {
    if (ColType() == ctInteger)
        static_cast<TIntegerColumn*>(fData)->SetInteger(Real(index), value);
    else
        SetData(index, value);
}

// A date-time column stores its doubles as they are, so both double columns answer directly.
double TIndexColumn::GetDouble(int index) const {
    if (ColType() == ctDouble || ColType() == ctDateTime)
        return static_cast<const TDoubleColumn*>(fData)->GetDouble(Real(index));
    return ValueToDouble(GetData(index));
}

void TIndexColumn::SetDouble(int index, double value) {
    if (ColType() == ctDouble || ColType() == ctDateTime)
        static_cast<TDoubleColumn*>(fData)->SetDouble(Real(index), value);
    else
        SetData(index, value);
}

QDateTime TIndexColumn::GetDateTime(int index) const {
    if (ColType() == ctDateTime)
        return static_cast<const TDateTimeColumn*>(fData)->GetDateTime(Real(index));
    return ValueToDateTime(GetData(index));
}

void TIndexColumn::SetDateTime(int index, const QDateTime& value) {
    if (ColType() == ctDateTime)
        static_cast<TDateTimeColumn*>(fData)->SetDateTime(Real(index), value);
    else
        SetData(index, value);
}

void TIndexColumn::Sort(bool ascending) {
    const TColumn* column = fData;
    SelectionSort(*fIndexList, ascending,
                  [column](int row1, int row2) { return column->CompareData(row1, row2); });
}

void TIndexColumn::Unsort() {
    SetIdentity(*fIndexList);
}

// ---- TTable

void TTable::SetData(TCustomPhisicalTable* value) {
    fPhisicalData = value;
    UpdatePhisicalData();
}

TIndexColumn& TTable::Columns(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw ERangeError::InvalidIndex();
    return *fColumns[static_cast<std::size_t>(index)];
}

void TTable::UpdatePhisicalData() {
    std::vector<TColumn*> visible;
    GetVisibleColumns(fPhisicalData, visible);
    // Existing view columns are reused so that pointers to them stay valid.
    fColumns.resize(std::min(fColumns.size(), visible.size()));
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const int index = static_cast<int>(i);
        if (i < fColumns.size()) {
            fColumns[i]->fData = visible[i];
            fColumns[i]->fIndex = index;
        } else {
            fColumns.push_back(std::make_unique<TIndexColumn>(visible[i], &fIndexList, index));
        }
    }
    UpdateContents();
}

void TTable::UpdateContents() {
    const int rows = RowCount();
    fIndexList.SetCount(rows);
    SetIdentity(fIndexList);
    fSelected.SetCount(0);
    fSelected.SetCount(rows);
    // The kept column is checked against the view's columns, the range SetSort accepts: with hidden
    // columns a physical column count would let a stale index fail the whole refresh.
    if (fKeepSort && fSortingColumnIndex < ColumnCount()) {
        SetSort(fSortingColumnIndex, fAscending);
    } else {
        fSortingColumnIndex = -1;
        fAscending = true;
    }
}

void TTable::ResetOrder() {
    SetIdentity(fIndexList);
}

void TTable::SetSort(int index, bool doAscending) {
    if (index >= ColumnCount())
        throw ERangeError::InvalidIndex();
    if (index >= 0)
        fColumns[static_cast<std::size_t>(index)]->Sort(doAscending);
    else
        ResetOrder();
    fAscending = doAscending;
    fSortingColumnIndex = std::max(index, -1);
}

void TTable::SetUserSort(const TCustomSortCallBack& sortCallback) {
    // Whatever happens, the order is no longer that of a column.
    fSortingColumnIndex = -1;
    fAscending = true;
    try {
        SelectionSort(fIndexList, true, sortCallback);
    } catch (...) {
        ResetOrder();
        throw;
    }
}
