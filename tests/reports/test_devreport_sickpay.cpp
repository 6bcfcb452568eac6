// Paid sick leave in the reports with deviations: the limits of OWNERSICKS per year, on their own
// and as the reports read them from the database, in a period within one year and across New Year.
#include "test_devreport_fixture.h"

#include "clock.h"
#include "devreportcalc.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

constexpr int Days(int days, int hours = 0) {
    return days * kMinutesPerDay + hours * 60;
}

// A year's sick-pay row of a person: OS_YEAR and OS_SICKFINISH (NULL when not given).
struct TSickRow {
    int Year = 0;
    std::optional<QDate> Finish;
};

void AddSickRows(TCalcDatabase& db, int person, std::initializer_list<TSickRow> rows) {
    for (const TSickRow& row : rows)
        db.Execute(QStringLiteral("insert into OWNERSICKS (OS_OW_ID,OS_YEAR,OS_SICKFINISH) values (%1,%2,%3)")
                       .arg(person)
                       .arg(row.Year)
                       .arg(row.Finish ? u'\'' + row.Finish->toString(QStringLiteral("dd.MM.yyyy")) + u'\''
                                       : QStringLiteral("NULL")));
}

} // namespace

// The day indexes the limits are kept in: 1 January of the following year only when the period
// reaches that year, and the day of OS_SICKFINISH or the day after the period.
TEST(DevReportSickPay, LimitDays) {
    EXPECT_EQ(SickYearStartDay(QDate(2027, 3, 1), 31), 31);
    EXPECT_EQ(SickYearStartDay(QDate(2026, 12, 20), 22), 12);
    // The day after the period is 1 January: the following year starts after the last day.
    EXPECT_EQ(SickYearStartDay(QDate(2026, 12, 1), 31), 31);
    EXPECT_EQ(LastSickDay(QDate(2027, 3, 1), 31, QDate(2027, 3, 6)), 5);
    EXPECT_EQ(LastSickDay(QDate(2027, 3, 1), 31, QDate(2027, 2, 1)), -28);
    EXPECT_EQ(LastSickDay(QDate(2027, 3, 1), 31, std::nullopt), 31);
}

// Sick leave [start, finish) against the limits: a 31-day period within one year (no following
// year, YearStart 31), and a 22-day period from 20 December (1 January is day 12).
TEST(DevReportSickPay, PaidMinutes) {
    const struct {
        const char* Case;
        int Start, Finish;
        TSickPayLimits Limits;
        int Paid;
    } cases[] = {
        {"days 3-10, paid before day 5", Days(3), Days(11), {5, 31, 31}, Days(2)},
        {"no limit", Days(3), Days(11), {31, 31, 31}, Days(8)},
        {"limit before the period", Days(3), Days(11), {-28, 31, 31}, 0},
        {"limit on the day after the leave", Days(3), Days(11), {11, 31, 31}, Days(8)},
        {"limit on the leave's last day", Days(3), Days(11), {10, 31, 31}, Days(7)},
        {"leave ending inside its limit day", Days(3), Days(10, 12), {10, 31, 31}, Days(7, 12)},
        {"limit after the leave's start only", Days(3), Days(11), {3, 31, 31}, 0},
        // Across New Year: each year's part up to its own limit.
        {"both limits inside", Days(8), Days(16), {10, 14, 12}, Days(2) + Days(2)},
        {"next year's limit after the leave", Days(8), Days(16), {10, 20, 12}, Days(2) + Days(4)},
        {"leave ending on 1 January", Days(8), Days(12), {10, 11, 12}, Days(2)},
        // A person without a limit for the first year is still limited in the next one, and a
        // next year's limit before 1 January pays nothing there (never less than nothing).
        {"no limit in the first year", Days(8), Days(16), {22, 14, 12}, Days(4) + Days(2)},
        {"leave in the next year only", Days(13), Days(20), {22, 14, 12}, Days(1)},
        {"next year's limit before 1 January", Days(3), Days(16), {10, 5, 12}, Days(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(PaidSickMinutes(c.Start, c.Finish, c.Limits), c.Paid);
    }
}

// The same limits read from OWNERSICKS by the report: one person per case, each ill from day 3 to
// day 10 of March 2027 (192 hours, all counted as accounted time); then a period across New Year.
TEST(DevReportSickPay, LimitsFromOwnerSicks) {
    const TFixedClockScope clock(kDevNow);
    TCalcDatabase db;
    const struct {
        const char* Case;
        std::initializer_list<TSickRow> Rows;
        const char* Paid;
        const char* Unpaid;
    } cases[] = {
        {"no row", {}, "192:00", "00:00"},
        {"row without a date", {{2027, std::nullopt}}, "192:00", "00:00"},
        {"paid before day 5", {{2027, QDate(2027, 3, 6)}}, "48:00", "144:00"},
        {"paid before the leave", {{2027, QDate(2027, 2, 1)}}, "00:00", "192:00"},
        {"paid before the last day", {{2027, QDate(2027, 3, 11)}}, "168:00", "24:00"},
        {"another year's row", {{2026, QDate(2026, 1, 2)}}, "192:00", "00:00"},
    };
    std::vector<int> people;
    for (const auto& c : cases) {
        const int person = db.Person({.LastName = Text(c.Case)});
        AddSickRows(db, person, c.Rows);
        db.Deviation(person, dvSick, At(3, 0), At(11, 0));
        people.push_back(person);
    }
    const TReportOutput march = BuildDev(db, drvWorkTime, people, kMarch, QDate(2027, 3, 31));
    for (std::size_t i = 0; i < people.size(); ++i) {
        SCOPED_TRACE(cases[i].Case);
        EXPECT_EQ(TotalsOf(march, people[i]),
                  (QStringList{"192:00", Text(cases[i].Paid), Text(cases[i].Unpaid), "192:00", "00:00"}));
    }

    // 20 December 2026 to 10 January 2027: the rows of both years apply, each to its own part.
    const QDate first(2026, 12, 20);
    const auto at = [&first](int day) { return QDateTime(first.addDays(day), QTime(0, 0)); };
    const int bothYears = db.Person({.LastName = Text("Оба года")});
    AddSickRows(db, bothYears, {{2026, QDate(2026, 12, 30)}, {2027, QDate(2027, 1, 3)}});
    db.Deviation(bothYears, dvSick, at(8), at(16)); // 28 December to 4 January
    const int nextYearOnly = db.Person({.LastName = Text("Только следующий")});
    AddSickRows(db, nextYearOnly, {{2027, QDate(2027, 1, 3)}});
    db.Deviation(nextYearOnly, dvSick, at(13), at(20)); // 2 to 8 January
    const TReportOutput newYear =
        BuildDev(db, drvWorkTime, {bothYears, nextYearOnly}, first, QDate(2027, 1, 10));
    EXPECT_EQ(TotalsOf(newYear, bothYears), (QStringList{"192:00", "96:00", "96:00", "192:00", "00:00"}));
    EXPECT_EQ(TotalsOf(newYear, nextYearOnly), (QStringList{"168:00", "24:00", "144:00", "168:00", "00:00"}));
}
