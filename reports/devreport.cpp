/*
 * Computes each person's working time with deviations and lays it out as a physical table with one
 * main line and several detail lines per person. OpenCalculationQueries loads the sick-pay limits
 * and opens the deviation query, and CalcPerson then runs once per person to fill the totals.
 * BuildTable gathers the deviation codes of all people, creates the columns and writes each
 * person's lines. The sorts write a position into each person and into the rows, then order the
 * view by that position and by line number. The export either hands over the whole table or, when
 * no day data is wanted, only the main lines.
 */
#include "devreport.h"

#include "columns.h"
#include "fbstatement.h"
#include "intervallist.h"
#include "reporttexts.h"
#include "scheduleperiod.h"
#include "stdreport.h"
#include "stdreporttexts.h"
#include "timetext.h"
#include "translation.h"

#include <QVariant>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace {

QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

// Colour follows the sort position, not the person: positions 0 and 2 get the light yellow and
// position 1 the grey, so SortPeople recolours every row after each sort.
int LineColor(int sortIndex) {
    return sortIndex % 2 == 0 ? kDevEvenLineColor : kDevOddLineColor;
}

// An unchecked cast, so it only holds for the hidden columns drcColor through drcID.
TIntegerColumn& IntegerColumn(const TPhisicalTable& table, int index) {
    // The first five columns of the table are integer columns (AddColumns).
    return static_cast<TIntegerColumn&>(table.Columns(index));
}

// Three-way result of -1, 0 or 1, as the user-sort callbacks and their tie-breaks expect.
int Compare(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

TDevReport::TDevReport(TFbStatement& statement, TCalcOptions options)
    : TDevReport(statement, drvWorkTime, std::move(options)) {}

TDevReport::TDevReport(TFbStatement& statement, TDevReportVariant variant, TCalcOptions options)
    : TReport(statement, std::move(options)), fVariant(variant) {}

TDevReport::~TDevReport() = default;

// ShowColumns maps flag j to column drcFIO + j, so flag 0 is the "ФИО" column.
void TDevReport::SetColVisibling(const TColVisibling& value) {
    fColVisibling = value;
    fColVisibling[0] = true;
}

const TTimePeopleInfo1& TDevReport::Person(int index) const {
    if (index < 0 || index >= PersonCount())
        throw ERangeError::InvalidIndex(index);
    // Every person of these reports is made by CreatePeopleInfo.
    return static_cast<const TTimePeopleInfo1&>(*PeopleInfo()[static_cast<std::size_t>(index)]);
}

// Shares Person's bounds check and cast; the sorts and line building need it to write SortIndex.
TTimePeopleInfo1& TDevReport::PersonAt(int index) {
    return const_cast<TTimePeopleInfo1&>(Person(index));
}

// Reads the hidden integer columns, so it only means something once BuildTable has filled the
// table.
int TDevReport::PersonOfRow(int physicalRow) const {
    return IntegerColumn(fDataTable, drcPerson).GetInteger(physicalRow);
}

int TDevReport::LineOfRow(int physicalRow) const {
    return IntegerColumn(fDataTable, drcLine).GetInteger(physicalRow);
}

std::unique_ptr<TTimePeopleInfo> TDevReport::CreatePeopleInfo() {
    return std::make_unique<TTimePeopleInfo1>();
}

void TDevReport::OpenCalculationQueries() {
    LoadSickPayLimits();
    TReportCalculation::OpenCalculationQueries();
    OpenDeviations();
    // One interval list sized to the period's minutes, reused for every person by CalcPerson.
    fBase = std::make_unique<TMultiIntervalList>(Period().MaxMinutes(), 1);
}

// OWNERSICKS holds per person and year the day after which sick leave is no longer paid. The
// rows of the first day's year and of the following day's year go to LastSickDay0 and
// LastSickDay1; a person without a row is paid without a limit. One query for the loaded people,
// beside the calculation's own people query (which has no room for these columns); the primary
// key (person, year) gives at most one row per person and year.
void TDevReport::LoadSickPayLimits() {
    const QDate start = Period().StartDate;
    const int dayCount = DayCount();
    const int year0 = start.year();
    const int year1 = Period().FinishDate.year();
    fYearStart = SickYearStartDay(start, dayCount);
    for (const auto& person : fPeopleInfo) {
        // dayCount is one past the last day index and stands for "no limit in this period"; a
        // person with no OWNERSICKS row keeps it.
        person->LastSickDay0 = dayCount;
        person->LastSickDay1 = dayCount;
    }
    // With no people the IN list would be empty, so no query is run.
    if (fPeopleInfo.empty())
        return;
    TFbStatement query(IBSQL.Database(), IBSQL.Transaction());
    // For a period running from December into January both years are queried; inside one year
    // YEAR0 equals YEAR1, the first branch takes the row and LastSickDay1 keeps dayCount.
    query.SetSQL(QStringLiteral("select OS_OW_ID,OS_YEAR,OS_SICKFINISH from OWNERSICKS\r\n"
                                "where ((OS_YEAR=:YEAR0)or(OS_YEAR=:YEAR1)) and OS_OW_ID in (%1)")
                     .arg(ReportPeople().InList()));
    query.ParamByName(QStringLiteral("YEAR0")).SetInteger(year0);
    query.ParamByName(QStringLiteral("YEAR1")).SetInteger(year1);
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        const int id = query.Field(0).AsInteger();
        // The people come in ID order.
        const auto found = std::lower_bound(fPeopleInfo.begin(), fPeopleInfo.end(), id,
                                            [](const auto& person, int value) { return person->ID < value; });
        // Rows of people who are not loaded are skipped.
        if (found == fPeopleInfo.end() || (*found)->ID != id)
            continue;
        const TFbField finishField = query.Field(2);
        // A null finish date is passed on as nullopt so that LastSickDay decides what an open
        // limit means.
        const std::optional<QDate> finish =
            finishField.IsNull() ? std::nullopt : std::optional(finishField.AsTimestamp().ToDate());
        const int year = query.Field(1).AsInteger();
        if (year == year0)
            (*found)->LastSickDay0 = LastSickDay(start, dayCount, finish);
        else if (year == year1)
            (*found)->LastSickDay1 = LastSickDay(start, dayCount, finish);
    }
    query.Close();
}

