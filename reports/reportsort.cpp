/*
 * Installs the reports' user sort on a table view: department first, then name.
 */
#include "reportsort.h"

#include "columns.h"
#include "table.h"

void SortByDepartmentAndName(TTable& view, const TColumn& department, const TColumn& name) {
    // The comparator keeps references to both columns.
    view.SetUserSort([&department, &name](int row1, int row2) {
        const int result = department.CompareData(row1, row2);
        return result != 0 ? result : name.CompareData(row1, row2);
    });
}
