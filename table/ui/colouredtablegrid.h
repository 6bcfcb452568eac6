#pragma once

#include "tablegrid.h"

// A report grid whose lines take their background from an integer column of the physical table
// (a colour 0x00BBGGRR per row), with black text; no line is painted highlighted, the focus
// rectangle shows the current cell. Binding another table checks the column again.
class TColouredTableGrid : public THeaderedTableGrid {
    Q_OBJECT
public:
    using THeaderedTableGrid::THeaderedTableGrid;

    // The physical column of the colours, -1 for none.
    int ColorColumnIndex() const;
    // Raises EZentropError "Column must be TIntegerColumn type" for a column that holds no
    // integers (or none of the bound table's); the colours stay as they were.
    void SetColorColumnIndex(int phisicalColumn);
};