void TDevReport::CalcPerson(TTimePeopleInfo& person) {
    // The person's days are computed first: the ShedTime sum below and the deviation subtraction
    // read what this leaves.
    CalcPersonTime(person);
    const TWorkGroup& group = WorkGroupOf(person);
    ReadPersonDeviations(person.ID, DeviationQuery(), group.Intervals(), fDeviations, Period());
    int shedTime = 0;
    // Scheduled total over the period; three days of 480 minutes give TotShedTime 1440.
    for (int day = 0; day < DayCount(); ++day)
        shedTime += person.Days()[static_cast<std::size_t>(day)].ShedTime;
    person.TotShedTime = shedTime;
    // fBase and fDeviations are shared across people, so each person's call overwrites the
    // previous one's data.
    SubtractDeviations(*fBase, WorkedSegments(), fDeviations, 0);
    // The sick limits travel as day indexes into the period, together with the index where the
    // second year starts.
    AddDeviationTotals(person, *fBase, fDeviations, DayCount(), fVariant,
                       {person.LastSickDay0, person.LastSickDay1, fYearStart});
}

void TDevReport::AddColumns() {
    // Columns are rebuilt from scratch, and their order must match TDevReportColumn, because the
    // rest of the class addresses columns by those constants.
    fDataTable.Clear();
    fDataTable.SetColumnCount(0);
    // The hidden integer columns, then text columns with their captions.
    for (int index = drcColor; index <= drcID; ++index) {
        // drcID is the only hidden column given a name ("ID"); it is offered to export as the
        // primary key.
        TColumn* column = fDataTable.AddColumn(index == drcID ? std::make_unique<TIntegerColumn>()
                                                              : std::make_unique<TOnlyIntegerColumn>());
        column->SetVisible(false);
    }
    fDataTable.Columns(drcID).Name = QStringLiteral("ID");
    const auto text = [this](const QString& caption) {
        fDataTable.AddColumn(std::make_unique<TColumn>())->Name = caption;
    };
    for (const char* caption : {"ФИО", "Табельный номер", "Подразделение", "Субподразделение"})
        text(Translated(caption));
    for (int day = 0; day < DayCount(); ++day)
        text(ShortDateText(Period().StartDate.addDays(day)));
    for (const char* caption : {"Часы по графику", "Фактически отработано"})
        text(Translated(caption));
    // One column per code of fTotalDevs, so fTotalDevs has to be complete before AddColumns runs.
    for (int code = 0; code < fTotalDevs.Count(); ++code)
        text(fTotalDevs.GetName(code));
    for (const char* caption :
         {"Итого оплачиваемых", "Итого неоплачиваемых", "Часы переработки", "Часы недоработки"})
        text(Translated(caption));
}

