#pragma once

#include "report.h"
#include "reportoutput.h"
#include "reportrequest.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TTable;

// Columns of the standard report's table; the day columns follow, then the two totals.
enum TStdReportColumn : int {
    srcID = 0,          // "ID": OW_ID, always hidden
    srcFIO = 1,         // "ФИО"
    srcTabNum = 2,      // "Табельный номер"
    srcWorkSite = 3,    // "Подразделение"
    srcWorkSubSite = 4, // "Субподразделение"
    srcFirstDay = 5     // the first day's column; day k is column srcFirstDay + k
};

// The standard working-time report "Рабочее время": one row per person, one column per day telling
// (as the switches ask) when the person first came and last left, how long the person was on the
// territory and how much of it was worked, then the total and the daily average. Everything the
// report's window shows and does apart from drawing: the table, its sort, the legend and status
// texts, the export groups and heading lines, the day a grid column stands for.
//
//   TStdReport report(statement);
//   report.SetCalcSwitches(...); report.SetColVisibling(...);
//   report.StartCreatingReport(params); // builds DataTable()
class TStdReport : public TReport {
public:
    explicit TStdReport(TFbStatement& statement, TCalcOptions options = TCalcOptions::Current());

    // "Видимые колонки" of the setup; "ФИО" is shown whatever the first flag says.
    void SetColVisibling(const TColVisibling& value);
    const TColVisibling& ColVisibling() const { return fColVisibling; }
    TCalcSwitches CalcSwitches() const { return {fCalcEnter, fCalcExit, fCalcTime, fCalcZentrop}; }

    // The columns of the table: where the days start, and the two totals.
    int TotalColumn() const { return srcFirstDay + DayCount(); }
    int AverageColumn() const { return srcFirstDay + DayCount() + 1; }
    // How many of "ФИО", "Табельный номер", "Подразделение" the grid shows.
    int RealDopColumns() const { return fRealDopColumns; }
    // The day (0 = the first day of the period) of a column of the grid, which counts the visible
    // columns only; -1 for the other columns and when the table has no rows. A double click on
    // such a column opens the person's passes of that day.
    int DayOfGridColumn(int gridColumn) const;
    QDate DateOfGridColumn(int gridColumn) const override;

    // "Сортировать": by "Подразделение", then by "ФИО".
    void Sort(TTable& view) override;
    // The presentation of the report (TReport).
    QString CountStatusText() const override;
    QString RowStatusText(int physicalRow) const override;
    const TTimePeopleInfo* RowPerson(int physicalRow) const override;
    QString LegendText() const override;
    QString PrintTitle() const override;

    // The export dialog's check list as first offered: "Первичный ключ" unchecked, the next three
    // as the visible columns, the rest checked. Average before total, as the list has them.
    std::vector<TExportColumnGroup> ExportGroups() override;
    // "Отчет о рабочем времени за период с " + first day + " по " + last day + "." and the
    // departments line.
    QStringList HeadingLines() const override;

protected:
    void BuildTable() override;

private:
    void AddColumns();
    void ShowColumns();

    TColVisibling fColVisibling = kAllColumnsVisible;
    int fRealDopColumns = 0;
};

// "Отчет о рабочем времени за период с " + first day + " по " + last day + "." and, with
// departments, "Для подразделений: " + depots + ".": the heading of the working-time reports.
QStringList WorkTimeHeadingLines(const TReportPeriod& period, const QString& depots);

// Computes a report of the working-time family (the four switches and the visible columns of the
// standard setup dialog), sorted as "Сортировать" leaves it.
template <typename Report>
TReportOutput BuildWorkTimeFamilyReport(TFbStatement& statement, const TReportRequest& request,
                                        TCalcOptions options) {
    auto report = std::make_unique<Report>(statement, std::move(options));
    const TCalcSwitches& calc = request.Calc;
    report->SetCalcSwitches(calc.Enter, calc.Exit, calc.Time, calc.Zentrop);
    report->SetColVisibling(request.ColVisibling);
    report->StartCreatingReport(request.Params);
    return MakeReportOutput(std::move(report));
}

// The setup dialog's checks on OK, in its order: something to show, then the period (a first day
// after today or more than 31 days refused, swapped days put in order in the request). The people
// are checked once they are selected (CheckSelectedPeople).
void CheckStdReportSetup(TReportRequest& request, QDate today);

// The report built for the request on the statement (its read transaction started): computed,
// tabled, and its view sorted with "Сортировать". Per-person errors go to request.Params.Errors;
// failures of the calculation as a whole pass on.
TReportOutput BuildStdReport(TFbStatement& statement, const TReportRequest& request,
                             TCalcOptions options = TCalcOptions::Current());
