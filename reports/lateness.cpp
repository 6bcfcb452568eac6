// Late arrivals, early departures and absentees: what the three reports share.
#include "lateness.h"

#include "clock.h"
#include "reportsetup.h"
#include "reportsort.h"
#include "reporttexts.h"
#include "scheduleperiod.h"
#include "timetext.h"
#include "translation.h"

#include <QVariant>

namespace {

// Each user-visible text goes through TranslateText from its UTF-8 source.
QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

// The texts that tell the three reports apart.
struct TLatenessTexts {
    const char* Caption;
    const char* Legend;      // after the line "Содержимое ячейки:"
    const char* PrintTitle;  // followed by the departments text
    const char* PeriodStart; // followed by "<first day> по <last day>."
};

// Indexed by kind, so the entry at that position serves that kind: late arrivals first, then early
// departures, then absentees.
const TLatenessTexts& TextsOf(TLatenessKind kind) {
    static const TLatenessTexts texts[] = {
        {"Опоздавшие",
         "Время прихода (опоздание), ...\r\n\r\n--:-- - полностью пропущенный интервал рабочего времени",
         "Отчет об опоздавших для подразделений: ", "Отчет об опоздавших за период с "},
        {"Ушедшие раньше",
         "Время ухода (на сколько раньше), ...\r\n\r\n--:-- - полностью пропущенный интервал рабочего "
         "времени",
         "Отчет об ушедших раньше для подразделений: ", "Отчет об ушедших раньше за период с "},
        {"Неявившиеся", "* - если человек пропустил целый рабочий день",
         "Отчет о непришедших для подразделений: ", "Отчет о непришедших за период с "},
    };
    return texts[kind];
}

// The four visible person columns come before the days in every view of the table.
constexpr int kVisiblePersonColumns = lcFirstDay - lcFIO;

} // namespace

// Reports a refused period as the error's message instead of raising it; the days are rewritten
// with the checked ones only when the check passes, so on failure they stay as entered. An empty
// result means accepted.
QString CheckLatenessPeriod(QDate& firstDay, QDate& lastDay) {
    try {
        const TReportDays days = CheckReportDays(firstDay, lastDay, TClock::Now().date(), fwForFuture);
        firstDay = days.First;
        lastDay = days.Last;
    } catch (const EReportSetupError& error) {
        return error.Message();
    }
    return {};
}

// Same check as CheckLatenessPeriod against the given today, but it raises EReportSetupError and
// writes the checked days back into request.Params.
void CheckLatenessSetup(TReportRequest& request, QDate today) {
    const TReportDays asked = ReportDaysOf(request.Params);
    SetReportDays(request.Params, CheckReportDays(asked.First, asked.Last, today, fwForFuture));
}

QString CheckLatenessMinutes(const QString& text) {
    bool ok = false;
    // Accepts a whole number from 0 to 99 after trimming: " 15 " passes; "100", "-1", "1.5" or an
    // empty text give the message.
    const int minutes = text.trimmed().toInt(&ok);
    if (!ok || minutes < 0 || minutes > 99)
        return Translated("Введите минуты.");
    return {};
}

int LatenessMinutes(const QString& text) {
    // toInt gives 0 for text that is not a number, so the text should pass CheckLatenessMinutes
    // first.
    return text.trimmed().toInt();
}

TLatenessReport::TLatenessReport(TLatenessKind kind, TFbStatement& statement, TLatingType judging,
                                 TCalcOptions options)
    : TReport(statement, std::move(options)), fKind(kind), fJudging(judging) {}

TLatenessReport::~TLatenessReport() = default;

void TLatenessReport::OpenCalculationQueries() {
    // Order matters: every group is prepared once after the base's queries are open and before any
    // person is computed, and fPeopleInfo must be loaded here, since it sizes the cells as people
    // × days, all empty.
    TReportCalculation::OpenCalculationQueries();
    for (int i = 0; i < fWorkGroups.GetGroupCount(); ++i)
        PrepareWorkGroup(fWorkGroups.GetGroups(i));
    fCells.assign(fPeopleInfo.size() * static_cast<std::size_t>(DayCount()), QString());
    fCurrentPerson = 0;
}

