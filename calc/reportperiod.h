#pragma once

#include "fbvalues.h"

#include <QDate>
#include <QDateTime>

#include <cstdint>

inline constexpr int kMinutesPerDay = 1440;
// A report covers at most a month: the day arrays of a person have this many days.
inline constexpr int kMaxReportDays = 31;

// The days a report covers, from StartDate up to (not including) FinishDate. Inside a calculation
// every time is a period minute: whole minutes from 00:00 of StartDate, so day k covers the minutes
// [k × 1440, (k + 1) × 1440) and MaxMinutes is midnight after the last day.
struct TReportPeriod {
    QDate StartDate;
    QDate FinishDate;

    TReportPeriod() = default;
    TReportPeriod(QDate start, QDate finish) : StartDate(start), FinishDate(finish) {}

    int Days() const { return static_cast<int>(StartDate.daysTo(FinishDate)); }
    int MaxMinutes() const { return Days() * kMinutesPerDay; }

    // The period minute of a stored timestamp, rounded to the nearest minute (a half minute to the
    // even neighbour). Works on the stored day and tick counts: no conversion, no allocation.
    int Minute(const TFbTimestamp& moment) const {
        constexpr std::int64_t ticksPerMinute = 600000; // 1/10000 s
        constexpr std::int64_t ticksPerDay = ticksPerMinute * kMinutesPerDay;
        const std::int64_t ticks =
            (std::int64_t(moment.Date) - TFbTimestamp::FromDate(StartDate).Date) * ticksPerDay + moment.Time;
        std::int64_t minute = ticks / ticksPerMinute;
        std::int64_t rest = ticks % ticksPerMinute;
        if (rest < 0) { // floor division for moments before the period
            rest += ticksPerMinute;
            --minute;
        }
        if (rest * 2 > ticksPerMinute || (rest * 2 == ticksPerMinute && (minute & 1) != 0))
            ++minute;
        return static_cast<int>(minute);
    }
    int Minute(const QDateTime& moment) const { return Minute(TFbTimestamp::FromDateTime(moment)); }

    // The period minute a moment lies in (seconds dropped): how "now" is placed on the axis.
    int FloorMinute(const QDateTime& moment) const {
        return static_cast<int>(StartDate.daysTo(moment.date())) * kMinutesPerDay +
               moment.time().msecsSinceStartOfDay() / 60000;
    }
};