void TDevReport::BuildTable() {
    // The union of all codes, gathered person by person in ID order; the code columns keep the
    // order in which each code was first met.
    fTotalDevs.Clear();
    for (const auto& person : fPeopleInfo)
        for (int code = 0; code < person->TotDevs().Count(); ++code)
            fTotalDevs.Add(person->TotDevs().GetName(code), person->TotDevs().GetMinutes(code));
    AddColumns();
    // One line of cells reused for every line of every person: a cell costs its text only.
    std::vector<QVariant> row(static_cast<std::size_t>(fDataTable.ColumnCount()));
    for (int index = 0; index < PersonCount(); ++index)
        AddPersonLines(index, row);
    ShowColumns();
    // Resets the header state, so the next header click sorts ascending.
    fHeaderColumn = -1;
}

void TDevReport::AddPersonLines(int index, std::vector<QVariant>& row) {
    TTimePeopleInfo1& person = PersonAt(index);
    const auto dayCount = static_cast<std::size_t>(DayCount());
    const TMonthDayTimeInfos& days = person.Days();
    // Until the first sort the people stand in ID order.
    person.SortIndex = index;
    std::fill(row.begin(), row.end(), QVariant());
    row[drcColor] = LineColor(index);
    row[drcPerson] = index;
    row[drcLine] = 0;
    row[drcSortIndex] = index;
    row[drcID] = person.ID;
    row[drcFIO] = person.FIO;
    row[drcTabNum] = person.TabNum;
    row[drcWorkSite] = person.WorkSite;
    row[drcWorkSubSite] = person.WorkSubSite;

    const TCalcSwitches calc = CalcSwitches();
    // The number of detail lines is the largest number of codes on any one day; days with 1, 3 and
    // 0 codes give 3 detail lines.
    int detailLines = 0;
    for (std::size_t day = 0; day < dayCount; ++day) {
        row[drcFirstDay + day] = StdDayCellText(days[day], calc);
        detailLines = std::max(detailLines, days[day].Devs().Count());
    }
    // Walks the columns after the days in the same order AddColumns captioned them; the two must
    // change together.
    auto cell = row.begin() + ShedTimeColumn();
    *cell++ = MinutesToStr(person.TotShedTime);
    *cell++ = MinutesToStr(person.TotRealDevTime);
    for (int code = 0; code < fTotalDevs.Count(); ++code) {
        const QString& name = fTotalDevs.GetName(code);
        *cell++ = DeviationMinutesText(name, person.TotDevs().MinutesOf(name));
    }
    for (const int minutes :
         {person.TotPayableTime, person.TotNonPayableTime, person.TotOverTime, person.TotNonOverTime})
        *cell++ = MinutesToStr(minutes);
    fDataTable.AddRow(row);

    // Detail line k shows the k-th deviation of each day; the totals stay empty.
    std::fill(row.begin() + ShedTimeColumn(), row.end(), QVariant());
    for (int line = 1; line <= detailLines; ++line) {
        row[drcLine] = line;
        for (std::size_t day = 0; day < dayCount; ++day) {
            const TDeviationsList& devs = days[day].Devs();
            // Detail line k shows the day's code at index k-1; a day with fewer codes stays empty.
            row[drcFirstDay + day] =
                line <= devs.Count()
                    ? QVariant(DeviationMinutesText(devs.GetName(line - 1), devs.GetMinutes(line - 1)))
                    : QVariant();
        }
        fDataTable.AddRow(row);
    }
}

void TDevReport::ShowColumns() {
    for (std::size_t j = 0; j < fColVisibling.size(); ++j)
        fDataTable.Columns(drcFIO + static_cast<int>(j)).SetVisible(fColVisibling[j]);
    // Counts the shown flags, "ФИО" included since SetColVisibling forces it on.
    fRealDopColumns = static_cast<int>(std::count(fColVisibling.begin(), fColVisibling.end(), true));
}

