/*
 * Keeps the picker's marks as one flag per physical row plus the order of marking. Calls take view
 * rows and translate them through the view, so re-sorting the view keeps the marks on their
 * persons.
 */
#include "rowmarks.h"

#include "table.h"

#include <algorithm>

TRowMarks::TRowMarks(const TTable& view) : fView(view) {}

int TRowMarks::Phisical(int row) const {
    return fView.IndexedToReal(row); // range-checked by the view
}

bool TRowMarks::Marked(int row) const {
    const auto phisical = static_cast<std::size_t>(Phisical(row));
    // Rows past the flag vector count as unmarked, because the vector grows only when a mark is
    // set.
    return phisical < fMarked.size() && fMarked[phisical];
}

void TRowMarks::SetPhisicalMarked(int phisical, bool value) {
    const auto index = static_cast<std::size_t>(phisical);
    // Grows to at least the table's row count, so one resize usually covers every row; new flags
    // are 0.
    if (fMarked.size() <= index)
        fMarked.resize(static_cast<std::size_t>(std::max(fView.RowCount(), phisical + 1)), 0);
    // Leaving unchanged values alone keeps fOrder free of duplicates, so the erase below always
    // finds the row.
    if (static_cast<bool>(fMarked[index]) == value)
        return;
    fMarked[index] = value;
    if (value)
        fOrder.push_back(phisical);
    else
        fOrder.erase(std::find(fOrder.begin(), fOrder.end(), phisical));
}

void TRowMarks::SetMarked(int row, bool value) {
    SetPhisicalMarked(Phisical(row), value);
}

void TRowMarks::Toggle(int row) {
    SetMarked(row, !Marked(row));
}

void TRowMarks::MarkRange(int from, int to) {
    const int first = std::min(from, to);
    const int last = std::max(from, to);
    Phisical(first); // both ends range-checked before anything changes
    Phisical(last);
    for (int row = first; row <= last; ++row)
        SetMarked(row, true);
}

bool TRowMarks::MarkBetweenLastTwo() {
    if (fOrder.size() < 2)
        return false;
    // A negative index, meaning the physical row has no place in the view, ends with false and no
    // change.
    const int first = fView.RealToIndex(fOrder[fOrder.size() - 2]);
    const int last = fView.RealToIndex(fOrder.back());
    if (first < 0 || last < 0)
        return false;
    MarkRange(first, last);
    return true;
}

void TRowMarks::Clear() {
    fMarked.clear();
    fOrder.clear();
}

std::vector<int> TRowMarks::MarkedPhisicalRows() const {
    // A sorted copy; fOrder keeps the order of marking.
    std::vector<int> rows = fOrder;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TRowMarks::BeginShiftMove(int row) {
    fShiftMoving = true;
    fShiftRows.assign(1, row);
}

void TRowMarks::ShiftMovedTo(int row) {
    // Repeated rows are dropped; only the first and last recorded rows decide the range.
    if (fShiftMoving && fShiftRows.back() != row)
        fShiftRows.push_back(row);
}

bool TRowMarks::EndShiftMove() {
    const bool range = fShiftMoving && fShiftRows.size() >= 2 && fShiftRows.front() != fShiftRows.back();
    if (range)
        MarkRange(fShiftRows.front(), fShiftRows.back());
    fShiftMoving = false;
    fShiftRows.clear();
    return range;
}
