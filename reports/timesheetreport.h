#pragma once

#include "globaloptions.h"
#include "report.h"
#include "reportoutput.h"
#include "reportrequest.h"
#include "timesheetform.h"
#include "timesheetperiod.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TFbStatement;
class TTable;

// Columns of the timesheet's table: the person, one column per day from tcFirstDay, then the three
// totals (whole month: 1–15, 16–31 and the month; interval: the interval, then two hidden empty
// columns).
enum TTimesheetColumn : int {
    tcID = 0,          // "ID": OW_ID, hidden
    tcFIO = 1,         // "ФИО"
    tcTabNum = 2,      // "Табельный номер"
    tcWorkSite = 3,    // "Подразделение"
    tcWorkSubSite = 4, // "Субподразделение"
    tcFirstDay = 5     // day k is column tcFirstDay + k
};
inline constexpr int kTimesheetTotalColumns = 3;

// The timesheet "Стандартный табель": per person the worked time of every day of one month or of a
// part of one, the days that count as worked days, and days and hours per part of the period and
// for the whole. Everything its window shows and does apart from drawing: the table, its sort, the
// legend and status texts, the export groups and heading lines, the day a grid column stands for,
// and the printed form ("Табель...") as data.
//
// The table has one row per person in loading order, so a physical row is also the index of its
// person (Person).
class TTimesheetReport : public TReport {
public:
    // MarkWorkDays: a scheduled day counts as a worked day whatever was worked (the global option).
    explicit TTimesheetReport(TFbStatement& statement, TCalcOptions options = TCalcOptions::Current(),
                              bool markWorkDays = GlobalOptions().MarkWorkDays);

    const TTimesheetPeriod& TimesheetPeriod() const { return fTimesheetPeriod; }
    int PersonCount() const { return static_cast<int>(PeopleInfo().size()); }
    // The person of a physical row: people in loading order (ascending OW_ID).
    const TTimePeopleInfo1& Person(int index) const;

    // The date of a grid column, which counts the visible columns only; invalid for the other
    // columns and when the table has no rows. Double-clicking such a cell opens the person's passes
    // of that day.
    QDate DateOfGridColumn(int gridColumn) const override;

    // "Сортировать": by "Подразделение", then by "ФИО".
    void Sort(TTable& view) override;
    // The presentation of the report (TReport).
    QString CountStatusText() const override;
    QString RowStatusText(int physicalRow) const override;
    const TTimePeopleInfo* RowPerson(int physicalRow) const override;
    QString LegendText() const override;
    QString PrintTitle() const override;

    // The export dialog's check list as first offered: "Первичный ключ" unchecked, the rest checked.
    std::vector<TExportColumnGroup> ExportGroups() override;
    // "Отчет о рабочем времени (стандартный табель) за период с " + first + " по " + last + "." and
    // the departments line.
    QStringList HeadingLines() const override;

    // "Табель...": the printed form, dated today (by the program's clock when not given).
    TTimesheetForm Form(QDate today) const;
    TTimesheetForm Form() const;
    bool PrintsForm() const override { return true; }
    TTimesheetForm PrintedForm() const override { return Form(); }

protected:
    std::unique_ptr<TTimePeopleInfo> CreatePeopleInfo() override;
    void BuildTable() override;

private:
    void AddColumns();

    const bool fMarkWorkDays;
    TTimesheetPeriod fTimesheetPeriod;
};

// The setup dialog's checks on OK, in its order: the period (a first day after today or more than
// 31 days refused, swapped days put in order in the request), then both days in one month.
// Raises EReportSetupError. The people are checked once they are selected (CheckSelectedPeople).
void CheckTimesheetSetup(TReportRequest& request, QDate today);
// The same as the message to show, empty when the setup is accepted.
QString TimesheetSetupError(TReportRequest& request, QDate today);

// The report built for the request on the statement (its read transaction started): the period
// checked to lie in one month (EReportSetupError), computed, tabled, and its view sorted with
// "Сортировать". Per-person errors go to request.Params.Errors; failures of the calculation as a
// whole pass on. Without markWorkDays the program's option MarkWorkDays decides.
TReportOutput BuildTimesheetReport(TFbStatement& statement, const TReportRequest& request,
                                   TCalcOptions options = TCalcOptions::Current());
TReportOutput BuildTimesheetReport(TFbStatement& statement, const TReportRequest& request,
                                   TCalcOptions options, bool markWorkDays);
