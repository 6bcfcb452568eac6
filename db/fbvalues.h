#pragma once

#include <QDate>
#include <QDateTime>

#include <cstdint>

// SQL type codes of result columns and parameters, as the server describes them.
namespace FbSqlType {
constexpr int Varying = 448;
constexpr int Text = 452;
constexpr int Double = 480;
constexpr int Float = 482;
constexpr int Long = 496;
constexpr int Short = 500;
constexpr int Timestamp = 510; // dialect 1 DATE: date and time
constexpr int Blob = 520;
constexpr int Time = 560;
constexpr int Date = 570;
constexpr int Int64 = 580;
constexpr int Boolean = 32764;
} // namespace FbSqlType

// Identifier of a blob stored in the database.
struct TFbBlobId {
    std::uint32_t High = 0;
    std::uint32_t Low = 0;
    bool IsEmpty() const { return High == 0 && Low == 0; }
};

// A date and time as the server stores it: days since 17.11.1858 and 1/10000 seconds since
// midnight. Reports read hundreds of thousands of these, so it converts without allocating.
struct TFbTimestamp {
    std::int32_t Date = 0;
    std::uint32_t Time = 0;

    static constexpr std::int64_t kJulianDayOfZero = 2400001;

    QDate ToDate() const { return QDate::fromJulianDay(Date + kJulianDayOfZero); }
    QTime ToTime() const { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(Time / 10)); }
    QDateTime ToDateTime() const { return QDateTime(ToDate(), ToTime()); }
    int MinuteOfDay() const { return static_cast<int>(Time / 600000); }

    static TFbTimestamp FromDate(const QDate& date) {
        return {static_cast<std::int32_t>(date.toJulianDay() - kJulianDayOfZero), 0};
    }
    static TFbTimestamp FromDateTime(const QDateTime& value) {
        TFbTimestamp result = FromDate(value.date());
        result.Time = static_cast<std::uint32_t>(value.time().msecsSinceStartOfDay()) * 10;
        return result;
    }
};
