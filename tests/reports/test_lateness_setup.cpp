// The setup checks of the late-arrival, early-departure and absentee reports.
#include "clock.h"
#include "lateness.h"

#include <gtest/gtest.h>

// "Now" is 08:00 on 10 March 2027. Period cases: a range starting 11 March is in the future; 1
// Feb–4 Mar is too long; 10 Mar–7 Feb is refused as too long even though it is reversed; 9 Mar–2
// Mar is accepted and swapped in place to 2–9 March.
TEST(LatenessSetup, Checks) {
    const TFixedClockScope clock(QDateTime(QDate(2027, 3, 10), QTime(8, 0)));
    struct TPeriodCase {
        QDate First, Last;
        const char* Message;
        QDate WantFirst, WantLast;
    };
    const TPeriodCase periods[] = {
        {QDate(2027, 3, 1), QDate(2027, 3, 31), "", QDate(2027, 3, 1), QDate(2027, 3, 31)},
        {QDate(2027, 3, 11), QDate(2027, 3, 12), "Нельзя создать отчет для будущего.", {}, {}},
        {QDate(2027, 2, 1), QDate(2027, 3, 4), "Нельзя создать отчет длиною больше месяца.", {}, {}},
        {QDate(2027, 3, 10), QDate(2027, 2, 7), "Нельзя создать отчет длиною больше месяца.", {}, {}},
        {QDate(2027, 3, 9), QDate(2027, 3, 2), "", QDate(2027, 3, 2), QDate(2027, 3, 9)},
    };
    for (const TPeriodCase& c : periods) {
        QDate first = c.First, last = c.Last;
        SCOPED_TRACE(first.toString().toStdString());
        EXPECT_EQ(CheckLatenessPeriod(first, last), QString::fromUtf8(c.Message));
        if (c.WantFirst.isValid()) {
            EXPECT_EQ(first, c.WantFirst);
            EXPECT_EQ(last, c.WantLast);
        }
    }
    // Minutes must be a whole number from 0 to 99. A leading blank is allowed, while empty,
    // blank-only, 100, negative and trailing-letter inputs get the same message.
    for (const char* accepted : {"0", "5", "99", " 7"})
        EXPECT_EQ(CheckLatenessMinutes(QString::fromUtf8(accepted)), QString()) << accepted;
    for (const char* refused : {"", "  ", "100", "-1", "5x"})
        EXPECT_EQ(CheckLatenessMinutes(QString::fromUtf8(refused)), QStringLiteral("Введите минуты."))
            << refused;
    // A leading zero still parses as 7.
    EXPECT_EQ(LatenessMinutes(QStringLiteral("07")), 7);
}
