/*
 * Builds and presents the standard working-time report. BuildTable recreates the columns (hidden
 * ID, four person columns, one per day, then total and average). It fills one row per person in
 * fPeopleInfo order, using the cell and total texts from the stdreporttexts helpers, then applies
 * the visibility flags. ShowColumns counts the visible person columns into fRealDopColumns, which
 * is what maps grid columns back to days. The remaining overrides read the finished table to give
 * the status, sort, export and heading texts, and BuildStdReport runs the whole build through
 * BuildWorkTimeFamilyReport.
 */
#include "stdreport.h"

#include "exportflow.h"
#include "reportsetup.h"
#include "reportsort.h"
#include "reporttexts.h"
#include "scheduleperiod.h"
#include "stdreporttexts.h"
#include "table.h"
#include "translation.h"

#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

TColumn* AddTextColumn(TPhisicalTable& table, const QString& caption) {
    TColumn* column = table.AddColumn(std::make_unique<TColumn>());
    column->Name = caption;
    return column;
}

} // namespace

TStdReport::TStdReport(TFbStatement& statement, TCalcOptions options)
    : TReport(statement, std::move(options)) {}

void TStdReport::SetColVisibling(const TColVisibling& value) {
    fColVisibling = value;
    // Flag 0 drives the ФИО column, so the name column stays visible whatever the setup stored.
    fColVisibling[0] = true;
}

void TStdReport::AddColumns() {
    fDataTable.Clear();
    // The column count is reset so that a rebuild for another period does not keep the previous
    // day columns.
    fDataTable.SetColumnCount(0);
    fDataTable.AddColumn(std::make_unique<TIntegerColumn>())->Name = QStringLiteral("ID");
    AddTextColumn(fDataTable, Translated("ФИО"));
    AddTextColumn(fDataTable, Translated("Табельный номер"));
    AddTextColumn(fDataTable, Translated("Подразделение"));
    AddTextColumn(fDataTable, Translated("Субподразделение"));
    // A 3-day period gets day columns 5, 6 and 7, then the total at 8 and the average at 9.
    for (int day = 0; day < DayCount(); ++day)
        AddTextColumn(fDataTable, ShortDateText(Period().StartDate.addDays(day)));
    AddTextColumn(fDataTable, Translated("Общее время"));
    AddTextColumn(fDataTable, Translated("Среднее время"));
}

void TStdReport::BuildTable() {
    AddColumns();
    const TCalcSwitches calc = CalcSwitches();
    const auto dayCount = static_cast<std::size_t>(DayCount());
    // One row of values reused for every person: a cell costs its text only.
    std::vector<QVariant> row(static_cast<std::size_t>(fDataTable.ColumnCount()));
    for (const auto& person : fPeopleInfo) {
        // The span takes DayCount entries from each person's day list, so each list must hold at
        // least that many.
        const std::span<const TDayTimeInfo> days(person->Days().data(), dayCount);
        const TStdTotals totals = StdReportTotals(days, calc);
        person->TotAllTime = totals.All;
        person->TotSredTime = totals.Average;
        // Every cell of the reused row is overwritten for each person, so nothing carries over
        // from the previous one.
        row[srcID] = person->ID;
        row[srcFIO] = person->FIO;
        row[srcTabNum] = person->TabNum;
        row[srcWorkSite] = person->WorkSite;
        row[srcWorkSubSite] = person->WorkSubSite;
        for (std::size_t day = 0; day < dayCount; ++day)
            row[srcFirstDay + day] = StdDayCellText(days[day], calc);
        // The total and the average follow the last day, where TotalColumn and AverageColumn
        // expect them.
        row[srcFirstDay + dayCount] = person->TotAllTime;
        row[srcFirstDay + dayCount + 1] = person->TotSredTime;
        fDataTable.AddRow(row);
    }
    ShowColumns();
}

void TStdReport::ShowColumns() {
    fDataTable.Columns(srcID).SetVisible(false);
    fRealDopColumns = 0;
    // Flag j drives table column j+1, and only as many flags as there are non-ID columns are
    // applied. Columns beyond the flags keep their visibility and are not counted in
    // fRealDopColumns.
    const int chosen = std::min(fDataTable.ColumnCount() - 1, static_cast<int>(fColVisibling.size()));
    for (int j = 0; j < chosen; ++j) {
        const bool visible = fColVisibling[static_cast<std::size_t>(j)];
        fDataTable.Columns(j + 1).SetVisible(visible);
        if (visible)
            ++fRealDopColumns;
    }
}

