/*
 * Keeps the colour column on the grid's model and repaints the viewport after a change.
 */
#include "colouredtablegrid.h"

#include "tablemodel.h"

int TColouredTableGrid::ColorColumnIndex() const {
    return Model().ColorColumn();
}

void TColouredTableGrid::SetColorColumnIndex(int phisicalColumn) {
    Model().SetColorColumn(phisicalColumn);
    viewport()->update();
}
