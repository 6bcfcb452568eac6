#pragma once

#include <vector>

class TTable;

// The row marks of the people picker: the persons the user marks with Insert, a double click, a
// Shift range or the grid menu. Kept by physical row of the people table, so they stay on their
// persons whatever order the view shows; the order of marking is kept for "the last two marked".
// Rows passed in are rows of the view.
class TRowMarks {
public:
    explicit TRowMarks(const TTable& view);

    bool Marked(int row) const;
    void SetMarked(int row, bool value);
    void Toggle(int row);
    // Marks every row from one row to the other, both included, in either order.
    void MarkRange(int from, int to);
    // "Выделить все записи между двумя записями, отмечанными последними": marks every row between
    // the two rows marked last. False, changing nothing, with fewer than two marks.
    bool MarkBetweenLastTwo();
    // "Отменить выделение".
    void Clear();
    int Count() const { return static_cast<int>(fOrder.size()); }
    // The marked physical rows in table order.
    std::vector<int> MarkedPhisicalRows() const;

    // A move with Shift held: the rows passed are recorded from the row the move started on, and
    // when Shift is released every row from the first recorded to the last is marked. A range of
    // one row marks nothing. EndShiftMove returns whether marks changed.
    void BeginShiftMove(int row);
    void ShiftMovedTo(int row);
    bool ShiftMoving() const { return fShiftMoving; }
    bool EndShiftMove();

private:
    int Phisical(int row) const;
    void SetPhisicalMarked(int phisical, bool value);

    const TTable& fView;
    // One flag per physical row, sized on first use to the table's rows.
    std::vector<char> fMarked;
    // Marked physical rows, the most recently marked last.
    std::vector<int> fOrder;
    bool fShiftMoving = false;
    std::vector<int> fShiftRows;
};