int TDevReport::DayOfGridColumn(int gridColumn) const {
    if (fDataTable.RowCount() == 0)
        return -1;
    // The grid counts the visible columns only.
    int shown = -1;
    for (int column = 0; column < fDataTable.ColumnCount(); ++column) {
        // shown only advances on visible columns; with the first five columns hidden, "ФИО" and
        // "Подразделение" shown and "Табельный номер" hidden, grid column 3 is table column 9,
        // which is day 0.
        if (!fDataTable.Columns(column).Visible() || ++shown != gridColumn)
            continue;
        const int day = column - drcFirstDay;
        return day >= 0 && day < DayCount() ? day : -1;
    }
    return -1;
}

QDate TDevReport::DateOfGridColumn(int gridColumn) const {
    const int day = DayOfGridColumn(gridColumn);
    return day < 0 ? QDate() : Period().StartDate.addDays(day);
}

void TDevReport::SortPeople(TTable& view, std::span<const TPersonText> keys, bool ascending) {
    std::vector<int> order(static_cast<std::size_t>(PersonCount()));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort over person indexes: people with equal keys keep their ID order in both
    // directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const TPeopleInfo& first = Person(a);
        const TPeopleInfo& second = Person(b);
        for (const TPersonText key : keys) {
            const int result = CompareLocaleText(first.*key, second.*key);
            if (result != 0)
                return ascending ? result < 0 : result > 0;
        }
        return false;
    });
    for (std::size_t position = 0; position < order.size(); ++position)
        PersonAt(order[position]).SortIndex = static_cast<int>(position);

    TIntegerColumn& color = IntegerColumn(fDataTable, drcColor);
    TIntegerColumn& sortIndex = IntegerColumn(fDataTable, drcSortIndex);
    const TIntegerColumn& line = IntegerColumn(fDataTable, drcLine);
    // Every row takes its person's new position, so detail lines move and recolour together with
    // their main line.
    for (int row = 0; row < fDataTable.RowCount(); ++row) {
        const int position = Person(PersonOfRow(row)).SortIndex;
        sortIndex.SetInteger(row, position);
        color.SetInteger(row, LineColor(position));
    }
    view.SetUserSort([&sortIndex, &line](int row1, int row2) {
        const int result = Compare(sortIndex.GetInteger(row1), sortIndex.GetInteger(row2));
        return result != 0 ? result : Compare(line.GetInteger(row1), line.GetInteger(row2));
    });
}

void TDevReport::Sort(TTable& view) {
    // Keys are "Подразделение" then "ФИО", always ascending.
    static constexpr std::array<TPersonText, 2> keys{&TPeopleInfo::WorkSite, &TPeopleInfo::FIO};
    SortPeople(view, keys, true);
    fHeaderColumn = -1;
}

bool TDevReport::SortByHeader(TTable& view, int column) {
    // The person columns drcFIO … drcWorkSubSite, in table order.
    static constexpr std::array<TPersonText, 4> keys{&TPeopleInfo::FIO, &TPeopleInfo::TabNum,
                                                     &TPeopleInfo::WorkSite, &TPeopleInfo::WorkSubSite};
    if (column < drcFIO || column > drcWorkSubSite)
        return false;
    // The first click on a header sorts ascending, a second on the same header descending, and a
    // third ascending again because fHeaderAscending is then false.
    const bool ascending = !(column == fHeaderColumn && fHeaderAscending);
    // Picks one key, at column - drcFIO, so the keys array must list the person columns in table
    // order.
    SortPeople(view, std::span(&keys[static_cast<std::size_t>(column - drcFIO)], 1), ascending);
    fHeaderColumn = column;
    fHeaderAscending = ascending;
    return true;
}

QString TDevReport::CountStatusText() const {
    // People, not lines: detail lines belong to the person above them.
    return SelectedPeopleStatusText(PersonCount());
}

QString TDevReport::RowStatusText(int physicalRow) const {
    // Rows outside the table give an empty text rather than throwing from Person.
    if (physicalRow < 0 || physicalRow >= fDataTable.RowCount())
        return {};
    const TTimePeopleInfo1& person = Person(PersonOfRow(physicalRow));
    return PersonStatusText(person.FIO, person.TabNum, person.WorkSite);
}

const TTimePeopleInfo* TDevReport::RowPerson(int physicalRow) const {
    return physicalRow >= 0 && physicalRow < fDataTable.RowCount() ? &Person(PersonOfRow(physicalRow))
                                                                   : nullptr;
}