// The search only moves forward, so it relies on calls coming in fPeopleInfo order; people with no
// call are skipped over.
void TLatenessReport::CalcPerson(TTimePeopleInfo& person) {
    // People are computed in loading order: the person's cells follow the previous person's.
    while (fCurrentPerson < fPeopleInfo.size() && fPeopleInfo[fCurrentPerson].get() != &person)
        ++fCurrentPerson;
    // Compared by address with the shared empty group; such a person's cells stay empty, so the
    // person gets no row.
    const TWorkGroup& group = WorkGroupOf(person);
    // Without a schedule there is nothing to be late for, to leave early from or to miss.
    if (&group == &fEmptyWorkGroup)
        return;
    // The collected fPersonPasses go to the subclass's ExaminePasses, which writes cells for
    // fCurrentPerson.
    CollectPersonPasses(fFirstEnter, fFirstExit, fPersonPasses, fMustBeInOut, group, group.ShiftIntervals(),
                        PersonPassRows(), Period());
    ExaminePasses(group, fPersonPasses);
}

QString& TLatenessReport::Cell(int day) {
    // Cells are person-major: with 31 days, person 2's day 4 is index 2 × 31 + 4 = 66.
    return fCells[fCurrentPerson * static_cast<std::size_t>(DayCount()) + static_cast<std::size_t>(day)];
}

void TLatenessReport::AddEntry(int day, const QString& moment, int minutes) {
    if (day < 0 || day >= DayCount())
        return; // a moment outside the period (an exit at midnight after the last day) has no cell
    QString& cell = Cell(day);
    // Several entries of one day are joined by ", ", each the moment followed by the minutes in
    // parentheses.
    if (!cell.isEmpty())
        cell += QLatin1String(", ");
    cell += moment;
    cell += QLatin1String(" (");
    cell += MinutesToStr(minutes);
    cell += u')';
}

void TLatenessReport::AddTimeEntry(int day, int minuteOfDay, int minutes) {
    AddEntry(day, MinutesToStr(minuteOfDay), minutes);
}

void TLatenessReport::AddMissedEntry(int day, int minutes) {
    AddEntry(day, QStringLiteral("--:--"), minutes);
}

void TLatenessReport::MarkDay(int day) {
    if (day < 0 || day >= DayCount())
        return;
    // Only an empty cell gets "*", so an earlier entry keeps its text; an entry added after the
    // mark is appended to the "*".
    QString& cell = Cell(day);
    if (cell.isEmpty())
        cell = QStringLiteral("*");
}

bool TLatenessReport::RowHasEntries(std::size_t person) const {
    const std::size_t days = static_cast<std::size_t>(DayCount());
    // Once BuildTable has cleared fCells, every row reads as empty.
    if ((person + 1) * days > fCells.size())
        return false;
    for (std::size_t day = 0; day < days; ++day)
        if (!fCells[person * days + day].isEmpty())
            return true;
    return false;
}

void TLatenessReport::AddColumns() {
    // All columns are dropped first, so building again does not stack a second set.
    while (fDataTable.ColumnCount() > 0)
        fDataTable.DeleteColumn(fDataTable.ColumnCount() - 1);
    // The hidden first column holds each row's index into fPeopleInfo and the second the hidden
    // ID; this order and that of the person columns must match the lc indices BuildTable writes
    // to.
    fDataTable.AddColumn(std::make_unique<TOnlyIntegerColumn>())->SetVisible(false);
    TColumn* id = fDataTable.AddColumn(std::make_unique<TIntegerColumn>());
    id->Name = QStringLiteral("ID");
    id->SetVisible(false);
    for (const char* caption : {"ФИО", "Табельный номер", "Подразделение", "Субподразделение"})
        fDataTable.AddColumn(std::make_unique<TColumn>())->Name = Translated(caption);
    for (int day = 0; day < DayCount(); ++day)
        fDataTable.AddColumn(std::make_unique<TColumn>())->Name =
            ShortDateText(Period().StartDate.addDays(day));
}

void TLatenessReport::BuildTable() {
    AddColumns();
    const std::size_t days = static_cast<std::size_t>(DayCount());
    std::vector<QVariant> row(lcFirstDay + days);
    for (std::size_t i = 0; i < fPeopleInfo.size(); ++i) {
        // Only people with at least one cell get a row, so CountStatusText counts people with
        // entries.
        if (!RowHasEntries(i))
            continue;
        const TTimePeopleInfo& person = *fPeopleInfo[i];
        // The stored index lets PersonOfRow find the person once the view is sorted.
        row[lcPosition] = static_cast<int>(i);
        row[lcID] = person.ID;
        row[lcFIO] = person.FIO;
        row[lcTabNum] = person.TabNum;
        row[lcWorkSite] = person.WorkSite;
        row[lcWorkSubSite] = person.WorkSubSite;
        // Texts are moved into the row, and the emptied cells are dropped after the loop.
        for (std::size_t day = 0; day < days; ++day)
            row[lcFirstDay + day] = std::move(fCells[i * days + day]);
        fDataTable.AddRow(std::span<const QVariant>(row));
    }
    fCells.clear(); // the table holds the texts now
}

