#pragma once

#include "fbvalues.h"

#include <QDate>
#include <QString>

#include <cstdint>

// The run of whole days a schedule operation works on, from its first day to its last. Positions
// on it are minutes from 00:00 of the first day: the period covers [0, Minutes()), day d covers
// [d × 1440, (d + 1) × 1440). Rows of W$ZENTROPS and intervals convert through it.
class TSchedulePeriod {
public:
    static constexpr int kMinutesPerDay = 1440;
    // Longer periods would not fit the minute axis of the interval lists.
    static constexpr int kMaxDays = 1000000;

    // Raises ERangeError "Неправильный период" for an invalid date, a last day before the first
    // or a period longer than kMaxDays, and for days outside the program's (IsProgramDay).
    TSchedulePeriod(const QDate& first, const QDate& last);

    const QDate& First() const { return fFirst; }
    const QDate& Last() const { return fLast; }
    int Days() const { return fDays; }
    int32_t Minutes() const { return fDays * kMinutesPerDay; }
    QDate DayDate(int day) const { return fFirst.addDays(day); }
    // The day a position lies in (floor division: minute -1 lies on day -1).
    static int DayOf(int64_t minute) { return static_cast<int>(FloorDiv(minute, kMinutesPerDay)); }
    // floor(a / b) for b > 0.
    static int64_t FloorDiv(int64_t a, int64_t b) {
        const int64_t q = a / b;
        return (a % b != 0 && a < 0) ? q - 1 : q;
    }

    // A moment of the database on this axis in 1/10000 seconds (the server's unit).
    int64_t TicksOf(TFbTimestamp stamp) const;
    // A row's start as a position: the moment rounded to the nearest minute, halves to even.
    int32_t MinuteOf(TFbTimestamp stamp) const;
    // The moment of a position, for WT_DAY.
    TFbTimestamp StampAt(int64_t minute) const;

    static constexpr int64_t kTicksPerMinute = 600000;
    static constexpr int64_t kTicksPerDay = kTicksPerMinute * kMinutesPerDay;

private:
    QDate fFirst;
    QDate fLast;
    int fDays;
    int32_t fFirstJulian; // fFirst as the server counts days
};

// The short date of the messages and of the SQL texts: "dd.MM.yyyy".
QString ShortDateText(const QDate& date);

// Whether a day lies in the years the program works with, 01.01.2000 to 31.12.9999, the days its
// date pickers offer; schedules and holidays are not written for other days.
bool IsProgramDay(const QDate& date);
// "не раньше 01.01.2000 и не позже 31.12.9999", translated, for the messages refusing other days.
QString ProgramDaysText();
