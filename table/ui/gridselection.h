#pragma once

class TTable;

// The line selection of a report grid in range mode, without the widget: which lines carry the
// view's selection flags (TTable::Selected), the current line and the range of lines being
// dragged with the mouse or extended with Shift and the arrow keys. The grid feeds it the user's
// gestures as lines of the view; it keeps the flag count so SelCount never scans the table.
//
// The rules are those the users know from the grids of the program:
// - a mouse press first selects the line that was current, when nothing is selected yet, then
//   moves the current line there (Shift plays no part in the press); dragging extends the range;
// - on release with Shift a range of more than one line is added to the selection, a single line
//   is toggled unless the drag had covered several lines at some moment; without Shift a single
//   line (a plain click) clears the selection and a range replaces it; the range then shrinks to
//   the current line;
// - Shift with the arrow keys extends the range, releasing Shift adds its lines to the selection;
// - Space on a single-line range toggles the current line with Shift and clears the selection
//   without it.
class TGridSelection {
public:
    // The view holding the flags (not owned), or nullptr. Starts afresh as Reset does.
    void SetView(TTable* view, int current);
    // After the view's rows changed: counts the flags again, takes the current line (-1 for none)
    // and drops any gesture in progress.
    void Reset(int current);

    int Current() const { return fCurrent; }
    int SelCount() const { return fSelCount; }
    bool Selected(int line) const;
    // Whether the line is painted highlighted: a selected line, the current line while nothing is
    // selected, or a line of a range of more than one line being dragged or extended.
    bool Highlighted(int line) const;
    // A range of more than one line is being dragged or extended.
    bool Ranging() const { return (fMouseSelecting || fKeySelecting) && fAnchor != fCurrent; }

    // The current line moved by other means (a program call, a sort): no range survives it.
    void Follow(int line);

    void MousePress(int line);
    void MouseMove(int line);
    // line is the line under the mouse, -1 when the mouse is outside the lines.
    void MouseRelease(int line, bool shift);

    // An arrow or page key moved the current line to line.
    void KeyMove(int line, bool shift);
    // Shift went up: adds the range extended by the keys; true when the flags changed.
    bool ShiftReleased();
    void Space(bool shift);

    void SelectAll();
    void InvertAll();
    void ClearAll();
    // Raises ERangeError for a row outside the table.
    void SetPhisSelected(int phisicalRow, bool value);

private:
    int LineCount() const;
    bool InRange(int line) const;
    void SetLine(int line, bool value);
    void SelectRange();

    TTable* fView = nullptr;
    int fSelCount = 0;
    int fCurrent = -1;
    // The other end of the range; equal to fCurrent when the range is a single line.
    int fAnchor = -1;
    bool fMouseSelecting = false;
    bool fKeySelecting = false;
    // The drag has covered more than one line at some moment.
    bool fWideDrag = false;
};
