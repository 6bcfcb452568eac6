#pragma once

// What the tests of the reports with deviations share: the deviation types of the schema's
// catalogue, a report built as the command line builds it, and the texts of its lines.

#include "calcfixture.h"
#include "devreport.h"
#include "devtimesheet.h"
#include "reportsetup.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The seeded catalogue: sick leave (counts as work, paid, limited by OWNERSICKS), a business trip
// (counts, paid), time off (counts, unpaid), unpaid leave (listed only), truancy (subtracted).
enum { dvSick = 1, dvTrip = 3, dvTimeOff = 6, dvUnpaidLeave = 7, dvTruancy = 8 };

// Every period of these tests lies before this moment.
inline const QDateTime kDevNow(QDate(2027, 4, 15), QTime(12, 0));

inline QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The report of the people over first..last, with the whole calculation of the program.
inline TReportOutput BuildDev(TCalcDatabase& db, TDevReportVariant variant, const std::vector<int>& people,
                              QDate first, QDate last, const QString& depots = QString(),
                              bool markWorkDays = false) {
    TReportRequest request;
    SetReportDays(request.Params, {first, last});
    for (const int id : people)
        request.Params.IDs.Add(id);
    request.Params.FieldName = depots;
    if (variant == drvWorkTime)
        return BuildDevReport(db.StartReport(), request, TCalcOptions{});
    // The program's option MarkWorkDays is off in the tests; with it on the report is built as
    // BuildDevTimesheetReport builds it.
    if (!markWorkDays)
        return BuildDevTimesheetReport(db.StartReport(), request, TCalcOptions{});
    auto report = std::make_unique<TDevTimesheetReport>(db.StartReport(), TCalcOptions{}, markWorkDays);
    report->StartCreatingReport(request.Params);
    return MakeReportOutput(std::move(report));
}

// The export groups as "caption:first column+count", unchecked ones marked "~".
inline QStringList GroupTexts(const std::vector<TExportColumnGroup>& groups) {
    QStringList texts;
    for (const TExportColumnGroup& group : groups)
        texts << QStringLiteral("%1%2:%3+%4")
                     .arg(group.Checked ? QString() : QStringLiteral("~"), group.Caption)
                     .arg(group.Columns.empty() ? -1 : group.Columns.front()->Index())
                     .arg(group.Columns.size());
    return texts;
}

inline TDevReport& DevReportOf(const TReportOutput& output) {
    return static_cast<TDevReport&>(*output.Report);
}

// The texts of the physical columns from..to-1 of the line shown at a view row.
inline QStringList LineTexts(const TReportOutput& output, int viewRow, int from, int to) {
    const int row = output.View->IndexedToReal(viewRow);
    QStringList texts;
    for (int column = from; column < to; ++column)
        texts << output.Table().Columns(column).GetString(row);
    return texts;
}

// The physical row of a person's main line.
inline int MainLineOf(const TReportOutput& output, int personId) {
    const TDevReport& report = DevReportOf(output);
    for (int row = 0; row < output.Table().RowCount(); ++row)
        if (report.LineOfRow(row) == 0 && report.Person(report.PersonOfRow(row)).ID == personId)
            return row;
    return -1;
}

// The totals of a person's main line: "Фактически отработано", "Итого оплачиваемых", "Итого
// неоплачиваемых", "Часы переработки", "Часы недоработки".
inline QStringList TotalsOf(const TReportOutput& output, int personId) {
    const TDevReport& report = DevReportOf(output);
    const int row = MainLineOf(output, personId);
    QStringList texts{output.Table().Columns(report.RealDevTimeColumn()).GetString(row)};
    for (int column = report.PayableColumn(); column < report.PayableColumn() + 4; ++column)
        texts << output.Table().Columns(column).GetString(row);
    return texts;
}
