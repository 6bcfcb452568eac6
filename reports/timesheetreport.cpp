/*
 * Builds the standard timesheet report: a table with person columns, one column per day of the
 * period and three total columns, plus the window's texts, export groups and printed form.
 * BuildTable makes the period from the report's dates, marks each person's worked days and fills
 * the part totals before writing that person's row. Form prints those totals, so it relies on
 * BuildTable having run. The free functions check the setup dialog's dates and build the report
 * for a request, refusing a period that spans two months.
 */
#include "timesheetreport.h"

#include "clock.h"
#include "columns.h"
#include "reportsetup.h"
#include "reportsort.h"
#include "reporttexts.h"
#include "scheduleperiod.h"
#include "table.h"
#include "timesheetdays.h"
#include "translation.h"

#include <QVariant>

namespace {

QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

// Name and visibility are set before the table receives the column, because the pointer is moved
// into it.
void AddColumn(TCustomPhisicalTable& table, std::unique_ptr<TColumn> column, const QString& name,
               bool visible = true) {
    column->Name = name;
    column->SetVisible(visible);
    table.AddColumn(std::move(column));
}

} // namespace

TTimesheetReport::TTimesheetReport(TFbStatement& statement, TCalcOptions options, bool markWorkDays)
    : TReport(statement, std::move(options)), fMarkWorkDays(markWorkDays) {}

std::unique_ptr<TTimePeopleInfo> TTimesheetReport::CreatePeopleInfo() {
    return std::make_unique<TTimePeopleInfo1>();
}

const TTimePeopleInfo1& TTimesheetReport::Person(int index) const {
    // An out-of-range index raises ERangeError rather than reading past the people.
    if (index < 0 || index >= PersonCount())
        throw ERangeError::InvalidIndex(index);
    // Every person of this report is made by CreatePeopleInfo.
    return static_cast<const TTimePeopleInfo1&>(*PeopleInfo()[static_cast<std::size_t>(index)]);
}

void TTimesheetReport::AddColumns() {
    // Starting from zero columns lets a rebuild with another period lay out the columns again; the
    // order of the additions must match the TTimesheetColumn values.
    fDataTable.SetColumnCount(0);
    AddColumn(fDataTable, std::make_unique<TIntegerColumn>(), Translated("ID"), false);
    for (const char* caption : {"ФИО", "Табельный номер", "Подразделение", "Субподразделение"})
        AddColumn(fDataTable, std::make_unique<TColumn>(), Translated(caption));
    // Day columns are named by their date, and day k lands in column tcFirstDay + k.
    for (int day = 0; day < fTimesheetPeriod.DayCount; ++day)
        AddColumn(fDataTable, std::make_unique<TColumn>(),
                  ShortDateText(fTimesheetPeriod.StartDate.addDays(day)));
    // An interval has one total; its two empty ones stay hidden.
    for (const QString& caption : fTimesheetPeriod.TotalCaptions())
        AddColumn(fDataTable, std::make_unique<TColumn>(), caption, !caption.isEmpty());
}

void TTimesheetReport::BuildTable() {
    // The period is made again on each build, so WholeMonth and FirstPartDays follow the current
    // dates.
    fTimesheetPeriod = TTimesheetPeriod(Period().StartDate, DayCount());
    fDataTable.Clear();
    AddColumns();

    const int days = fTimesheetPeriod.DayCount;
    // One row of cells, refilled for every person.
    std::vector<QVariant> row(static_cast<std::size_t>(fDataTable.ColumnCount()));
    for (const auto& info : fPeopleInfo) {
        auto& person = static_cast<TTimePeopleInfo1&>(*info);
        // Marking comes first because FillTimesheetHalves counts days by the Ok flag.
        MarkTimesheetDays(person, days, fMarkWorkDays);
        FillTimesheetHalves(person, fTimesheetPeriod);

        auto cell = row.begin();
        *cell++ = person.ID;
        *cell++ = person.FIO;
        *cell++ = person.TabNum;
        *cell++ = person.WorkSite;
        *cell++ = person.WorkSubSite;
        for (int day = 0; day < days; ++day)
            *cell++ = TimesheetTimeText(person.Days()[static_cast<std::size_t>(day)].RealTime);
        // A whole month fills first part, second part and month. An interval puts its total in the
        // first total column and leaves the two hidden ones empty.
        const bool wholeMonth = fTimesheetPeriod.WholeMonth;
        *cell++ = TimesheetTimeText(wholeMonth ? person.HalfTime1 : person.MonthTime);
        *cell++ = wholeMonth ? TimesheetTimeText(person.HalfTime2) : QString();
        *cell++ = wholeMonth ? TimesheetTimeText(person.MonthTime) : QString();
        fDataTable.AddRow(row);
    }
}

