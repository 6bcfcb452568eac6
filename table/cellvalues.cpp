/*
 * Converts the variants passed to and read from report columns into text, 32-bit integers, doubles
 * and date-times, with one date-time double linking dates and numbers. ValueToInteger and
 * ValueToDateTime send dates and non-text values through ValueToDouble, which uses
 * DateTimeToDouble; DoubleToDateTime reverses that mapping. Every failed conversion ends in
 * RaiseConversion, which throws EConvertError quoting the value's own text from ValueToText. Null
 * and unassigned variants return an empty text, zero or a null QDateTime before any conversion is
 * tried.
 */
#include "cellvalues.h"

#include "zentroperror.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Subtracting this from a QDate's Julian day gives the whole-day part of a date-time double.
constexpr qint64 kJulianDayOfZero = 2415019; // 30.12.1899
constexpr double kMSecsPerDay = 86400000.0;

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kDateTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// Fractions are written the Russian way, but without digit grouping, as the text of a value.
const QLocale& FractionLocale() {
    // Built once on first call. Digit grouping is switched off so that 1234.5 is written "1234,5",
    // with no group separator inside.
    static const QLocale locale = [] {
        QLocale russian(QLocale::Russian);
        russian.setNumberOptions(QLocale::OmitGroupSeparator);
        return russian;
    }();
    return locale;
}

[[noreturn]] void RaiseConversion(const QVariant& value, const char* target) {
    throw EConvertError(QStringLiteral("Не удалось преобразовать значение \"%1\" в %2")
                            .arg(ValueToText(value), QString::fromUtf8(target)));
}

// A number written with a point or with the Russian comma.
bool TextToDouble(const QString& text, double& result) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    // The C locale is tried first, so a point-decimal text parses there. Only a text it refuses is
    // retried with the Russian locale.
    result = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        result = QLocale(QLocale::Russian).toDouble(trimmed, &ok);
    return ok;
}

bool IsDateType(int type) {
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

} // namespace

bool IsNullValue(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

QString ValueToText(const QVariant& value) {
    if (IsNullValue(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(kDateFormat);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // A date-time exactly at midnight prints as its date alone, so a stored date reads back in
        // the plain "dd.MM.yyyy" form.
        return dateTime.time().msecsSinceStartOfDay() == 0 ? dateTime.date().toString(kDateFormat)
                                                           : dateTime.toString(kDateTimeFormat);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits with the Russian comma, so 1.5 becomes "1,5"; the 'g' format
        // drops trailing zeros.
        return FractionLocale().toString(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

qint32 ValueToInteger(const QVariant& value) {
    if (IsNullValue(value))
        return 0;
    double number = 0;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt: {
        // Unsigned types are checked against the qint32 maximum before the cast, because a large
        // one would otherwise wrap to a negative number.
        const qulonglong whole = value.toULongLong(&ok);
        if (ok && whole <= static_cast<qulonglong>(std::numeric_limits<qint32>::max()))
            return static_cast<qint32>(whole);
        RaiseConversion(value, "целое число");
    }
    case QMetaType::QString: {
        // A whole-number text is read as an integer first; anything else, like "1,5", falls back
        // to TextToDouble. A whole number beyond qint32 still passes here and is refused by the
        // range check below.
        const qlonglong whole = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            number = static_cast<double>(whole);
        else
            ok = TextToDouble(value.toString(), number);
        break;
    }
    default:
        // Dates go through their date-time double, so a date at midnight yields its day count and
        // a time of day is rounded to the nearer whole day.
        if (IsDateType(value.typeId())) {
            number = ValueToDouble(value);
            ok = true;
        } else {
            number = value.toDouble(&ok);
        }
    }
    if (ok) {
        // For example, 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3. The range check comes after
        // rounding, so 2147483647.4 rounds into range and is accepted.
        number = std::nearbyint(number); // half to even, the default rounding mode
        ok = number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    }
    if (!ok)
        RaiseConversion(value, "целое число");
    return static_cast<qint32>(number);
}

double ValueToDouble(const QVariant& value) {
    if (IsNullValue(value))
        return 0;
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return DateTimeToDouble(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return DateTimeToDouble(value.toDateTime());
    case QMetaType::QTime:
        // A lone time is a fraction of one day: 06:00 is 21600000 ms, which gives 0.25.
        return value.toTime().msecsSinceStartOfDay() / kMSecsPerDay;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString:
        ok = TextToDouble(value.toString(), number);
        break;
    default:
        number = value.toDouble(&ok);
    }
    if (!ok)
        RaiseConversion(value, "число");
    return number;
}

QDateTime ValueToDateTime(const QVariant& value) {
    if (IsNullValue(value))
        return QDateTime();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // The fixed formats are tried longest first, so a text written by ValueToText reads back
        // with or without its time. ISO form is the last fallback.
        for (const QString& format : {kDateTimeFormat, QStringLiteral("dd.MM.yyyy hh:mm"), kDateFormat}) {
            const QDateTime parsed = QDateTime::fromString(text, format);
            if (parsed.isValid())
                return parsed;
        }
        const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
        if (parsed.isValid())
            return parsed;
        RaiseConversion(value, "дату");
    }
    default: {
        // DoubleToDateTime returns an invalid QDateTime outside its range, and that case is turned
        // into EConvertError here.
        const QDateTime result = DoubleToDateTime(ValueToDouble(value));
        if (!result.isValid())
            RaiseConversion(value, "дату");
        return result;
    }
    }
}

double DateTimeToDouble(const QDateTime& value) {
    if (!value.isValid())
        return 0;
    const double days = static_cast<double>(value.date().toJulianDay() - kJulianDayOfZero);
    const double time = value.time().msecsSinceStartOfDay() / kMSecsPerDay;
    // Before the zero date the fraction is subtracted: day -1 at 06:00 gives -1.25, not -0.75.
    return days >= 0 ? days + time : days - time;
}

QDateTime DoubleToDateTime(double value) {
    // Beyond any calendar a report shows; also keeps the day arithmetic in range.
    if (!std::isfinite(value) || std::abs(value) > 1e8)
        return QDateTime();
    const double days = std::trunc(value);
    // The time is the absolute distance from the truncated day. For -1.25, trunc gives -1 and the
    // fraction 0.25 becomes 21600000 ms, so the result is day -1 at 06:00.
    qint64 msecs = std::llround(std::abs(value - days) * kMSecsPerDay);
    QDate date = QDate::fromJulianDay(kJulianDayOfZero + static_cast<qint64>(days));
    // Rounding to whole milliseconds can reach a full day. For example, 0.9999999999 rounds to
    // 86400000 ms, which is no valid time of day, so it becomes midnight of the next day.
    if (msecs >= static_cast<qint64>(kMSecsPerDay)) { // rounded up to the next midnight
        msecs = 0;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}