void TLatenessReport::Sort(TTable& view) {
    SortByDepartmentAndName(view, fDataTable.Columns(lcWorkSite), fDataTable.Columns(lcFIO));
}

const TTimePeopleInfo& TLatenessReport::PersonOfRow(int phisicalRow) const {
    const auto& position = static_cast<const TIntegerColumn&>(fDataTable.Columns(lcPosition));
    const qint32 index = position.GetInteger(phisicalRow);
    if (index < 0 || static_cast<std::size_t>(index) >= fPeopleInfo.size())
        throw ERangeError::InvalidIndex(index);
    return *fPeopleInfo[static_cast<std::size_t>(index)];
}

const TTimePeopleInfo* TLatenessReport::RowPerson(int physicalRow) const {
    // Unlike PersonOfRow, an out-of-range row gives nullptr instead of raising.
    return physicalRow >= 0 && physicalRow < fDataTable.RowCount() ? &PersonOfRow(physicalRow) : nullptr;
}

int TLatenessReport::DayOfGridColumn(int gridColumn) const {
    // Grid columns count only the visible ones, so grid column kVisiblePersonColumns is day 0;
    // with no rows, or outside the days, the result is -1.
    const int day = gridColumn - kVisiblePersonColumns;
    return fDataTable.RowCount() > 0 && day >= 0 && day < DayCount() ? day : -1;
}

QDate TLatenessReport::DateOfGridColumn(int gridColumn) const {
    const int day = DayOfGridColumn(gridColumn);
    return day < 0 ? QDate() : StartDate().addDays(day);
}

QString TLatenessReport::Caption() const {
    return Translated(TextsOf(fKind).Caption);
}

QString TLatenessReport::LegendText() const {
    return LegendHeading() + QLatin1String("\r\n") + Translated(TextsOf(fKind).Legend);
}

QString TLatenessReport::PrintTitle() const {
    return Translated(TextsOf(fKind).PrintTitle) + Depots();
}

QString TLatenessReport::CountStatusText() const {
    return SelectedPeopleStatusText(fDataTable.RowCount());
}

QString TLatenessReport::RowStatusText(int phisicalRow) const {
    if (phisicalRow < 0 || phisicalRow >= fDataTable.RowCount())
        return {};
    const TTimePeopleInfo& person = PersonOfRow(phisicalRow);
    return PersonStatusText(person.FIO, person.TabNum, person.WorkSite);
}

std::vector<TExportColumnGroup> TLatenessReport::ExportGroups() {
    std::vector<TExportColumnGroup> groups;
    const auto group = [&](const char* caption, int first, int count, bool checked) {
        TExportColumnGroup item{Translated(caption), {}, checked};
        for (int column = first; column < first + count; ++column)
            item.Columns.push_back(&fDataTable.Columns(column));
        groups.push_back(std::move(item));
    };
    // The primary key is offered but unchecked by default; all day columns form one group.
    group("Первичный ключ", lcID, 1, false);
    group("ФИО", lcFIO, 1, true);
    group("Табельный номер", lcTabNum, 1, true);
    group("Подразделение", lcWorkSite, 1, true);
    group("Субподразделение", lcWorkSubSite, 1, true);
    group("Подневные данные", lcFirstDay, DayCount(), true);
    return groups;
}

QStringList TLatenessReport::HeadingLines() const {
    // The printed last day is the one before FinishDate(), the period's end being the day after
    // its last day.
    return ExportHeadingLines(Translated(TextsOf(fKind).PeriodStart) + ShortDateText(StartDate()) +
                                  Translated(" по ") + ShortDateText(FinishDate().addDays(-1)) + u'.',
                              Depots());
}

TReportOutput BuildLatenessReport(std::unique_ptr<TLatenessReport> report, const TReportRequest& request) {
    report->StartCreatingReport(request.Params);
    return MakeReportOutput(std::move(report));
}