QDate TTimesheetReport::DateOfGridColumn(int gridColumn) const {
    // "ID" is the only hidden column before the days.
    const int day = gridColumn - (tcFirstDay - 1);
    // Person columns give a negative day and total columns a day past the count; both return an
    // invalid date.
    if (fDataTable.RowCount() == 0 || day < 0 || day >= DayCount())
        return {};
    return Period().StartDate.addDays(day);
}

void TTimesheetReport::Sort(TTable& view) {
    // Only the view is sorted; fDataTable keeps its loading order, so a physical row still names
    // its person by index.
    SortByDepartmentAndName(view, fDataTable.Columns(tcWorkSite), fDataTable.Columns(tcFIO));
}

QString TTimesheetReport::CountStatusText() const {
    return SelectedPeopleStatusText(fDataTable.RowCount());
}

QString TTimesheetReport::RowStatusText(int physicalRow) const {
    // Bounds are checked before Person, so a bad row gives empty text instead of an exception.
    if (physicalRow < 0 || physicalRow >= PersonCount())
        return {};
    const TTimePeopleInfo1& person = Person(physicalRow);
    return PersonStatusText(person.FIO, person.TabNum, person.WorkSite);
}

const TTimePeopleInfo* TTimesheetReport::RowPerson(int physicalRow) const {
    // An out-of-range row gives nullptr instead of the ERangeError that Person would raise.
    return physicalRow >= 0 && physicalRow < PersonCount() ? &Person(physicalRow) : nullptr;
}

QString TTimesheetReport::LegendText() const {
    return LegendHeading() + QStringLiteral("\r\n") + Translated("Отработанное (рабочее) время");
}

QString TTimesheetReport::PrintTitle() const {
    return Translated("Отчет о рабочем времени для подразделений: ") + Depots();
}

std::vector<TExportColumnGroup> TTimesheetReport::ExportGroups() {
    const auto columns = [this](int from, int to) {
        std::vector<TColumn*> result;
        for (int index = from; index < to; ++index)
            result.push_back(&fDataTable.Columns(index));
        return result;
    };
    // Index of the first total column: with 30 days it is 35.
    const int totals = tcFirstDay + fTimesheetPeriod.DayCount;
    std::vector<TExportColumnGroup> groups;
    // The key group is offered unchecked; every other group is checked.
    groups.push_back({Translated("Первичный ключ"), columns(tcID, tcFIO), false});
    for (const int index : {tcFIO, tcTabNum, tcWorkSite, tcWorkSubSite})
        groups.push_back({fDataTable.Columns(index).Name, columns(index, index + 1), true});
    groups.push_back({Translated("Подневные данные"), columns(tcFirstDay, totals), true});
    // With the hidden empty totals of an interval.
    groups.push_back({Translated("Итоговые данные"), columns(totals, fDataTable.ColumnCount()), true});
    return groups;
}

QStringList TTimesheetReport::HeadingLines() const {
    return ExportHeadingLines(fTimesheetPeriod.ExportPeriodLine(), Depots());
}

TTimesheetForm TTimesheetReport::Form(QDate today) const {
    std::vector<const TTimePeopleInfo1*> people;
    people.reserve(PeopleInfo().size());
    // People go in loading order, whatever order the grid shows.
    for (int index = 0; index < PersonCount(); ++index)
        people.push_back(&Person(index));
    return TimesheetForm(fTimesheetPeriod, today, people);
}

TTimesheetForm TTimesheetReport::Form() const {
    return Form(TClock::Now().date());
}

// The asked days are first checked and put in order by CheckReportDays, then the month is checked.
// Only then are they written back, so a refused setup leaves request.Params unchanged.
void CheckTimesheetSetup(TReportRequest& request, QDate today) {
    const TReportDays asked = ReportDaysOf(request.Params);
    const TReportDays days = CheckReportDays(asked.First, asked.Last, today);
    CheckTimesheetMonth(days.First, days.Last);
    SetReportDays(request.Params, days);
}

QString TimesheetSetupError(TReportRequest& request, QDate today) {
    // Only EReportSetupError becomes a message; any other exception passes on to the caller.
    try {
        CheckTimesheetSetup(request, today);
    } catch (const EReportSetupError& error) {
        return error.Message();
    }
    return {};
}

TReportOutput BuildTimesheetReport(TFbStatement& statement, const TReportRequest& request,
                                   TCalcOptions options) {
    // Takes markWorkDays from the program's global MarkWorkDays option.
    return BuildTimesheetReport(statement, request, std::move(options), GlobalOptions().MarkWorkDays);
}

TReportOutput BuildTimesheetReport(TFbStatement& statement, const TReportRequest& request,
                                   TCalcOptions options, bool markWorkDays) {
    const TReportDays days = ReportDaysOf(request.Params);
    // The month is checked before the report is created, so a two-month period raises
    // EReportSetupError before any calculation starts.
    CheckTimesheetMonth(days.First, days.Last);
    auto report = std::make_unique<TTimesheetReport>(statement, std::move(options), markWorkDays);
    report->StartCreatingReport(request.Params);
    return MakeReportOutput(std::move(report));
}
