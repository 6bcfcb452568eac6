#pragma once
// Late arrivals, early departures and absentees: what the three reports share.
//
// The three reports read each person's passes against the work intervals and inter-shift intervals
// of the person's work group directly, without the per-day totals of the other reports. Each marks
// day cells of a person; a person gets a row only when a cell holds something. The table, its sort,
// its texts and its export items are the same in all three:
//
//   col 0    hidden, no text     the person's position in PeopleInfo()
//   col 1    hidden "ID"         OW_ID
//   col 2-5  "ФИО", "Табельный номер", "Подразделение", "Субподразделение"
//   col 6…   one per day, captioned with its date: the day's entries joined by ", "
//
// The report window and zentrop-cli both build a report through its Build…Report function
// (latearrivals.h, earlydepartures.h, absentees.h), which returns it computed and sorted:
//
//   TReportOutput output = BuildLateArrivalsReport(statement, request);
//   ExportReport(ReportExportRequest(output, fileName, eftHTML));   // what "Экспорт..." writes

#include "exportflow.h"
#include "globaloptions.h"
#include "report.h"
#include "reportoutput.h"
#include "reportrequest.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

class TFbStatement;

enum TLatenessKind { lkLateArrivals, lkEarlyDepartures, lkAbsentees };

// The columns of the table.
enum TLatenessColumn : int {
    lcPosition = 0,
    lcID,
    lcFIO,
    lcTabNum,
    lcWorkSite,
    lcWorkSubSite,
    lcFirstDay // the first day column
};

// Calls visit(start, finish) for the shift windows of a group, in time order: the stretches
// between inter-shift intervals (bounds inclusive) that hold the passes of one shift. The whole axis
// when the group has no inter-shift intervals; otherwise from 0 to the first one's start (unless
// that start is negative), between consecutive ones, and from the last one's finish to the end of
// the axis (when it ends before). A group without an axis has none.
template <typename Visit> void ForEachShiftWindow(const TWorkGroup& group, Visit&& visit);

// The group's work intervals, ordered by start; none for a group without an axis.
inline std::span<const TPracticMinuteInterval> WorkIntervalsOf(const TWorkGroup& group) {
    return group.Intervals() ? group.Intervals()->Items() : std::span<const TPracticMinuteInterval>();
}

// The setup checks of the three reports. Each returns the message that refuses the choice, empty
// when it is accepted.
//
// The period (CheckReportDays with this dialog's wording): a first day after today gives "Нельзя
// создать отчет для будущего.", more than 31 days "Нельзя создать отчет длиною больше месяца.";
// dates in reverse order are swapped.
QString CheckLatenessPeriod(QDate& firstDay, QDate& lastDay);
// The minutes of the late-arrival and early-departure setups, 0 to 99; anything else (the dialog's
// field lets through at most two digits, so in practice an empty field) gives "Введите минуты.".
QString CheckLatenessMinutes(const QString& text);
// The tolerance field's value (LastTime) after CheckLatenessMinutes accepted it.
int LatenessMinutes(const QString& text);
// The period check on a request, as the command line's report kinds take it: raises
// EReportSetupError with CheckLatenessPeriod's message; swapped days are put in order.
void CheckLatenessSetup(TReportRequest& request, QDate today);

// What the three reports share: the calculation without per-day totals (a person's passes are
// collected and handed to ExaminePasses, people without a work group are passed over), the day
// cells the examination fills, the table built from them and everything the window shows of it.
class TLatenessReport : public TReport {
public:
    // judging: per work interval or over the whole shift (the global option LatingType); it is
    // taken when the report is made, like the other options of the calculation.
    TLatenessReport(TLatenessKind kind, TFbStatement& statement, TLatingType judging,
                    TCalcOptions options = TCalcOptions::Current());
    ~TLatenessReport() override;

    TLatenessKind Kind() const { return fKind; }
    TLatingType Judging() const { return fJudging; }
    // The tolerance of the last calculation (LastTime).
    int LastTime() const { return fLastTime; }

