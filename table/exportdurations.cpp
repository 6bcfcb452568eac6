/*
 * Recognises duration texts made of hours, a colon, two-digit minutes and optional two-digit
 * seconds, with an optional leading minus. It rewrites them for delimited-text export in the
 * chosen TTimeFormat. ExportCellText is the entry point: it parses only string-column cells,
 * converts the seconds with DurationInTimeFormat and formats them with FormattedDuration, leaving
 * any other text as it is.
 */
#include "exportdurations.h"

#include "columns.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Nine hour digits keep hours * 3600 well inside qint64. A tenth digit stops the scan on a digit
// instead of ":", so the text is rejected.
constexpr qsizetype kMaxHourDigits = 9;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Two digits of a minute or a second, 00..59, at text[at].
std::optional<int> Sixtieth(QStringView text, qsizetype at) {
    // The first digit may only be 0 to 5, so "59" passes and "60" does not. A single digit, as in
    // "1:5", fails the length check.
    if (at + 2 > text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1]) || text[at] > u'5')
        return std::nullopt;
    return (text[at].unicode() - u'0') * 10 + (text[at + 1].unicode() - u'0');
}

const QLocale& HoursLocale() {
    static const QLocale locale = [] {
        QLocale russian(QLocale::Russian);
        russian.setNumberOptions(QLocale::OmitGroupSeparator);
        return russian;
    }();
    return locale;
}

QString TwoDigits(qint64 value) {
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

std::optional<TCellDuration> ParseCellDuration(QStringView text) {
    // A minus is allowed only first. hoursStart records whether it was there, and the sign is
    // applied at the end to the whole count.
    qsizetype at = text.startsWith(u'-') ? 1 : 0;
    const qsizetype hoursStart = at;
    qint64 hours = 0;
    while (at < text.size() && IsDigit(text[at]) && at - hoursStart < kMaxHourDigits)
        hours = hours * 10 + (text[at++].unicode() - u'0');
    if (at == hoursStart || at >= text.size() || text[at] != u':')
        return std::nullopt;
    const std::optional<int> minutes = Sixtieth(text, at + 1);
    if (!minutes)
        return std::nullopt;
    at += 3;
    TCellDuration duration;
    duration.Seconds = hours * 3600 + *minutes * 60;
    // Anything after the minutes must be exactly ":SS" reaching the end of the text, so "1:30x"
    // and "1:30:00x" are rejected.
    if (at < text.size()) {
        const std::optional<int> seconds = text[at] == u':' ? Sixtieth(text, at + 1) : std::nullopt;
        if (!seconds || at + 3 != text.size())
            return std::nullopt;
        duration.Seconds += *seconds;
        duration.WithSeconds = true;
    }
    if (hoursStart > 0)
        duration.Seconds = -duration.Seconds;
    // For example, "-1:30" gives hours 1 and minutes 30, which is 5400 seconds, negated to -5400,
    // without seconds.
    return duration;
}

double DurationInTimeFormat(qint64 seconds, TTimeFormat format) {
    switch (format) {
    case tfHours:
        return static_cast<double>(seconds) / 3600.0;
    case tfMinutes:
        // std::round takes halves away from zero: 90 seconds gives 2 minutes, and -90 gives -2.
        return std::round(static_cast<double>(seconds) / 60.0);
    case tfHM:
        break;
    }
    // tfHM is a fraction of a day: 43200 seconds gives 0.5.
    return static_cast<double>(seconds) / 86400.0;
}

QString FormattedDuration(const TCellDuration& duration, TTimeFormat format, int digits) {
    switch (format) {
    case tfHours:
        // The number of decimals is clamped to the range the export settings allow; 5400 seconds
        // with 2 digits prints "1,50".
        return HoursLocale().toString(
            DurationInTimeFormat(duration.Seconds, tfHours), 'f',
            std::clamp(digits, TTextExportSettings::kMinDigits, TTextExportSettings::kMaxDigits));
    case tfMinutes:
        return QString::number(static_cast<qint64>(DurationInTimeFormat(duration.Seconds, tfMinutes)));
    case tfHM:
        break;
    }
    const qint64 magnitude = std::abs(duration.Seconds);
    // Hours are not wrapped at 24, and the sign is written once before the magnitude: -5400
    // seconds prints "-1:30", or "-1:30:00" when the text had seconds.
    QString text = (duration.Seconds < 0 ? QStringLiteral("-") : QString()) +
                   QString::number(magnitude / 3600) + u':' + TwoDigits(magnitude / 60 % 60);
    if (duration.WithSeconds)
        text += u':' + TwoDigits(magnitude % 60);
    return text;
}

QString ExportCellText(const TColumn& column, int row, TTimeFormat format, int digits) {
    const QString& text = column.GetString(row);
    // tfHM exports cells as stored, and cells of typed columns are never read as durations.
    if (format == tfHM || column.ColType() != ctString)
        return text;
    const std::optional<TCellDuration> duration = ParseCellDuration(text);
    return duration ? FormattedDuration(*duration, format, digits) : text;
}
