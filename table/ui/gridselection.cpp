/*
 * Tracks a grid's line selection against a TTable's flags. Mouse and key gestures move fCurrent
 * and fAnchor, and releasing the mouse or Shift turns the lines between them into flags through
 * SelectRange and SetLine. fSelCount mirrors the number of set flags, and each method here that
 * writes flags updates it, so flags changed elsewhere need a Reset. Lines are in the view's order,
 * and SetLine maps each to a physical row through IndexedToReal before writing.
 */
#include "gridselection.h"

#include "table.h"
#include "zentroperror.h"

#include <algorithm>

void TGridSelection::SetView(TTable* view, int current) {
    fView = view;
    Reset(current);
}

// Counts the physical flags of rows 0 to RowCount-1. With no view, LineCount is 0 and the count
// stays 0.
void TGridSelection::Reset(int current) {
    fSelCount = 0;
    for (int row = 0; row < LineCount(); ++row)
        fSelCount += fView->PhisicalSelected(row) ? 1 : 0;
    fCurrent = fAnchor = current;
    fMouseSelecting = fKeySelecting = fWideDrag = false;
}

int TGridSelection::LineCount() const {
    return fView ? fView->RowCount() : 0;
}

bool TGridSelection::Selected(int line) const {
    return line >= 0 && line < LineCount() && fView->Selected(line);
}

bool TGridSelection::InRange(int line) const {
    return line >= std::min(fAnchor, fCurrent) && line <= std::max(fAnchor, fCurrent);
}

bool TGridSelection::Highlighted(int line) const {
    // With no flag set, the current line stands in as the highlight. A range shows only during a
    // gesture whose ends differ.
    return Selected(line) || (fSelCount == 0 && line == fCurrent) || (Ranging() && InRange(line));
}

void TGridSelection::Follow(int line) {
    if (line == fCurrent)
        return;
    fCurrent = fAnchor = line;
    fKeySelecting = false;
}

void TGridSelection::MousePress(int line) {
    // The line the user was on is flagged before the current line moves. A release without Shift
    // clears it again through ClearAll, while a Shift release keeps it.
    if (fSelCount == 0 && fCurrent >= 0)
        SetLine(fCurrent, true);
    fCurrent = fAnchor = line;
    fMouseSelecting = true;
    fKeySelecting = false;
    fWideDrag = false;
}

void TGridSelection::MouseMove(int line) {
    if (!fMouseSelecting)
        return;
    fCurrent = line;
    if (fCurrent != fAnchor)
        fWideDrag = true;
}

void TGridSelection::MouseRelease(int line, bool shift) {
    if (!fMouseSelecting)
        return;
    fMouseSelecting = false;
    if (line >= 0)
        fCurrent = line;
    // Press on 2 and release on 2 gives a single line. Release on 6 gives the range 2..6.
    const bool singleLine = fAnchor == fCurrent;
    if (shift) {
        if (!singleLine)
            SelectRange();
        else if (!fWideDrag)
            SetLine(fCurrent, !Selected(fCurrent));
    } else {
        ClearAll();
        if (!singleLine)
            SelectRange();
    }
    // Collapsing the range makes Ranging false, so the highlight falls back to the flags.
    fAnchor = fCurrent;
}

void TGridSelection::KeyMove(int line, bool shift) {
    if (shift) {
        fKeySelecting = true;
        // Only fCurrent moves. With the anchor on 4, three Shift+Down presses give current 7 and
        // the range 4..7.
        fCurrent = line;
    } else {
        // A Shift released elsewhere (another window had the focus) leaves no range behind.
        fKeySelecting = false;
        fCurrent = fAnchor = line;
    }
}

bool TGridSelection::ShiftReleased() {
    if (!fKeySelecting)
        return false;
    fKeySelecting = false;
    SelectRange();
    fAnchor = fCurrent;
    return true;
}

void TGridSelection::Space(bool shift) {
    // Does nothing while a multi-line range is open or when there is no current line (-1).
    if (fAnchor != fCurrent || fCurrent < 0)
        return;
    // Space has acted on the single line; releasing Shift afterwards must not select it again.
    fKeySelecting = false;
    if (shift)
        SetLine(fCurrent, !Selected(fCurrent));
    else
        ClearAll();
}

void TGridSelection::SelectAll() {
    for (int row = 0; row < LineCount(); ++row)
        fView->SetPhisicalSelected(row, true);
    fSelCount = LineCount();
}

void TGridSelection::InvertAll() {
    for (int row = 0; row < LineCount(); ++row)
        fView->SetPhisicalSelected(row, !fView->PhisicalSelected(row));
    // Every flag flips, so the new count is the complement: 10 lines with 3 flagged give 7.
    fSelCount = LineCount() - fSelCount;
}

void TGridSelection::ClearAll() {
    for (int row = 0; row < LineCount(); ++row)
        fView->SetPhisicalSelected(row, false);
    fSelCount = 0;
}

void TGridSelection::SetPhisSelected(int phisicalRow, bool value) {
    if (!fView)
        throw ERangeError::InvalidIndex();
    // An unchanged flag returns early, so setting an already flagged row does not count it twice.
    if (fView->PhisicalSelected(phisicalRow) == value)
        return;
    fView->SetPhisicalSelected(phisicalRow, value);
    fSelCount += value ? 1 : -1;
}

void TGridSelection::SetLine(int line, bool value) {
    SetPhisSelected(fView->IndexedToReal(line), value);
}

void TGridSelection::SelectRange() {
    for (int line = std::min(fAnchor, fCurrent); line <= std::max(fAnchor, fCurrent); ++line)
        SetLine(line, true);
}
