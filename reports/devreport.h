#pragma once

#include "devreportcalc.h"
#include "exportflow.h"
#include "phisicaltable.h"
#include "report.h"
#include "reportoutput.h"
#include "reportrequest.h"
#include "table.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

class TFbStatement;
class TMultiIntervalList;

// Columns of the table of the reports with deviations. Every person has a main line and, below it,
// as many detail lines as the person has deviation codes on one day at most. The first five
// columns are hidden; the day columns start at drcFirstDay, then come "Часы по графику",
// "Фактически отработано", one column per deviation code and the four totals.
enum TDevReportColumn : int {
    drcColor = 0,       // the line's colour (0x00BBGGRR), alternating by the person's sort position
    drcPerson = 1,      // the person's index in PeopleInfo()
    drcLine = 2,        // 0 the main line, 1, 2, … the detail lines
    drcSortIndex = 3,   // the person's sort position
    drcID = 4,          // "ID": OW_ID
    drcFIO = 5,         // "ФИО"
    drcTabNum = 6,      // "Табельный номер"
    drcWorkSite = 7,    // "Подразделение"
    drcWorkSubSite = 8, // "Субподразделение"
    drcFirstDay = 9     // day k is column drcFirstDay + k
};

// The lines of the people in even sort positions (the first, the third, …) are light yellow, the
// others light grey.
inline constexpr int kDevEvenLineColor = 0xC8FFFF; // red 255, green 255, blue 200
inline constexpr int kDevOddLineColor = 0xF3F3F3;  // red, green and blue 243

// The report "Рабочее время с учетом отклонений" (and, through TDevTimesheetReport, "Стандартный
// табель с учетом отклонений"): per person the day cells of the working-time report, the scheduled
// and the accounted hours, the minutes of every deviation code, paid and unpaid time, overtime and
// shortfall, and below each person one detail line per deviation met on the same day. Everything
// its window shows and does apart from drawing: the table, the sort of "Сортировать" and of the
// header clicks, the legend and status texts, the export groups, heading lines and requests, the
// day a grid column stands for.
//
//   TDevReport report(statement);
//   report.SetCalcSwitches(...); report.SetColVisibling(...);
//   report.StartCreatingReport(params); // builds DataTable()
class TDevReport : public TReport {
public:
    explicit TDevReport(TFbStatement& statement, TCalcOptions options = TCalcOptions::Current());
    ~TDevReport() override;

    TDevReportVariant Variant() const { return fVariant; }
    // "Видимые колонки" of the setup; "ФИО" is shown whatever the first flag says.
    void SetColVisibling(const TColVisibling& value);
    const TColVisibling& ColVisibling() const { return fColVisibling; }
    TCalcSwitches CalcSwitches() const { return {fCalcEnter, fCalcExit, fCalcTime, fCalcZentrop}; }

    // Every deviation code of the report's people, in the order first met (people in ID order).
    const TDeviationsList& TotalDevs() const { return fTotalDevs; }
    int PersonCount() const { return static_cast<int>(PeopleInfo().size()); }
    // The computed people in ID order.
    const TTimePeopleInfo1& Person(int index) const;
    // The person and the line number (0 the main line) of a physical row.
    int PersonOfRow(int physicalRow) const;
    int LineOfRow(int physicalRow) const;

    // The columns after the days: "Часы по графику", "Фактически отработано", the deviation codes,
    // "Итого оплачиваемых", then "Итого неоплачиваемых", "Часы переработки", "Часы недоработки".
    int ShedTimeColumn() const { return drcFirstDay + DayCount(); }
    int RealDevTimeColumn() const { return ShedTimeColumn() + 1; }
    int FirstCodeColumn() const { return ShedTimeColumn() + 2; }
    int PayableColumn() const { return FirstCodeColumn() + fTotalDevs.Count(); }

    // How many of "ФИО", "Табельный номер", "Подразделение" the grid shows.
    int RealDopColumns() const { return fRealDopColumns; }
    // The day (0 = the first day) of a column of the grid, which counts the visible columns only;
    // -1 for the other columns and when the table has no rows. A double click there opens the
    // passes of that day of the line's person (PersonOfRow; detail lines too).
    int DayOfGridColumn(int gridColumn) const;
    QDate DateOfGridColumn(int gridColumn) const override;

