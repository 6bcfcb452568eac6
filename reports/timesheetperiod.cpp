/*
 * Describes a timesheet period. It decides whether the period is a whole month and where its first
 * part ends, and it builds the printed caption, the captions of the total columns and the export
 * heading. CheckTimesheetMonth refuses a first and last day that lie in different months.
 */
#include "timesheetperiod.h"

#include "reportsetup.h"
#include "scheduleperiod.h"
#include "timetext.h"
#include "translation.h"

namespace {

QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

} // namespace

bool IsWholeTimesheetMonth(QDate startDate, int dayCount) {
    // The start must be the 1st as well: 2–29 February of a leap year has 28 days but is no month.
    if (!startDate.isValid() || startDate.day() != 1)
        return false;
    // February counts as whole with 28 or 29 days in any year, so 1–28 February of a leap year is
    // a whole month too; every other month needs exactly its daysInMonth.
    if (startDate.month() == 2)
        return dayCount == 28 || dayCount == 29;
    return dayCount == startDate.daysInMonth();
}

// Worked examples: 7 gives 3, which is odd with an odd count, so 4; 5 gives 2 and stays 2; 6 gives
// 3 but the count is even, so 3.
int HalfOfDays(int dayCount) {
    int half = dayCount / 2;
    if (dayCount % 2 != 0 && half % 2 != 0)
        ++half;
    return half;
}

TTimesheetPeriod::TTimesheetPeriod(QDate startDate, int dayCount)
    : StartDate(startDate), DayCount(dayCount), WholeMonth(IsWholeTimesheetMonth(startDate, dayCount)),
      FirstPartDays(WholeMonth ? 15 : HalfOfDays(dayCount)) {}

QString TTimesheetPeriod::Caption() const {
    const QString year = QString::number(StartDate.year());
    if (WholeMonth)
        return Translated("за  %1  %2 г.").arg(TranslateText(MonthName(StartDate.month())), year);
    return Translated("за  %1 - %2 %3  %4 г.")
        .arg(QString::number(FirstDay()), QString::number(LastDay()),
             TranslateText(MonthNameGenitive(StartDate.month())), year);
}

std::array<QString, 3> TTimesheetPeriod::TotalCaptions() const {
    if (WholeMonth)
        return {Translated("Отработано за 1-15"), Translated("Отработано за 16-31"),
                Translated("Отработано за месяц")};
    // An interval's one total covers the whole interval; the two empty captions make the report
    // hide their columns.
    return {Translated("Отработано за интервал"), QString(), QString()};
}

QString TTimesheetPeriod::ExportPeriodLine() const {
    return Translated("Отчет о рабочем времени (стандартный табель) за период с ") +
           ShortDateText(StartDate) + Translated(" по ") + ShortDateText(LastDate()) + u'.';
}

void CheckTimesheetMonth(QDate firstDay, QDate lastDay) {
    // Only year and month are compared, so the order of the two dates does not matter here.
    if (firstDay.year() != lastDay.year() || firstDay.month() != lastDay.month())
        throw EReportSetupError(Translated("Обе даты интервала должны пренадлежать одному месяцу."));
}