int TDevReport::ColorColumn() const {
    return drcColor;
}

QString TDevReport::LegendText() const {
    return StdLegendText(CalcSwitches());
}

QString TDevReport::PrintTitle() const {
    return Translated("Отчет о рабочем времени для подразделений: ") + Depots();
}

std::vector<TExportColumnGroup> TDevReport::ExportGroups() {
    const auto columns = [this](int from, int to) {
        std::vector<TColumn*> result;
        for (int index = from; index < to; ++index)
            result.push_back(&fDataTable.Columns(index));
        return result;
    };
    std::vector<TExportColumnGroup> groups;
    // The range drcID to drcFIO holds only the ID column.
    groups.push_back({Translated("Первичный ключ"), columns(drcID, drcFIO), false});
    for (int index = drcFIO; index <= drcWorkSubSite; ++index) {
        const auto choice = static_cast<std::size_t>(index - drcFIO);
        groups.push_back({fDataTable.Columns(index).Name, columns(index, index + 1),
                          choice < fColVisibling.size() ? fColVisibling[choice] : true});
    }
    // Day data spans drcFirstDay up to, not including, "Часы по графику".
    groups.push_back({Translated("Подневные данные"), columns(drcFirstDay, ShedTimeColumn()), true});
    groups.push_back(
        {Translated("Итоговые данные"), columns(ShedTimeColumn(), fDataTable.ColumnCount()), true});
    return groups;
}

QStringList TDevReport::HeadingLines() const {
    return WorkTimeHeadingLines(Period(), Depots());
}

void TDevReport::OrderMainLines(const TTable& grid) {
    std::vector<int> position(static_cast<std::size_t>(fDataTable.RowCount()));
    // Maps each physical row to its place in the grid; rows the grid does not reach stay at 0.
    for (int row = 0; row < grid.RowCount() && row < fDataTable.RowCount(); ++row)
        position[static_cast<std::size_t>(grid.IndexedToReal(row))] = row;
    const TIntegerColumn& line = IntegerColumn(fDataTable, drcLine);
    fMainLines.SetData(&fDataTable);
    fMainLines.SetUserSort([&](int row1, int row2) {
        const bool detail1 = line.GetInteger(row1) != 0;
        const bool detail2 = line.GetInteger(row2) != 0;
        if (detail1 != detail2)
            return detail1 ? 1 : -1;
        return Compare(position[static_cast<std::size_t>(row1)], position[static_cast<std::size_t>(row2)]);
    });
    // A table with no columns and one row per person, so the export reads only the first
    // PersonCount entries of fMainLines, which are the main lines.
    fMainLineCount.SetRowCount(PersonCount());
}

TExportRequest TDevReport::ExportRequest(const TTable& grid, std::vector<TExportColumnGroup> groups,
                                         const QString& fileName, int fileType) {
    const TColumn* firstDay = &fDataTable.Columns(drcFirstDay);
    // Day data counts as wanted when any checked group holds the first day column.
    const bool withDays =
        std::any_of(groups.begin(), groups.end(), [firstDay](const TExportColumnGroup& group) {
            return group.Checked &&
                   std::find(group.Columns.begin(), group.Columns.end(), firstDay) != group.Columns.end();
        });
    TExportRequest request;
    request.Groups = std::move(groups);
    request.Table = &fDataTable;
    request.Order = &grid;
    // Without day data the export reads the columnless row-count table through the main-line
    // order, while the group columns still point into fDataTable.
    if (!withDays) {
        OrderMainLines(grid);
        request.Table = &fMainLineCount;
        request.Order = &fMainLines;
    }
    request.Comment = ExportCommentFor(fileName);
    request.FileName = fileName;
    request.FileType = fileType;
    request.Heading = HeadingLines();
    request.EmptyTextMessage = DevEmptyTextExportText();
    return request;
}

QString DevEmptyTextExportText() {
    return Translated("Пустой отчет невозможно экспортировать в текстовый файл с разделителями");
}

void CheckDevReportSetup(TReportRequest& request, QDate today) {
    // The setup dialog has the working-time report's controls and checks.
    CheckStdReportSetup(request, today);
}

TReportOutput BuildDevReport(TFbStatement& statement, const TReportRequest& request, TCalcOptions options) {
    return BuildWorkTimeFamilyReport<TDevReport>(statement, request, std::move(options));
}
