/*
 * Checks, parses and loads the delimited-text export settings. Delimiters stay as typed and go
 * through ParseOrFail each time Check or SetupText needs them, so a parse fault in either field
 * surfaces as EExportError with that field's translated prefix.
 */
#include "exportsettings.h"

#include "delimitercodes.h"
#include "exportfile.h"
#include "textexportwriter.h"
#include "translation.h"

namespace {

QString ParseOrFail(const QString& text, const char* what) {
    try {
        return ParseDelimiterCodes(text);
    } catch (const EDelimiterCodeError& error) {
        // The field's translated prefix comes first, then the parser's own message.
        throw EExportError(TranslateText(QString::fromUtf8(what)) + error.Message());
    }
}

} // namespace

QStringList TTextExportSettings::RowDelimiterHistory() {
    // The first entry of each list is that field's default value.
    return {QStringLiteral("<CR><LF>"), QStringLiteral("<CR>"), QStringLiteral("<LF>")};
}

QStringList TTextExportSettings::ColDelimiterHistory() {
    return {QStringLiteral("<HT>"), QStringLiteral(";"), QStringLiteral(",")};
}

QString TTextExportSettings::ParsedRowDelimiter() const {
    return ParseOrFail(RowDelimiter, "Ошибка в строковом разделителе: ");
}

QString TTextExportSettings::ParsedColDelimiter() const {
    return ParseOrFail(ColDelimiter, "Ошибка в разделителе между столбцами: ");
}

void TTextExportSettings::CheckTimeFormat() const {
    if (TimeFormat == tfHours && Digits < 0)
        throw EExportError(TranslateText(QStringLiteral("Необходимо ввести число знаков после запятой")));
}

void TTextExportSettings::Check() const {
    CheckTimeFormat();
    // The parsed texts are dropped here; only a raised error matters.
    ParsedRowDelimiter();
    ParsedColDelimiter();
}

void TTextExportSettings::SetupText(TTextwithDividers& text) const {
    text.SetSuperDivider(ParsedRowDelimiter());
    text.SetStopWithSuperDivider(DelimitLastRow);
    text.SetDivider(ParsedColDelimiter());
    text.SetStartwithDivider(DelimitFirstCol);
    text.SetStopWithDivider(DelimitLastCol);
}

void TTextExportSettings::TakeLoaded(QString row, QString col, int timeFormat, int digits) {
    RowDelimiter = UpperCaseDelimiterCodes(row);
    ColDelimiter = UpperCaseDelimiterCodes(col);
    // A stored number outside tfHM..tfMinutes keeps the current format instead of being cast to no
    // enumerator.
    if (timeFormat >= tfHM && timeFormat <= tfMinutes)
        TimeFormat = static_cast<TTimeFormat>(timeFormat);
    // Clamping gives an empty digits field stored as kNoDigits (-1) a value of 0, and turns a
    // stored 12 into 9.
    Digits = std::clamp(digits, kMinDigits, kMaxDigits);
}
