// Report scheme files that are damaged, cut short, binary or hand-edited, and scheme names no
// person would type: the list, the default, the choices and the period read without a crash, a
// damaged scheme gives the setup's message, and names come back exactly as they were saved.
#include "reportschemes.h"

#include "binaryjunk.h"
#include "chinifile.h"
#include "schemefilefixture.h"
#include "win1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '"' << texts.join(QStringLiteral("\", \"")).toStdString() << '"';
}

namespace {

const QDate kToday(2027, 1, 15);

QString DamagedText() {
    return QStringLiteral("Не удалось загрузить настройки т.к. файл настроек поврежден.");
}

class BadInputSchemes : public TSchemeFileFixture {
protected:
    QByteArray Bytes() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The names of the listed schemes, the standard settings left out.
    static QStringList SavedNames(const TReportSchemes& schemes) {
        QStringList names;
        for (qsizetype i = 1; i < schemes.Entries().size(); ++i)
            names << schemes.Entries()[i].Name;
        return names;
    }
};

} // namespace

// Whatever the bytes, the list, the default and the period come out as far as the file still says
// them; reading changes nothing in a file whose listed schemes all have their sections.
TEST_F(BadInputSchemes, DamagedFilesListWhatTheyStillHoldAndReadingLeavesThemAlone) {
    const QByteArray good =
        "[SCHEMES]\n1=Склад\n2=Цех\n[Scheme_1]\nMustBeInOut=1\n[Scheme_2]\nState=1\n"
        "[COMMON]\nDEFAULT_SCHEME=2\nIsInterval=1\nFromDate=01.03.2026\nToDate=05.03.2026\n";
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QStringList Names;
        int DefaultIndex;
        TPeriodChoice Period;
    };
    const TPeriodChoice thisMonth = TPeriodChoice::MonthOf(2027, 1);
    const TPeriodChoice march = TPeriodChoice::Interval(QDate(2026, 3, 1), QDate(2026, 3, 5));
    const TCase cases[] = {
        {"intact", good, {"Склад", "Цех"}, 2, march},
        {"empty file", "", {}, 0, thisMonth},
        {"only NUL bytes", QByteArray(8192, '\0'), {}, 0, thisMonth},
        {"binary junk", BinaryJunk(), {}, 0, thisMonth},
        {"cut inside the last section header", good + "[Sche", {"Склад", "Цех"}, 2, march},
        {"cut after a key name", good + "LastTi", {"Склад", "Цех"}, 2, march},
        {"cut inside the period",
         good.left(good.indexOf("ToDate") + 10),
         {"Склад", "Цех"},
         2,
         TPeriodChoice::Interval(QDate(2026, 3, 1), kToday)},
        {"the same file in Windows-1251",
         Win1251::Encode(QString::fromUtf8(good)),
         {"Склад", "Цех"},
         2,
         march},
        {"NUL bytes inside a name",
         QByteArray("[SCHEMES]\n1=Ск") + '\0' + "ад\n[Scheme_1]\n",
         {QString::fromUtf8("Ск\0ад", 9)},
         0,
         thisMonth},
        {"keys that are no scheme numbers",
         "[SCHEMES]\n0=Ноль\n-1=Минус\nabc=Буквы\n1.5=Дробь\n99999999999=Большой\n0x10=Шестнадцать\n"
         "[Scheme_0]\n[Scheme_-1]\n[Scheme_abc]\n[Scheme_1.5]\n[Scheme_99999999999]\n[Scheme_0x10]\n",
         {},
         0,
         thisMonth},
        {"the greatest scheme number",
         "[SCHEMES]\n2147483647=Последний\n[Scheme_2147483647]\n",
         {"Последний"},
         0,
         thisMonth},
        {"the default beyond int",
         "[COMMON]\nDEFAULT_SCHEME=99999999999\n[SCHEMES]\n1=А\n[Scheme_1]\n",
         {"А"},
         0,
         thisMonth},
        {"a negative default",
         "[COMMON]\nDEFAULT_SCHEME=-3\n[SCHEMES]\n1=А\n[Scheme_1]\n",
         {"А"},
         0,
         thisMonth},
        {"a default that is a word",
         "[COMMON]\nDEFAULT_SCHEME=второй\n[SCHEMES]\n1=А\n[Scheme_1]\n",
         {"А"},
         0,
         thisMonth},
        {"a month outside 1..12 and a year outside 2000..9999",
         "[COMMON]\nIsInterval=0\nPeriodYear=99999999999\nPeriodMonth=-7\n",
         {},
         0,
         thisMonth},
        {"an interval of dates that do not exist",
         "[COMMON]\nIsInterval=1\nFromDate=30.02.2026\nToDate=00.00.0000\n",
         {},
         0,
         TPeriodChoice::Interval(QDate(2027, 1, 1), kToday)},
        {"an interval of days before 2000 and after 9999",
         "[COMMON]\nIsInterval=1\nFromDate=31.12.1999\nToDate=01.01.10000\n",
         {},
         0,
         TPeriodChoice::Interval(QDate(2027, 1, 1), kToday)},
        {"a thousand empty sections",
         "[SCHEMES]\n1=А\n" + QByteArray("[Scheme_1]\n").repeated(1000),
         {"А"},
         0,
         thisMonth},
        {"a 4 MB name",
         "[SCHEMES]\n1=" + QByteArray(4 * 1024 * 1024, 'x') + "\n[Scheme_1]\n",
         {QString(4 * 1024 * 1024, u'x')},
         0,
         thisMonth},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChINIFile& ini = File(c.Bytes);
        const TReportSchemes schemes(ini);
        EXPECT_EQ(SavedNames(schemes), c.Names);
        EXPECT_EQ(schemes.DefaultIndex(), c.DefaultIndex);
        EXPECT_EQ(InitialPeriod(0, ini, kToday), c.Period);
        // Every listed scheme loads or gives the setup's message; nothing else escapes.
        for (const TSchemeEntry& entry : schemes.Entries()) {
            if (entry.Number == 0)
                continue;
            for (const TSchemeKeys keys : {skWorkingTime, skPasses, skLateness}) {
                TSchemeChoices choices;
                try {
                    choices.Load(ini, TReportSchemes::SectionName(entry.Number), keys);
                } catch (const EReportSchemeError& error) {
                    EXPECT_EQ(error.Message(), DamagedText());
                }
            }
        }
        EXPECT_EQ(Bytes(), c.Bytes) << "reading must not touch the file";
    }
}