    // "Сортировать": by "Подразделение", ties by "ФИО", each by its column's comparison.
    void Sort(TTable& view) override;

    // The person of a physical row, through the hidden position column.
    const TTimePeopleInfo& PersonOfRow(int phisicalRow) const;
    // The day (0 = the first day of the period) of a grid column, which counts the visible columns
    // only: the days follow the four person columns. -1 for the other columns and when the table
    // has no rows. A double click there opens the person's passes of that day.
    int DayOfGridColumn(int gridColumn) const;
    QDate DateOfGridColumn(int gridColumn) const override;

    // "Опоздавшие", "Ушедшие раньше", "Неявившиеся".
    QString Caption() const;
    // The text of the "Легенда" box.
    QString LegendText() const override;
    // The printed title: "Отчет об опоздавших для подразделений: " and the departments text.
    QString PrintTitle() const override;
    // The status bar: after the report is made, and on the row shown at a physical row.
    QString CountStatusText() const override;
    QString RowStatusText(int phisicalRow) const override;
    const TTimePeopleInfo* RowPerson(int physicalRow) const override;

    // The export dialog's items, "Первичный ключ" unchecked and the others checked.
    std::vector<TExportColumnGroup> ExportGroups() override;
    // "Отчет об опоздавших за период с 01.03.2027 по 31.03.2027." and the departments line.
    QStringList HeadingLines() const override;

protected:
    // Before the first person: a report that changes the work groups for its judging does it here,
    // so every person of a group is computed against the same schedule.
    virtual void PrepareWorkGroup(TWorkGroup& group) {}
    // Fills the person's day cells from the passes (time order, even count, grouped by window).
    virtual void ExaminePasses(const TWorkGroup& group, std::span<const TPassEvent> passes) = 0;

    // "hh:mm (hh:mm)": a moment of the day and a number of minutes, added to the day's cell.
    void AddTimeEntry(int day, int minuteOfDay, int minutes);
    // "--:-- (hh:mm)": a work interval missed entirely, with its length.
    void AddMissedEntry(int day, int minutes);
    // "*" unless the day's cell already holds a text.
    void MarkDay(int day);

    void OpenCalculationQueries() override;
    void CalcPerson(TTimePeopleInfo& person) override;
    void BuildTable() override;

private:
    // moment + " (" + the minutes + ")", joined to what the day's cell holds by ", ".
    void AddEntry(int day, const QString& moment, int minutes);
    QString& Cell(int day);
    void AddColumns();
    bool RowHasEntries(std::size_t person) const;

    const TLatenessKind fKind;
    const TLatingType fJudging;
    TPassEvents fPersonPasses;
    // The day cells of every person, person after person (DayCount() each); empty texts cost no
    // allocation.
    std::vector<QString> fCells;
    std::size_t fCurrentPerson = 0;
};

// Computes the report for the request on the statement (its read transaction started), tables it
// and sorts its view with "Сортировать"; the export groups and heading lines are those first
// offered. Per-person errors go to request.Params.Errors; failures of the calculation as a whole
// pass on. Each report's Build…Report function calls it with its own report object.
TReportOutput BuildLatenessReport(std::unique_ptr<TLatenessReport> report, const TReportRequest& request);

template <typename Visit> void ForEachShiftWindow(const TWorkGroup& group, Visit&& visit) {
    const TGluedIntervalList* list = group.ShiftIntervals();
    if (!list)
        return;
    const std::span<const TPracticMinuteInterval> shifts = list->Items();
    const int axis = list->MaxTime();
    if (shifts.empty()) {
        visit(0, axis);
        return;
    }
    if (shifts.front().Start >= 0)
        visit(0, shifts.front().Start);
    for (std::size_t k = 1; k < shifts.size(); ++k)
        visit(shifts[k - 1].Finish, shifts[k].Start);
    if (shifts.back().Finish < axis)
        visit(shifts.back().Finish, axis);
}
