/*
 * Turns a timesheet period and people's days into the texts of the printed form.
 * TimesheetFormHeader fills the period captions and the date the form is made. TimesheetFormPerson
 * puts each person's day marks and times under calendar day numbers, 1–15 on the first two lines
 * and 16–31 on the last two, and copies the part totals that FillTimesheetHalves must have filled
 * before. TimesheetForm joins the header with one block per person, in the order given.
 */
#include "timesheetform.h"

#include "timesheetperiod.h"
#include "timetext.h"
#include "translation.h"

#include <algorithm>

namespace {

QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

// Pads with zeros to at least two digits: 7 gives "07", 12 stays "12".
QString TwoDigits(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

TTimesheetForm TimesheetFormHeader(const TTimesheetPeriod& period, QDate today) {
    TTimesheetForm form;
    form.PeriodCaption = period.Caption();
    form.HalfCaption = Translated(period.WholeMonth ? "месяца" : "интервала");
    form.PeriodColumnCaption = Translated(period.WholeMonth ? "Месяц" : "Интервал");
    form.DateDay = TwoDigits(today.day());
    form.DateMonth = TwoDigits(today.month());
    form.DateYear = QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0'));
    return form;
}

TTimesheetFormPerson TimesheetFormPerson(const TTimePeopleInfo1& person, const TTimesheetPeriod& period,
                                         const TTimesheetMarkOf& markOf, int TDayTimeInfo::*minutes) {
    TTimesheetFormPerson block;
    block.FIO = person.FIO;
    block.TabNum = person.TabNum;
    const QString cross = QStringLiteral("X");
    // The sixteenth position of the first lines has no day under it, so it always holds "X".
    // Positions of the second lines where no day falls keep their empty default text.
    block.Marks1.back() = cross;
    block.Times1.back() = cross;

    // Day k of the period is Days()[k]. For a period starting on the 10th, day 0 is calendar day
    // 10 at position 9 of the first lines, and day 6 is calendar day 16 at position 0 of the
    // second lines.
    const int dayCount = std::min(period.DayCount, kMaxReportDays);
    for (int k = 0; k < dayCount; ++k) {
        // Calendar day 1..31: days 1–15 fill the first two lines, days 16–31 the last two.
        const int calendarDay = period.FirstDay() + k;
        // Calendar day 31 takes the last position (15) of the second lines; any later day has no
        // place and ends the loop.
        if (calendarDay > 31)
            break;
        const bool firstLines = calendarDay <= 15;
        const auto position = static_cast<std::size_t>(firstLines ? calendarDay - 1 : calendarDay - 16);
        const TDayTimeInfo& day = person.Days()[static_cast<std::size_t>(k)];
        (firstLines ? block.Marks1 : block.Marks2)[position] = markOf(day);
        (firstLines ? block.Times1 : block.Times2)[position] = TimesheetTimeText(day.*minutes);
    }

    // Totals are always written, even when zero; day times are blanked only for negative minutes,
    // which the totals never hold since FillTimesheetHalves skips them.
    block.HalfDays1 = QString::number(person.HalfDays1);
    block.HalfTime1 = MinutesToStr(person.HalfTime1);
    block.HalfDays2 = QString::number(person.HalfDays2);
    block.HalfTime2 = MinutesToStr(person.HalfTime2);
    block.MonthDays = QString::number(person.MonthDays);
    block.MonthTime = MinutesToStr(person.MonthTime);
    return block;
}

TTimesheetForm TimesheetForm(const TTimesheetPeriod& period, QDate today,
                             std::span<const TTimePeopleInfo1* const> people, const TTimesheetMarkOf& markOf,
                             int TDayTimeInfo::*minutes) {
    TTimesheetForm form = TimesheetFormHeader(period, today);
    form.People.reserve(people.size());
    for (const TTimePeopleInfo1* person : people)
        form.People.push_back(TimesheetFormPerson(*person, period, markOf, minutes));
    return form;
}
