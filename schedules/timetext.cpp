#include "timetext.h"

#include "zentroperror.h"

#include <QCollator>
#include <QLocale>

#include <climits>
#include <cstdint>

QString MinutesToStr(int minutes) {
    // Built in a small buffer: this runs for every duration cell of every report.
    const uint32_t magnitude =
        minutes < 0 ? 0u - static_cast<uint32_t>(minutes) : static_cast<uint32_t>(minutes);
    uint32_t hours = magnitude / 60;
    const uint32_t rest = magnitude % 60;

    char hourDigits[10];
    int digitCount = 0;
    do {
        hourDigits[digitCount++] = char('0' + hours % 10);
        hours /= 10;
    } while (hours != 0);
    if (digitCount < 2)
        hourDigits[digitCount++] = '0';

    char text[16];
    int length = 0;
    if (minutes < 0)
        text[length++] = '-';
    while (digitCount > 0)
        text[length++] = hourDigits[--digitCount];
    text[length++] = ':';
    text[length++] = char('0' + rest / 10);
    text[length++] = char('0' + rest % 10);
    return QString::fromLatin1(text, length);
}

namespace {

// Decimal digits after optional leading blanks, at most limit.
bool ReadNumber(QStringView part, int limit, int& value) {
    qsizetype i = 0;
    while (i < part.size() && (part[i] == u' ' || part[i] == u'\t'))
        ++i;
    if (i == part.size())
        return false;
    int64_t number = 0;
    for (; i < part.size(); ++i) {
        const char16_t c = part[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
        if (number > limit)
            return false;
    }
    value = static_cast<int>(number);
    return true;
}

} // namespace

int StrToMinutes(QStringView text) {
    // The whole of what stands before the colon is the hours, so that "108:30" (as MinutesToStr
    // writes 6510 minutes) reads back as 6510 and not as 08:30. Any total an int holds reads,
    // up to "35791394:07", the text of INT_MAX minutes.
    constexpr int maxHours = INT_MAX / 60;
    const qsizetype colon = text.indexOf(u':');
    int hours = 0;
    int minutes = 0;
    if (colon < 1 || colon + 1 >= text.size() || !ReadNumber(text.left(colon), maxHours, hours) ||
        !ReadNumber(text.mid(colon + 1, 2), 59, minutes) || int64_t{hours} * 60 + minutes > INT_MAX)
        throw EConvertError(QStringLiteral("Строку \"") + text.toString() +
                            QStringLiteral("\" невозможно перевести в минуты"));
    return hours * 60 + minutes;
}

namespace {

// Nominative and genitive name of each month.
const QString& MonthFrom(int month, bool genitive) {
    static const QString names[12][2] = {
        {QStringLiteral("Январь"), QStringLiteral("Января")},
        {QStringLiteral("Февраль"), QStringLiteral("Февраля")},
        {QStringLiteral("Март"), QStringLiteral("Марта")},
        {QStringLiteral("Апрель"), QStringLiteral("Апреля")},
        {QStringLiteral("Май"), QStringLiteral("Мая")},
        {QStringLiteral("Июнь"), QStringLiteral("Июня")},
        {QStringLiteral("Июль"), QStringLiteral("Июля")},
        {QStringLiteral("Август"), QStringLiteral("Августа")},
        {QStringLiteral("Сентябрь"), QStringLiteral("Сентября")},
        {QStringLiteral("Октябрь"), QStringLiteral("Октября")},
        {QStringLiteral("Ноябрь"), QStringLiteral("Ноября")},
        {QStringLiteral("Декабрь"), QStringLiteral("Декабря")},
    };
    if (month < 1 || month > 12)
        throw ERangeError::InvalidIndex();
    return names[month - 1][genitive ? 1 : 0];
}

} // namespace

QString MonthName(int month) {
    return MonthFrom(month, false);
}

QString MonthNameGenitive(int month) {
    return MonthFrom(month, true);
}

namespace {

// Appends the first character of a non-empty name, upper-cased when it is a Latin a–z.
void AppendFirstLetter(QString& result, QStringView name) {
    const QChar first = name.front();
    if (first >= u'a' && first <= u'z')
        result += QChar(first.unicode() - u'a' + u'A');
    else
        result += name.left(first.isHighSurrogate() && name.size() > 1 ? 2 : 1);
}

} // namespace

QString ShortPersonName(const QString& surname, const QString& firstName, const QString& patronymic) {
    const QStringView last = QStringView(surname).trimmed();
    const QStringView first = QStringView(firstName).trimmed();
    const QStringView middle = QStringView(patronymic).trimmed();

    QString result;
    result.reserve(last.size() + 5);
    if (!last.isEmpty()) {
        AppendFirstLetter(result, last);
        result += last.mid(result.size());
    }
    if (!first.isEmpty()) {
        result += u' ';
        AppendFirstLetter(result, first);
        result += u'.';
        if (!middle.isEmpty()) {
            AppendFirstLetter(result, middle);
            result += u'.';
        }
    }
    return result;
}

int CompareLocaleText(const QString& a, const QString& b) {
    // A collator is costly to set up and not to be shared between threads: one per thread.
    thread_local const QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    return collator.compare(a, b);
}
