#pragma once

#include "exportflow.h"
#include "reportcalculation.h"
#include "timesheetform.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TTable;

// A computed report as its window presents it, whatever its kind: one report window class shows
// any report through these operations, and the command line exports through the same ones.
class TReport : public TReportCalculation {
public:
    using TReportCalculation::TReportCalculation;

    // "Сортировать": the report's own order of the view.
    virtual void Sort(TTable& view) = 0;
    // Reports whose lines belong together (detail lines under their main line) sort on a header
    // click themselves, through SortByHeader; the others leave header clicks to the grid.
    virtual bool KeepsLinesTogether() const { return false; }
    // A header click on a physical column of such a report: true when it sorted the view, false
    // when the column does not sort.
    virtual bool SortByHeader(TTable& view, int physicalColumn) { return false; }

    // The export dialog's check list as first offered, and the heading lines of the export.
    virtual std::vector<TExportColumnGroup> ExportGroups() = 0;
    virtual QStringList HeadingLines() const = 0;
    // What "Экспорт..." hands to ExportReport for the groups as the operator left them, rows in the
    // grid's order. The request points into this report and the grid.
    virtual TExportRequest ExportRequest(const TTable& grid, std::vector<TExportColumnGroup> groups,
                                         const QString& fileName, int fileType);

    // The status bar: once the report is made, and on the line shown at a physical row (empty
    // outside the rows).
    virtual QString CountStatusText() const = 0;
    virtual QString RowStatusText(int physicalRow) const = 0;
    // The text of the "Легенда" box (captioned LegendCaption()).
    virtual QString LegendText() const = 0;
    // The title of the printed grid.
    virtual QString PrintTitle() const = 0;

    // The day a column of the grid stands for (the grid counts visible columns only); invalid for
    // other columns and when the table has no rows. A double click there opens the passes of that
    // day.
    virtual QDate DateOfGridColumn(int gridColumn) const = 0;
    // The person of a physical row; nullptr outside the rows.
    virtual const TTimePeopleInfo* RowPerson(int physicalRow) const = 0;
    // The integer column that colours the grid's lines (0x00BBGGRR), -1 for the two-colour grid.
    virtual int ColorColumn() const { return -1; }
    // "Табель...": whether the report prints the timesheet form, and the form, dated today.
    virtual bool PrintsForm() const { return false; }
    virtual TTimesheetForm PrintedForm() const { return {}; }
};