// Choices a person edited by hand: numbers out of the range of their switch give the setup's
// message, the values the switches can take load, and the minutes never leave 0..99.
TEST_F(BadInputSchemes, OutOfRangeChoicesAreRefusedAsDamagedAndTheRestLoad) {
    struct TCase {
        const char* Name;
        QByteArray Keys;
        TSchemeKeys Kind;
        std::optional<TSchemeChoices> Loaded; // none: the setup's message
    };
    const auto choices = [](auto change) {
        TSchemeChoices loaded;
        change(loaded);
        return std::optional<TSchemeChoices>(loaded);
    };
    const TCase cases[] = {
        {"a flag beyond int", "MustBeInOut=99999999999\n", skPasses, std::nullopt},
        {"a flag that is a fraction", "FirstEnter=0.5\n", skPasses, std::nullopt},
        {"a flag of blanks", "LastExit=   \n", skPasses, TSchemeChoices()},
        {"any other whole number sets a flag", "MustBeInOut=-1\nFirstEnter=7\nLastExit=0\n", skPasses,
         choices([](TSchemeChoices& c) {
             c.MustBeInOut = true;
             c.LastExit = false;
         })},
        {"every column switch off", "CalcFE=0\nCalcLE=0\nCalcTime=0\nCalcWT=0\n", skWorkingTime,
         choices([](TSchemeChoices& c) {
             c.Calc = {false, false, false, false};
         })},
        {"a column switch in hex", "CalcTime=0x1\n", skWorkingTime, std::nullopt},
        {"more visible-column fields than columns", "ShowColumns=0,0,0,0,0,0,0,0,0\n", skWorkingTime,
         choices([](TSchemeChoices& c) {
             c.Columns = {true, false, false};
         })},
        {"visible columns as words", "ShowColumns=нет,no,,\n", skWorkingTime, TSchemeChoices()},
        {"visible columns as a long list", "ShowColumns=" + QByteArray("1,0,").repeated(100000) + "\n",
         skWorkingTime, choices([](TSchemeChoices& c) {
             c.Columns = {true, false, true};
         })},
        {"the largest minutes", "LastTime=99\n", skLateness,
         choices([](TSchemeChoices& c) { c.LastTime = 99; })},
        {"no minutes", "LastTime=0\n", skLateness, choices([](TSchemeChoices& c) { c.LastTime = 0; })},
        {"minutes with a sign and blanks", "LastTime= +7 \n", skLateness,
         choices([](TSchemeChoices& c) { c.LastTime = 7; })},
        {"minutes over the field's two digits", "LastTime=100\n", skLateness, std::nullopt},
        {"negative minutes", "LastTime=-1\n", skLateness, std::nullopt},
        {"minutes beyond int", "LastTime=4294967301\n", skLateness, std::nullopt},
        {"minutes as a time", "LastTime=00:05\n", skLateness, std::nullopt},
        {"minutes of a kind without them", "LastTime=-1\n", skPasses, TSchemeChoices()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChINIFile& ini = File("[Scheme_1]\n" + c.Keys);
        TSchemeChoices loaded;
        try {
            loaded.Load(ini, TReportSchemes::SectionName(1), c.Kind);
            ASSERT_TRUE(c.Loaded.has_value()) << "loaded";
            EXPECT_EQ(loaded, *c.Loaded);
        } catch (const EReportSchemeError& error) {
            EXPECT_FALSE(c.Loaded.has_value()) << "refused";
            EXPECT_EQ(error.Message(), DamagedText());
        }
        EXPECT_GE(loaded.LastTime, 0);
        EXPECT_LE(loaded.LastTime, 99);
    }
}

// Names with quotes, markup, blanks at the ends, INI syntax, any length or script: saved under the
// name, found by it, and listed exactly as typed after the file is read again.
TEST_F(BadInputSchemes, NamesAreSavedAndReadBackExactly) {
    const struct {
        const char* Case;
        QString Name;
    } names[] = {
        {"apostrophe", QStringLiteral("О'Брайен")},
        {"in single quotes", QStringLiteral("'Ночь'")},
        {"in double quotes", QStringLiteral("\"Смена\"")},
        {"a quote at one end", QStringLiteral("\"Смена №2")},
        {"HTML", QStringLiteral("<b>Жирная</b> &amp; <script>alert(1)</script>")},
        {"blanks at the ends", QStringLiteral("  Ночь  ")},
        {"only blanks", QStringLiteral("   ")},
        {"INI syntax", QStringLiteral("[Scheme_1] a=b ;c")},
        {"a leading semicolon", QStringLiteral(";Комментарий")},
        {"a leading bracket", QStringLiteral("[Склад")},
        {"SQL", QStringLiteral("x'; delete from OWNER; --")},
        {"characters Windows-1251 cannot hold", QStringLiteral("東京 Zoë 😀")},
        {"the longest the dialog takes", QString(255, u'Ж')},
        {"a long paste", QString(100000, u'я')},
    };
    TChINIFile& ini = File("");
    for (const auto& c : names) {
        SCOPED_TRACE(c.Case);
        int number = 0;
        {
            TReportSchemes schemes(ini);
            number = schemes.NewNumber();
            TSchemeChoices().Save(ini, TReportSchemes::SectionName(number), skWorkingTime);
            schemes.Register(number, c.Name);
        }
        TChINIFile reread(Path());
        const TReportSchemes schemes(reread);
        ASSERT_GE(schemes.IndexOf(number), 0);
        EXPECT_EQ(schemes.Entries()[schemes.IndexOf(number)].Name, c.Name);
        EXPECT_EQ(schemes.FindByName(c.Name), number);
    }
    // Every name is still listed once all are saved, each under its own number.
    EXPECT_EQ(TReportSchemes(ini).Entries().size(), std::size(names) + 1);
}

// A UTF-8 file cut inside a two-byte letter, or with junk after its good lines, still holds its
// names in UTF-8: they read as written, and a write (the setup stores the period on every close)
// keeps them: the settings reader decides UTF-8 or Windows-1251 line by line, not for the whole file.
TEST_F(BadInputSchemes, OneBadByteDoesNotTurnTheOtherNamesIntoMojibake) {
    const QByteArray good = "[SCHEMES]\n1=Склад\n2=Цех\n[Scheme_1]\n[Scheme_2]\n[COMMON]\nDEFAULT_SCHEME=2\n";
    const QByteArray letter = QStringLiteral("Ж").toUtf8();
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    const TCase cases[] = {
        {"cut inside a letter", good + "[Scheme_3]\nName=" + letter.left(1)},
        {"binary junk after the good lines", good + BinaryJunk()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChINIFile& ini = File(c.Bytes);
        EXPECT_EQ(SavedNames(TReportSchemes(ini)), QStringList({"Склад", "Цех"}));
        StorePeriod(ini, TPeriodChoice::MonthOf(2026, 12));
        TChINIFile reread(Path());
        EXPECT_EQ(SavedNames(TReportSchemes(reread)), QStringList({"Склад", "Цех"}));
        EXPECT_TRUE(Bytes().startsWith(good.left(good.indexOf("[COMMON]"))));
    }
}
