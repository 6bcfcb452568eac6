/*
 * Table-driven tests of the free conversions between QVariant cell values and integers, doubles,
 * date-times and text. They fix how strings and fractions round to integers, which values are
 * refused for not being numbers or not fitting in 32 bits, how a date-time maps to a day count
 * from 30 December 1899 and back, and which text forms values take and read back from.
 */
#include "cellvalues.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

#include <limits>

TEST(CellValues, IntegersFromVariants) {
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2, and "1,5", read as 1.5, to
    // 2; surrounding spaces are ignored and a null of any type gives 0.
    const struct {
        QVariant value;
        qint32 expected;
    } cases[] = {
        {42, 42},
        {QStringLiteral(" -17 "), -17},
        {QStringLiteral("1,5"), 2}, // the Russian decimal comma
        {QStringLiteral("2.5"), 2}, // half to even
        {3.5, 4},
        {-2.5, -2},
        {true, 1},
        {qlonglong(std::numeric_limits<qint32>::min()), std::numeric_limits<qint32>::min()},
        {QVariant(), 0},
        {QVariant(QMetaType::fromType<QString>()), 0},
    };
    // The value's text is printed with a failing case to show which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(ValueToInteger(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(CellValues, RefuseWhatIsNoNumber) {
    // 1 << 40 and 1e10 exceed the qint32 range, 1 << 63 as unsigned exceeds even a signed 64-bit
    // value, and an empty string counts as no number.
    for (const QVariant& value :
         {QVariant(QStringLiteral("abc")), QVariant(QString()), QVariant(qlonglong(1) << 40),
          QVariant(qulonglong(1) << 63), QVariant(1e10)})
        EXPECT_THROW(ValueToInteger(value), EConvertError) << value.toString().toStdString();
    EXPECT_THROW(ValueToDouble(QStringLiteral("1,5x")), EConvertError);
    // A trailing letter makes a number text invalid, and 31 February is refused as a date instead
    // of being moved into March.
    EXPECT_THROW(ValueToDateTime(QStringLiteral("31.02.2024")), EConvertError);
}

// Worked example: 1 January 1900 is two days after 30 December 1899, and 18:00 is 18/24 = 0.75 of
// a day, which gives 2.75.
TEST(CellValues, DateTimeDoublesCountDaysFromTheEndOf1899) {
    const struct {
        QDateTime dateTime;
        double value;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(18, 0)), 2.75},
        {QDateTime(QDate(2024, 2, 29), QTime(6, 0)), 45351.25},
        // Before the zero day the fraction still counts forward from midnight.
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    // Each case is checked both ways and through ValueToDouble, so a date-time cell compares as
    // its day count.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DateTimeToDouble(c.dateTime), c.value) << c.value;
        EXPECT_EQ(DoubleToDateTime(c.value), c.dateTime) << c.value;
        EXPECT_DOUBLE_EQ(ValueToDouble(c.dateTime), c.value) << c.value;
    }
    // A time a hair before midnight rounds to the next day, not to 24:00 of the same day.
    EXPECT_EQ(DoubleToDateTime(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // An infinite day count gives an invalid date-time instead of throwing.
    EXPECT_FALSE(DoubleToDateTime(std::numeric_limits<double>::infinity()).isValid());
}

// Doubles take a decimal comma and no grouping, dates take day.month.year, and a date-time at
// midnight drops its time; a typed null gives empty text.
TEST(CellValues, TextForms) {
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {QStringLiteral("Иванов"), QStringLiteral("Иванов")},
        {1234567, QStringLiteral("1234567")},
        {1234567.25, QStringLiteral("1234567,25")},
        {QDate(2024, 3, 8), QStringLiteral("08.03.2024")},
        {QDateTime(QDate(2024, 3, 8), QTime(9, 5, 7)), QStringLiteral("08.03.2024 09:05:07")},
        {QDateTime(QDate(2024, 3, 8), QTime(0, 0)), QStringLiteral("08.03.2024")},
        {QVariant(QMetaType::fromType<int>()), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueToText(c.value), c.text);
        // Only date texts are read back, and they must give the same value as the original, so
        // "08.03.2024" reads as that date at midnight.
        if (c.value.typeId() == QMetaType::QDateTime || c.value.typeId() == QMetaType::QDate) {
            EXPECT_EQ(ValueToDateTime(c.text), ValueToDateTime(c.value))
                << "read back " << c.text.toStdString();
        }
    }
}
