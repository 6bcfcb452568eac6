/*
 * Splits a command's argument list into positionals, known switches and option values, then
 * converts option values on request. The constructor walks the list once and fills three
 * containers, and every later lookup reads only those. IntValue and DateValue throw EUsageError
 * naming the option when a value is missing, malformed or out of range.
 */
#include "cliargs.h"

TCliArgs::TCliArgs(const QStringList& args, const QStringList& flags, const QStringList& valueOptions) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Any argument that does not begin with "--" is positional, including a lone "-".
        if (!arg.startsWith(QStringLiteral("--"))) {
            fPositionals << arg;
            continue;
        }
        // "--name value" or "--name=value"; what follows "=" is never repeated in a message, since
        // it may be a password.
        const qsizetype equals = arg.indexOf(u'=');
        // For "--from=01.11.2026", equals is 6 and mid(2, 4) gives "from"; without "=" the length
        // -1 takes the rest of the argument.
        const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
        // A known switch written with "=" does not match here; unless it is also a value option,
        // it ends up as an unknown parameter.
        if (flags.contains(name) && equals < 0) {
            fFlags << name;
        } else if (valueOptions.contains(name)) {
            // The separate form takes the next argument whatever it looks like, even one starting
            // with "--"; a repeated option keeps its last value.
            if (equals >= 0)
                fValues[name] = arg.mid(equals + 1);
            else if (i + 1 < args.size())
                fValues[name] = args[++i];
            else
                throw EUsageError(QStringLiteral("Для параметра --%1 не указано значение").arg(name));
        } else {
            throw EUsageError(QStringLiteral("Неизвестный параметр --%1").arg(name));
        }
    }
}

int TCliArgs::IntValue(const QString& name, int fallback, int minimum, int maximum) const {
    if (!Has(name))
        return fallback;
    bool ok = false;
    const int value = Value(name).toInt(&ok);
    // toInt fails on an empty text, non-digits or a number outside int, and each of these gives
    // the same message as a value outside [minimum, maximum].
    if (!ok || value < minimum || value > maximum)
        throw EUsageError(QStringLiteral("Значение --%1 должно быть целым числом от %2 до %3")
                              .arg(name)
                              .arg(minimum)
                              .arg(maximum));
    return value;
}

QDate TCliArgs::DateValue(const QString& name) const {
    if (!Has(name))
        throw EUsageError(QStringLiteral("Укажите --%1 ДД.ММ.ГГГГ").arg(name));
    // The "dd" and "MM" parts need two digits each, so "1.11.2026" is refused while "01.11.2026"
    // is accepted.
    const QDate date = QDate::fromString(Value(name), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        throw EUsageError(
            QStringLiteral("Дата --%1 задаётся в виде ДД.ММ.ГГГГ, например 01.11.2026").arg(name));
    // With kFirstYear 2000, a real date such as 31.12.1999 is still refused.
    if (date.year() < kFirstYear)
        throw EUsageError(QStringLiteral("Дата --%1 должна быть не раньше 01.01.%2").arg(name).arg(kFirstYear));
    return date;
}
