#pragma once

#include <QDate>
#include <QString>

#include <array>

// The days a timesheet covers (one calendar month or a part of one) and how they split into the
// two parts whose days and hours the timesheet totals.
struct TTimesheetPeriod {
    QDate StartDate;
    int DayCount = 0;
    // A whole month starts on the 1st and has as many days as the month (February: 28 or 29 in
    // every year); any other period is an interval.
    bool WholeMonth = false;
    // Days of the first part: 15 for a whole month, half of the days (a half to even) otherwise.
    int FirstPartDays = 0;

    TTimesheetPeriod() = default;
    TTimesheetPeriod(QDate startDate, int dayCount);

    QDate LastDate() const { return StartDate.addDays(DayCount - 1); }
    // Calendar day numbers of the first and the last day.
    int FirstDay() const { return StartDate.day(); }
    int LastDay() const { return LastDate().day(); }

    // The printed form's period: "за  Июнь  2027 г." for a whole month, "за  10 - 14 Июня  2027 г."
    // for an interval.
    QString Caption() const;
    // Captions of the three total columns; an interval has one total, the other two are empty.
    std::array<QString, 3> TotalCaptions() const;
    // The heading line of the exported report.
    QString ExportPeriodLine() const;
};

// Whether the period is a whole month (see TTimesheetPeriod::WholeMonth).
bool IsWholeTimesheetMonth(QDate startDate, int dayCount);
// Days of the first part of an interval: dayCount / 2 rounded half to even (3 → 2, 5 → 2, 7 → 4).
int HalfOfDays(int dayCount);

// A timesheet covers days of one month: raises EReportSetupError with the setup dialog's message
// "Обе даты интервала должны пренадлежать одному месяцу." when the first and the last day do not
// lie in one month.
void CheckTimesheetMonth(QDate firstDay, QDate lastDay);
