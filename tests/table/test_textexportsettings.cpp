// The delimited-text settings: the check before an export, and section FORMAT_TEXT_EXPORT of the
// program's settings file.
#include "chinifile.h"
#include "exportfile.h"
#include "exportsettings.h"
#include "exporttesting.h"
#include "textexportwriter.h"

#include <gtest/gtest.h>

namespace {

// TChINIFile must meet both the reader and writer concepts; this is checked at compile time, so a
// mismatch fails the build.
static_assert(TSettingsReader<TChINIFile> && TSettingsWriter<TChINIFile>);

// Starts from default settings and applies one change, so each case differs from the defaults only
// where its lambda says.
TTextExportSettings Changed(void (*change)(TTextExportSettings&)) {
    TTextExportSettings settings;
    change(settings);
    return settings;
}

} // namespace

TEST(TextExportSettings, CheckReportsTheFirstFault) {
    struct Case {
        const char* name;
        void (*change)(TTextExportSettings&);
        const char* message; // nullptr: passes
    };
    // Check throws on the first fault in a fixed order: the digit count (needed only with
    // tfHours), then the row delimiter, then the column delimiter. The comma operator in the
    // lambdas makes every assignment happen.
    const Case cases[] = {
        {"defaults", [](TTextExportSettings&) {}, nullptr},
        {"no digits with hours",
         [](TTextExportSettings& s) { s.TimeFormat = tfHours, s.Digits = TTextExportSettings::kNoDigits; },
         "Необходимо ввести число знаков после запятой"},
        {"negative digits with hours", [](TTextExportSettings& s) { s.TimeFormat = tfHours, s.Digits = -3; },
         "Необходимо ввести число знаков после запятой"},
        {"no digits without hours", [](TTextExportSettings& s) { s.Digits = TTextExportSettings::kNoDigits; },
         nullptr},
        {"row delimiter", [](TTextExportSettings& s) { s.RowDelimiter = QStringLiteral("<CR"); },
         "Ошибка в строковом разделителе: Незакрытый код: <CR"},
        {"column delimiter", [](TTextExportSettings& s) { s.ColDelimiter = QStringLiteral("x"); },
         "Ошибка в разделителе между столбцами: Запрещенный символ: \"x\""},
        {"digits before delimiters",
         [](TTextExportSettings& s) {
             s.TimeFormat = tfHours, s.Digits = -1, s.RowDelimiter = QStringLiteral("<?>");
         },
         "Необходимо ввести число знаков после запятой"},
        {"row before column",
         [](TTextExportSettings& s) {
             s.RowDelimiter = QStringLiteral("<?>"), s.ColDelimiter = QStringLiteral("x");
         },
         "Ошибка в строковом разделителе: Неизвестный код: <?>"},
    };
    for (const Case& c : cases) {
        const TTextExportSettings settings = Changed(c.change);
        // "<no error>" is the text expected from a Check that throws nothing.
        const QString expected = c.message ? QString::fromUtf8(c.message) : QStringLiteral("<no error>");
        EXPECT_EQ(ErrorText<EExportError>([&] { settings.Check(); }), expected) << c.name;
    }
}

TEST(TextExportSettings, SetupTextTakesTheParsedDelimiters) {
    TTextExportSettings settings;
    settings.RowDelimiter = QStringLiteral("<LF>");
    // The codes <<> and <>> stand for the angle brackets themselves, so this parses to "<;>", and
    // <LF> parses to a line feed.
    settings.ColDelimiter = QStringLiteral("<<>;<>>");
    settings.DelimitFirstCol = true;
    settings.DelimitLastRow = false;
    TTextwithDividers text;
    settings.SetupText(text);
    EXPECT_EQ(text.SuperDivider(), QStringLiteral("\n"));
    EXPECT_EQ(text.Divider(), QStringLiteral("<;>"));
    EXPECT_TRUE(text.StartwithDivider());
    // DelimitLastCol stays at its default, so no divider follows the last cell.
    EXPECT_FALSE(text.StopWithDivider());
    EXPECT_FALSE(text.StopWithSuperDivider());

    // The defaults: a tab between cells, CR LF after every row.
    TTextExportSettings().SetupText(text);
    EXPECT_EQ(text.Divider(), QStringLiteral("\t"));
    EXPECT_EQ(text.SuperDivider(), QStringLiteral("\r\n"));
    EXPECT_TRUE(text.StopWithSuperDivider());
}

TEST(TextExportSettings, SavedAndReadBackThroughTheSettingsFile) {
    TExportFolder folder;
    TChINIFile ini(folder.File("Zentrop.ini"));
    TTextExportSettings saved;
    saved.RowDelimiter = QStringLiteral("<CR>");
    saved.ColDelimiter = QStringLiteral(";");
    saved.DelimitFirstCol = true;
    saved.DelimitLastCol = true;
    saved.DelimitLastRow = false;
    // tfMinutes is written as 2 and the flags as 1 or 0, under the keys in the expected text.
    saved.TimeFormat = tfMinutes;
    saved.Digits = 2;
    saved.SaveToIni(ini);
    // The saved text is compared whole, so the section name, the key names and their order are all
    // fixed.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(folder.File("Zentrop.ini"))),
              QStringLiteral("[FORMAT_TEXT_EXPORT]\nRowDelimiter=<CR>\nColumnDelimiter=;\nFCDelimit=1\n"
                             "LCDelimit=1\nLRDelimit=0\nDigitsCount=2\nTimeFormat=2\n"));

    TTextExportSettings loaded;
    loaded.LoadFromIni(ini);
    EXPECT_EQ(loaded, saved);

    // Nothing saved: every value keeps what it had.
    TTextExportSettings untouched = saved;
    // A section with no keys leaves each field at the value it already held, rather than resetting
    // it to a default.
    untouched.LoadFromIni(ini, QStringLiteral("OTHER"));
    EXPECT_EQ(untouched, saved);
}

TEST(TextExportSettings, ReadBackAsThePageShowsThem) {
    TExportFolder folder;
    TChINIFile ini(folder.File("Zentrop.ini"));
    const QString section = QString::fromLatin1(TTextExportSettings::kSection);
    // Values are written directly, in mixed case and out of range, to see how loading treats them.
    ini.WriteString(section, QStringLiteral("RowDelimiter"), QStringLiteral("<cr><Lf>"));
    ini.WriteString(section, QStringLiteral("ColumnDelimiter"), QStringLiteral("ж<ht>"));
    ini.WriteInteger(section, QStringLiteral("TimeFormat"), 3);
    ini.WriteInteger(section, QStringLiteral("DigitsCount"), 15);
    TTextExportSettings settings;
    settings.TimeFormat = tfHours;
    settings.LoadFromIni(ini);
    EXPECT_EQ(settings.RowDelimiter, QStringLiteral("<CR><LF>"));
    EXPECT_EQ(settings.ColDelimiter, QStringLiteral("ж<HT>")); // a delimiter's own letters stay
    EXPECT_EQ(settings.TimeFormat, tfHours);                   // out of range: unchanged
    // A digit count of 15 reads back as kMaxDigits.
    EXPECT_EQ(settings.Digits, TTextExportSettings::kMaxDigits);
    // A negative digit count is raised to 0.
    ini.WriteInteger(section, QStringLiteral("DigitsCount"), -4);
    settings.LoadFromIni(ini);
    EXPECT_EQ(settings.Digits, 0);
}
