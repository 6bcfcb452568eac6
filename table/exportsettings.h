#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <concepts>

class TTextwithDividers;

// What a settings file offers: the read and write calls of the program's INI file class, whose
// objects are passed here as they are (the table library does not depend on the application's).
template <typename T>
concept TSettingsReader = requires(const T& file, const QString& name, int number, bool flag) {
    { file.ReadString(name, name, name) } -> std::convertible_to<QString>;
    { file.ReadInteger(name, name, number) } -> std::convertible_to<int>;
    { file.ReadBool(name, name, flag) } -> std::convertible_to<bool>;
};
template <typename T>
concept TSettingsWriter = requires(T& file, const QString& name, int number, bool flag) {
    file.WriteString(name, name, name);
    file.WriteInteger(name, name, number);
    file.WriteBool(name, name, flag);
};

// How the delimited-text and the spreadsheet exports write durations: as the report shows them
// ("Часы:Минуты", "8:30"), as hours with the chosen number of decimals ("Часы", "8,5000") or as
// whole minutes ("Минуты", "510"). Moments of the day stay as they are.
enum TTimeFormat { tfHM, tfHours, tfMinutes };

// The settings of delimited-text exports, as the "Формат" page of the export dialog shows them and
// section FORMAT_TEXT_EXPORT of Zentrop.ini keeps them. Delimiters are held as typed, in the code
// notation ("<CR><LF>"); Check and SetupText parse them. The time format serves the spreadsheet
// export too.
struct TTextExportSettings {
    static constexpr const char* kSection = "FORMAT_TEXT_EXPORT";
    // The digit count the page offers.
    static constexpr int kMinDigits = 0;
    static constexpr int kMaxDigits = 9;
    // A digit count of kNoDigits stands for an empty digits field.
    static constexpr int kNoDigits = -1;

    QString RowDelimiter = QStringLiteral("<CR><LF>");
    QString ColDelimiter = QStringLiteral("<HT>");
    bool DelimitFirstCol = false;
    bool DelimitLastCol = false;
    bool DelimitLastRow = true;
    TTimeFormat TimeFormat = tfHM;
    int Digits = 4;

    // The earlier values the two delimiter fields offer.
    static QStringList RowDelimiterHistory();
    static QStringList ColDelimiterHistory();

    // The check made when the user presses "Экспорт": the digit count when "Часы" is chosen, then
    // the row delimiter, then the column delimiter. Raises EExportError with the text the dialog
    // shows.
    void Check() const;
    // The first of these checks alone, for an export that has no delimiters.
    void CheckTimeFormat() const;
    // The parsed delimiters; a parse fault raises as in Check.
    QString ParsedRowDelimiter() const;
    QString ParsedColDelimiter() const;
    // Delimiters and their placement into a writer.
    void SetupText(TTextwithDividers& text) const;

    // Every key is read with the current value as its default. The delimiters are shown with their
    // code names in upper case; a time format out of range leaves the current one; the digit count
    // is kept to what the page offers.
    template <TSettingsReader Ini> void LoadFromIni(const Ini& ini, const QString& section = kSection);
    template <TSettingsWriter Ini> void SaveToIni(Ini& ini, const QString& section = kSection) const;

    bool operator==(const TTextExportSettings&) const = default;

private:
    void TakeLoaded(QString row, QString col, int timeFormat, int digits);
};

template <TSettingsReader Ini> void TTextExportSettings::LoadFromIni(const Ini& ini, const QString& section) {
    DelimitFirstCol = ini.ReadBool(section, QStringLiteral("FCDelimit"), DelimitFirstCol);
    DelimitLastCol = ini.ReadBool(section, QStringLiteral("LCDelimit"), DelimitLastCol);
    DelimitLastRow = ini.ReadBool(section, QStringLiteral("LRDelimit"), DelimitLastRow);
    TakeLoaded(ini.ReadString(section, QStringLiteral("RowDelimiter"), RowDelimiter),
               ini.ReadString(section, QStringLiteral("ColumnDelimiter"), ColDelimiter),
               ini.ReadInteger(section, QStringLiteral("TimeFormat"), TimeFormat),
               ini.ReadInteger(section, QStringLiteral("DigitsCount"), Digits));
}

template <TSettingsWriter Ini> void TTextExportSettings::SaveToIni(Ini& ini, const QString& section) const {
    ini.WriteString(section, QStringLiteral("RowDelimiter"), RowDelimiter);
    ini.WriteString(section, QStringLiteral("ColumnDelimiter"), ColDelimiter);
    ini.WriteBool(section, QStringLiteral("FCDelimit"), DelimitFirstCol);
    ini.WriteBool(section, QStringLiteral("LCDelimit"), DelimitLastCol);
    ini.WriteBool(section, QStringLiteral("LRDelimit"), DelimitLastRow);
    ini.WriteInteger(section, QStringLiteral("DigitsCount"), Digits);
    ini.WriteInteger(section, QStringLiteral("TimeFormat"), TimeFormat);
}