int TStdReport::DayOfGridColumn(int gridColumn) const {
    // The grid counts visible columns only. With fRealDopColumns 2, first is 3: grid column 3 is
    // day 0, for a 7-day period column 9 is day 6, and column 10 returns -1.
    const int first = fRealDopColumns + 1;
    if (fDataTable.RowCount() == 0 || gridColumn < first || gridColumn >= first + DayCount())
        return -1;
    return gridColumn - first;
}

QDate TStdReport::DateOfGridColumn(int gridColumn) const {
    const int day = DayOfGridColumn(gridColumn);
    // Columns other than day columns give an invalid QDate.
    return day < 0 ? QDate() : Period().StartDate.addDays(day);
}

void TStdReport::Sort(TTable& view) {
    // Both columns are taken from the physical table by their fixed indexes.
    SortByDepartmentAndName(view, fDataTable.Columns(srcWorkSite), fDataTable.Columns(srcFIO));
}

QString TStdReport::CountStatusText() const {
    return SelectedPeopleStatusText(fDataTable.RowCount());
}

QString TStdReport::RowStatusText(int physicalRow) const {
    if (physicalRow < 0 || physicalRow >= fDataTable.RowCount())
        return {};
    return PersonStatusText(fDataTable.Columns(srcFIO).GetString(physicalRow),
                            fDataTable.Columns(srcTabNum).GetString(physicalRow),
                            fDataTable.Columns(srcWorkSite).GetString(physicalRow));
}

// Rows follow the people in ID order.
const TTimePeopleInfo* TStdReport::RowPerson(int physicalRow) const {
    // The row index doubles as the index into fPeopleInfo, because BuildTable adds one row per
    // person in that order. A row outside either range gives null.
    return physicalRow >= 0 && physicalRow < fDataTable.RowCount() &&
                   static_cast<std::size_t>(physicalRow) < fPeopleInfo.size()
               ? fPeopleInfo[static_cast<std::size_t>(physicalRow)].get()
               : nullptr;
}

QString TStdReport::LegendText() const {
    return StdLegendText(CalcSwitches());
}

QString TStdReport::PrintTitle() const {
    return Translated("Отчет о рабочем времени для подразделений: ") + Depots();
}

std::vector<TExportColumnGroup> TStdReport::ExportGroups() {
    const auto column = [this](int index) { return &fDataTable.Columns(index); };
    std::vector<TExportColumnGroup> groups;
    groups.push_back({Translated("Первичный ключ"), {column(srcID)}, false});
    // ФИО, Табельный номер and Подразделение start checked as visibility flags 0 to 2 say. The key
    // group always starts unchecked, and the remaining groups start checked.
    groups.push_back({Translated("ФИО"), {column(srcFIO)}, fColVisibling[0]});
    groups.push_back({Translated("Табельный номер"), {column(srcTabNum)}, fColVisibling[1]});
    groups.push_back({Translated("Подразделение"), {column(srcWorkSite)}, fColVisibling[2]});
    groups.push_back({Translated("Субподразделение"), {column(srcWorkSubSite)}, true});
    // All day columns go into a single group, in period order.
    TExportColumnGroup days{Translated("Подневные данные"), {}, true};
    for (int day = 0; day < DayCount(); ++day)
        days.Columns.push_back(column(srcFirstDay + day));
    groups.push_back(std::move(days));
    // Average is offered before total, the reverse of their order in the table.
    groups.push_back({Translated("Среднее время"), {column(AverageColumn())}, true});
    groups.push_back({Translated("Общее время"), {column(TotalColumn())}, true});
    return groups;
}

QStringList TStdReport::HeadingLines() const {
    return WorkTimeHeadingLines(Period(), Depots());
}

QStringList WorkTimeHeadingLines(const TReportPeriod& period, const QString& depots) {
    // The last day shown is FinishDate minus one, since FinishDate is the day after the period.
    return ExportHeadingLines(Translated("Отчет о рабочем времени за период с ") +
                                  ShortDateText(period.StartDate) + Translated(" по ") +
                                  ShortDateText(period.FinishDate.addDays(-1)) + u'.',
                              depots);
}

void CheckStdReportSetup(TReportRequest& request, QDate today) {
    // The switches are checked before the period, so with nothing to show, the period is never
    // examined.
    CheckCalcSwitches(request.Calc);
    const TReportDays days = ReportDaysOf(request.Params);
    // The request's period is rewritten with the checked days, so swapped days end up in order and
    // FinishDate is again the day after the last.
    SetReportDays(request.Params, CheckReportDays(days.First, days.Last, today));
}

TReportOutput BuildStdReport(TFbStatement& statement, const TReportRequest& request, TCalcOptions options) {
    // The template sets the switches and the visible columns before StartCreatingReport builds the
    // table.
    return BuildWorkTimeFamilyReport<TStdReport>(statement, request, std::move(options));
}