    // "Сортировать": the people by "Подразделение", then "ФИО". Every sort numbers the people
    // (SortIndex, column drcSortIndex), colours their lines and orders the view by person and then
    // by line, so that detail lines stay under their main line. Texts compare in the Russian sort
    // order; people with equal keys keep their ID order.
    void Sort(TTable& view) override;
    // A click on the header of a physical column: "ФИО", "Табельный номер", "Подразделение" and
    // "Субподразделение" sort the people by that column, ascending, and descending on a second
    // click of the same header (a third goes back to ascending). Other headers do not react: false.
    bool KeepsLinesTogether() const override { return true; }
    bool SortByHeader(TTable& view, int column) override;

    // Texts around the grid: the status bar once the report is made ("Выбрано человек: " and the
    // number of people) and on a physical row (its person), the "Легенда" box of the day cells
    // (captioned LegendCaption()), the printed report's title.
    QString CountStatusText() const override;
    QString RowStatusText(int physicalRow) const override;
    const TTimePeopleInfo* RowPerson(int physicalRow) const override;
    int ColorColumn() const override;
    QString LegendText() const override;
    QString PrintTitle() const override;

    // Export. The groups as first offered: "Первичный ключ" unchecked, "ФИО", "Табельный номер"
    // and "Подразделение" as the grid shows them, "Субподразделение", "Подневные данные" and
    // "Итоговые данные" checked. The heading: the period line of the working-time report and the
    // departments line.
    std::vector<TExportColumnGroup> ExportGroups() override;
    QStringList HeadingLines() const override;
    // What "Экспорт..." hands to ExportReport for the groups as the operator left them: with
    // "Подневные данные" every line in the grid's order, without it the main lines only, in the
    // same order; an empty report is refused as delimited text with this report's own message. The
    // request points into this report and grid.
    TExportRequest ExportRequest(const TTable& grid, std::vector<TExportColumnGroup> groups,
                                 const QString& fileName, int fileType) override;

protected:
    TDevReport(TFbStatement& statement, TDevReportVariant variant, TCalcOptions options);

    std::unique_ptr<TTimePeopleInfo> CreatePeopleInfo() override;
    void OpenCalculationQueries() override;
    void CalcPerson(TTimePeopleInfo& person) override;
    void BuildTable() override;
    bool ErrorLinesNameTheID() const override { return false; }

    TTimePeopleInfo1& PersonAt(int index);

private:
    using TPersonText = QString TPeopleInfo::*;

    void LoadSickPayLimits();
    void AddColumns();
    void AddPersonLines(int index, std::vector<QVariant>& row);
    void ShowColumns();
    void SortPeople(TTable& view, std::span<const TPersonText> keys, bool ascending);
    void OrderMainLines(const TTable& grid);

    const TDevReportVariant fVariant;
    TColVisibling fColVisibling = kAllColumnsVisible;
    int fRealDopColumns = 0;
    TDeviationsList fTotalDevs;
    int fYearStart = 0;
    // The header that sorted last (-1: "Сортировать") and its direction.
    int fHeaderColumn = -1;
    bool fHeaderAscending = true;

    // Per person, reused: the deviations and the worked stretches they leave.
    TDeviations fDeviations;
    std::unique_ptr<TMultiIntervalList> fBase;

    // The export without day data: the main lines in the grid's order, and their count as the
    // export reads it (a table without columns).
    TTable fMainLines;
    TPhisicalTable fMainLineCount;
};

// "Пустой отчет невозможно экспортировать в текстовый файл с разделителями".
QString DevEmptyTextExportText();

// The setup dialog's checks on OK, those of the working-time report: something to show, then the
// period (a first day after today or more than 31 days refused, swapped days put in order).
void CheckDevReportSetup(TReportRequest& request, QDate today);

// The report built for the request on the statement (its read transaction started): computed,
// tabled, and its view sorted with "Сортировать". Per-person errors go to request.Params.Errors;
// failures of the calculation as a whole pass on.
TReportOutput BuildDevReport(TFbStatement& statement, const TReportRequest& request,
                             TCalcOptions options = TCalcOptions::Current());
