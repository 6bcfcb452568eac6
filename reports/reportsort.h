#pragma once

class TColumn;
class TTable;

// "Сортировать" of the reports: the view's rows by the department column, ties by the name column,
// each compared the way its column compares (code units for text columns). The grid then shows,
// and the export writes, the rows in this order.
void SortByDepartmentAndName(TTable& view, const TColumn& department, const TColumn& name);
