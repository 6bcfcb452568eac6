#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions between the variants handed to and returned by columns and the values columns store.
// Dates are stored as date-time doubles: whole days since 30.12.1899, the time of day as the
// fraction (for days before that date the fraction still counts forward from midnight).

// An unassigned (invalid) variant or a null one, such as a database NULL or a null cell read back.
bool IsNullValue(const QVariant& value);

// The text form of a value: texts as they are, whole numbers in decimal, fractions in the Russian
// form without digit grouping ("1,5"), dates as "dd.MM.yyyy", date-times as "dd.MM.yyyy hh:mm:ss"
// (a date-time at midnight as its date alone), null as the empty text.
QString ValueToText(const QVariant& value);

// Whole numbers and texts of whole numbers as they are; fractions (also texts such as "1,5" or
// "1.5") rounded half to even. A null value is 0. Anything else, or a number beyond the 32-bit
// range, raises EConvertError.
qint32 ValueToInteger(const QVariant& value);

// Numbers and their texts; dates and date-times as date-time doubles. A null value is 0. Anything
// else raises EConvertError.
double ValueToDouble(const QVariant& value);

// Date-times as they are, dates at midnight, numbers as date-time doubles, texts in the forms that
// ValueToText writes. A null value gives a null QDateTime. Anything else raises EConvertError.
QDateTime ValueToDateTime(const QVariant& value);

double DateTimeToDouble(const QDateTime& value);
QDateTime DoubleToDateTime(double value);
