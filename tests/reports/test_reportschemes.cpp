// Report setup schemes: the scheme list kept in an INI file, the report keys of a scheme and the
// period a setup dialog opens with.
#include "reportschemes.h"

#include "chinifile.h"
#include "schemefilefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// gtest uses these overloads to print entries and periods in failure messages instead of raw
// bytes.
inline void PrintTo(const TSchemeEntry& entry, std::ostream* os) {
    *os << entry.Number << ":\"" << entry.Name.toStdString() << '"';
}

inline void PrintTo(const TPeriodChoice& period, std::ostream* os) {
    *os << (period.IsInterval ? "interval " : "month ") << period.From.toString(Qt::ISODate).toStdString()
        << ".." << period.To.toString(Qt::ISODate).toStdString() << " (" << period.Year << '/' << period.Month
        << ')';
}

namespace {

using ReportSchemesTest = TSchemeFileFixture;

// The built-in entry has number 0 and is expected at index 0 of every list.
TSchemeEntry Standard() {
    return {0, QStringLiteral("<стандартные настройки>")};
}

// Expected list: the standard entry, then 1, 3 and 5. Key 7 has no section and is removed from the
// file. Keys "x" and "0" are not listed, yet they stay in the file. Key 5 has an empty name and
// shows its section name instead. Section Scheme_9 has no key and is not listed.
TEST_F(ReportSchemesTest, TheListHoldsTheSchemesWithSectionsSortedByNameAndDropsKeysWithout) {
    TChINIFile& ini = File("[SCHEMES]\n"
                           "3=бригада\n"
                           "7=Удалена вручную\n"
                           "x=не номер\n"
                           "0=не схема\n"
                           "1=Администрация\n"
                           "5=\n"
                           "[Scheme_1]\nFirstEnter=1\n"
                           "[Scheme_3]\nFirstEnter=1\n"
                           "[Scheme_5]\nFirstEnter=1\n"
                           "[Scheme_x]\nFirstEnter=1\n"
                           "[Scheme_9]\nFirstEnter=1\n");
    // The constructor reads the list and also edits the INI, removing the listed key whose section
    // is gone.
    const TReportSchemes schemes(ini);
    const QList<TSchemeEntry> expected = {Standard(),
                                          {1, QStringLiteral("Администрация")},
                                          {3, QStringLiteral("бригада")},
                                          {5, QStringLiteral("Scheme_5")}};
    EXPECT_EQ(schemes.Entries(), expected);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("SCHEMES"), QStringLiteral("7")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("SCHEMES"), QStringLiteral("x")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("SCHEMES"), QStringLiteral("0")));
    // Indexes count the standard entry at 0, so scheme 3 is at index 2. A dropped scheme is not
    // found.
    EXPECT_EQ(schemes.IndexOf(3), 2);
    EXPECT_EQ(schemes.IndexOf(7), -1);
}

// DEFAULT_SCHEME that is absent, 0 or negative selects the standard entry (index 0). A listed
// scheme with a section selects its index. A listed scheme whose section is missing (4) or an
// unlisted number (8) selects nothing (-1).
TEST_F(ReportSchemesTest, TheDefaultSchemeIsSelectedOnlyWhenListed) {
    const struct {
        const char* common;
        int index;
    } cases[] = {
        {"", 0},
        {"[COMMON]\nDEFAULT_SCHEME=0\n", 0},
        {"[COMMON]\nDEFAULT_SCHEME=-4\n", 0},
        {"[COMMON]\nDEFAULT_SCHEME=2\n", 1},
        // Its section was deleted by hand: nothing selected, the built-in settings stay in force.
        {"[COMMON]\nDEFAULT_SCHEME=4\n", -1},
        {"[COMMON]\nDEFAULT_SCHEME=8\n", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common);
        const QByteArray text =
            QByteArray(c.common) + "[SCHEMES]\n2=Смена\n4=Исчезнувшая\n[Scheme_2]\nFirstEnter=1\n";
        TChINIFile& ini = File(text.constData());
        const TReportSchemes schemes(ini);
        EXPECT_EQ(schemes.DefaultIndex(), c.index);
        EXPECT_FALSE(ini.ValueExists(QStringLiteral("SCHEMES"), QStringLiteral("4")));
    }
}

// Deleting scheme 1 leaves the default mark on 2. Deleting 2 removes the mark, both sections and
// both keys. With the mark gone the default is the standard entry, and SetDefault(0) writes 0
// explicitly.
TEST_F(ReportSchemesTest, DeleteRemovesNameSectionAndTheDefaultMarkNamingIt) {
    TChINIFile& ini = File("[COMMON]\nDEFAULT_SCHEME=2\n"
                           "[SCHEMES]\n1=Первая\n2=Вторая\n"
                           "[Scheme_1]\nFirstEnter=1\n[Scheme_2]\nFirstEnter=0\n");
    TReportSchemes schemes(ini);
    schemes.Delete(1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("COMMON"), QStringLiteral("DEFAULT_SCHEME"), -1), 2);
    schemes.Delete(2);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("COMMON"), QStringLiteral("DEFAULT_SCHEME")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Scheme_1")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Scheme_2")));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("SCHEMES")).isEmpty());
    EXPECT_EQ(schemes.Entries(), QList<TSchemeEntry>{Standard()});
    EXPECT_EQ(schemes.DefaultIndex(), 0);

    schemes.SetDefault(0);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("COMMON"), QStringLiteral("DEFAULT_SCHEME"), -1), 0);
}

// Names compare ignoring case, Cyrillic included. Keys 4 and 2 hold names equal up to case; 2
// comes later in the file and is the one returned. A partial name finds nothing (0).
TEST_F(ReportSchemesTest, SaveAsFindsAnExistingNameIgnoringCaseAndTheLastOfEqualNames) {
    TChINIFile& ini = File("[SCHEMES]\n4=отдел кадров\n2=Отдел Кадров\n1=Бухгалтерия\n"
                           "[Scheme_1]\nFirstEnter=1\n[Scheme_2]\nFirstEnter=1\n[Scheme_4]\nFirstEnter=1\n");
    TReportSchemes schemes(ini);
    EXPECT_EQ(schemes.FindByName(QStringLiteral("БУХГАЛТЕРИЯ")), 1);
    EXPECT_EQ(schemes.FindByName(QStringLiteral("ОТДЕЛ КАДРОВ")), 2);
    EXPECT_EQ(schemes.FindByName(QStringLiteral("Отдел")), 0);

    // The standard settings are no saved scheme: their name makes a new one.
    EXPECT_EQ(schemes.FindByName(TReportSchemes::StandardName()), 0);
    // The greatest listed number is 4, so the new one is 5.
    const int number = schemes.NewNumber();
    EXPECT_EQ(number, 5);
    TSchemeChoices().Save(ini, TReportSchemes::SectionName(number), skWorkingTime);
    // Registering under the standard name gives a real scheme placed right after the standard
    // entry. FindByName then finds it with the name spelt in another case.
    schemes.Register(number, TReportSchemes::StandardName());
    EXPECT_EQ(schemes.Entries().constFirst(), Standard());
    EXPECT_EQ(schemes.IndexOf(5), 1);
    EXPECT_EQ(schemes.Entries()[1].Name, TReportSchemes::StandardName());
    EXPECT_EQ(schemes.FindByName(QStringLiteral("<Стандартные настройки>")), 5);
}

// The object is built before keys 6 and 7 are written, yet NewNumber skips them. So it checks the
// file at call time, not only the list read in the constructor.
TEST_F(ReportSchemesTest, NewNumbersFollowTheGreatestAndSkipTakenKeys) {
    TChINIFile& ini = File("[SCHEMES]\n1=a\n5=b\n[Scheme_1]\nA=1\n[Scheme_5]\nA=1\n");
    TReportSchemes schemes(ini);
    EXPECT_EQ(schemes.NewNumber(), 6);
    // Another setup dialog has just listed 6 and 7 without their choices yet.
    ini.WriteString(QStringLiteral("SCHEMES"), QStringLiteral("6"), QStringLiteral("c"));
    ini.WriteString(QStringLiteral("SCHEMES"), QStringLiteral("7"), QStringLiteral("d"));
    EXPECT_EQ(schemes.NewNumber(), 8);

    // One past 2147483647 cannot be formed, so the count restarts at 1. Key 1 is taken, which
    // gives 2.
    TChINIFile& full = File("[SCHEMES]\n1=a\n2147483647=z\n[Scheme_1]\nA=1\n[Scheme_2147483647]\nA=1\n");
    const TReportSchemes fullSchemes(full);
    EXPECT_EQ(fullSchemes.NewNumber(), 2);

    // After the greatest number the count starts again at 1 and must pass a scheme listed under
    // a key spelt otherwise, whose section a new scheme would overwrite.
    TChINIFile& spelt = File("[SCHEMES]\n1=a\n02=b\n2147483647=z\n[Scheme_1]\nA=1\n[Scheme_2]\nA=1\n"
                             "[Scheme_2147483647]\nA=1\n");
    const TReportSchemes speltSchemes(spelt);
    ASSERT_GT(speltSchemes.IndexOf(2), 0);
    EXPECT_EQ(speltSchemes.NewNumber(), 3);
}

TEST_F(ReportSchemesTest, SavingListsASchemeWhoseKeyIsMissing) {
    TChINIFile& ini = File("[SCHEMES]\n2=Смена\n[Scheme_2]\nA=1\n");
    TReportSchemes schemes(ini);
    // PrepareSave returns the section name and leaves an existing key and name as they are. When
    // the key has vanished, it writes it back with the section name as the scheme name.
    EXPECT_EQ(schemes.PrepareSave(2), QStringLiteral("Scheme_2"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SCHEMES"), QStringLiteral("2"), QString()),
              QStringLiteral("Смена"));
    // The key went missing while the dialog was open.
    ini.DeleteKey(QStringLiteral("SCHEMES"), QStringLiteral("2"));
    EXPECT_EQ(schemes.PrepareSave(2), QStringLiteral("Scheme_2"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SCHEMES"), QStringLiteral("2"), QString()),
              QStringLiteral("Scheme_2"));
}

// Only a field that reads as 0 unchecks a column. The first field (the name) is always checked,
// and missing fields count as checked, so "1" gives all true. Blanks around fields are ignored,
// fields past the third are ignored, and a non-number such as "no" counts as checked. Columns
// start all false, so every true comes from Load.
TEST_F(ReportSchemesTest, ShowColumnsUnchecksTheFieldsThatAreZeroButNeverTheName) {
    const struct {
        const char* value;
        TColVisibling columns;
    } cases[] = {
        {"1,0,1", {true, false, true}},     {"0,0,0", {true, false, false}},
        {"1", {true, true, true}},          {" 1 , 0 ,1", {true, false, true}},
        {"1,1,0,0,0", {true, true, false}}, {"1,no,0", {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray text = QByteArray("[Scheme_1]\nShowColumns=") + c.value + '\n';
        TChINIFile& ini = File(text.constData());
        TSchemeChoices choices;
        choices.Columns = {false, false, false};
        choices.Load(ini, QStringLiteral("Scheme_1"), skWorkingTime);
        EXPECT_EQ(choices.Columns, c.columns);
    }
}

// Each kind writes only its own keys, and ReadSection must return them in the listed order. On
// loading, a kind without the working-time keys gets empty Calc and all columns visible, and only
// the lateness kind reads LastTime; everything else must match what was saved.
TEST_F(ReportSchemesTest, ChoicesReadBackAsSavedWithTheKindsKeysOnly) {
    TSchemeChoices changed;
    changed.MustBeInOut = true;
    changed.FirstEnter = false;
    changed.LastExit = false;
    changed.Calc = {false, true, false, true};
    changed.Columns = {true, false, true};
    changed.LastTime = 17;
    const struct {
        TSchemeKeys keys;
        QStringList written;
    } kinds[] = {
        {skWorkingTime,
         {"MustBeInOut", "FirstEnter", "LastExit", "CalcFE", "CalcLE", "CalcTime", "CalcWT", "ShowColumns"}},
        {skPasses, {"MustBeInOut", "FirstEnter", "LastExit"}},
        {skLateness, {"MustBeInOut", "FirstEnter", "LastExit", "LastTime"}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.keys);
        TChINIFile& ini = File("");
        changed.Save(ini, QStringLiteral("Scheme_3"), kind.keys);
        EXPECT_EQ(ini.ReadSection(QStringLiteral("Scheme_3")), kind.written);
        TSchemeChoices loaded;
        loaded.Load(ini, QStringLiteral("Scheme_3"), kind.keys);
        TSchemeChoices expected = changed;
        if (kind.keys != skWorkingTime) {
            expected.Calc = {};
            expected.Columns = kAllColumnsVisible;
        }
        if (kind.keys != skLateness)
            expected.LastTime = TSchemeChoices().LastTime;
        EXPECT_EQ(loaded, expected);
    }
    // Booleans are stored as "0"/"1", and ShowColumns as a comma-joined list: {true, false, true}
    // becomes "1,0,1".
    TChINIFile& ini = File("");
    changed.Save(ini, QStringLiteral("Scheme_3"), skWorkingTime);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Scheme_3"), QStringLiteral("ShowColumns"), QString()),
              QStringLiteral("1,0,1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Scheme_3"), QStringLiteral("CalcFE"), QString()),
              QStringLiteral("0"));
}

// Keys absent from the section fall back to a default-built TSchemeChoices, not to the values the
// object held before: FirstEnter, Calc.Time and the columns return to their defaults.
TEST_F(ReportSchemesTest, MissingKeysGiveTheBuiltInSettingsNotTheCurrentOnes) {
    TChINIFile& ini = File("[Scheme_1]\nMustBeInOut=1\n");
    TSchemeChoices choices;
    choices.FirstEnter = false;
    choices.Calc.Time = false;
    choices.Columns = {true, false, false};
    choices.Load(ini, QStringLiteral("Scheme_1"), skWorkingTime);
    TSchemeChoices expected;
    expected.MustBeInOut = true;
    EXPECT_EQ(choices, expected);
}

// A missing section, a non-boolean, a non-integer, or a LastTime outside 0..99 throws
// EReportSchemeError with the dialog's message. MustBeInOut=1, read before the bad key, stays true
// whenever Scheme_1 exists; LastTime stays at its default 5.
TEST_F(ReportSchemesTest, ADamagedSchemeRaisesTheDialogsMessageKeepingWhatWasRead) {
    const QString damaged = QStringLiteral("Не удалось загрузить настройки т.к. файл настроек поврежден.");
    const struct {
        const char* text;
        TSchemeKeys keys;
    } cases[] = {
        {"[Scheme_2]\nMustBeInOut=1\n", skWorkingTime}, // the section asked for is Scheme_1
        {"[Scheme_1]\nMustBeInOut=1\nFirstEnter=да\n", skWorkingTime},
        {"[Scheme_1]\nMustBeInOut=1\nCalcWT=1.5\n", skWorkingTime},
        {"[Scheme_1]\nMustBeInOut=1\nLastTime=abc\n", skLateness},
        {"[Scheme_1]\nMustBeInOut=1\nLastTime=100\n", skLateness},
        {"[Scheme_1]\nMustBeInOut=1\nLastTime=-1\n", skLateness},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TChINIFile& ini = File(c.text);
        TSchemeChoices choices;
        try {
            choices.Load(ini, QStringLiteral("Scheme_1"), c.keys);
            ADD_FAILURE() << "loaded";
        } catch (const EReportSchemeError& e) {
            EXPECT_EQ(e.Message(), damaged);
        }
        EXPECT_EQ(choices.MustBeInOut, ini.SectionExists(QStringLiteral("Scheme_1")));
        EXPECT_EQ(choices.LastTime, 5);
    }
}

// Today is 15 Jan 2027. Preset 1 gives last month (Dec 2026) whatever is stored. Preset 2 runs
// from the 1st to today, presets 3–5 give yesterday, and 6 gives today. Preset 0 uses the stored
// choice: nothing stored gives the current month. Month 13 or year 10000 falls back to the current
// month, while a bad year with month 12 keeps the month in the current year. An interval with
// unreadable or absent dates becomes 1 Jan–today. Unknown preset 9 acts like 0.
TEST_F(ReportSchemesTest, TheInitialPeriodFollowsThePreset) {
    const QDate today(2027, 1, 15);
    const auto month = TPeriodChoice::MonthOf;
    const auto interval = TPeriodChoice::Interval;
    const struct {
        int repAutoTime;
        const char* common;
        TPeriodChoice period;
    } cases[] = {
        {1, "", month(2026, 12)},
        {2, "", interval(QDate(2027, 1, 1), today)},
        {3, "", interval(QDate(2027, 1, 14), QDate(2027, 1, 14))},
        {4, "", interval(QDate(2027, 1, 14), QDate(2027, 1, 14))},
        {5, "", interval(QDate(2027, 1, 14), QDate(2027, 1, 14))},
        {6, "", interval(today, today)},
        {1, "IsInterval=1\nFromDate=01.03.2020\nToDate=05.03.2020\n", month(2026, 12)},
        // As last time.
        {0, "", month(2027, 1)},
        {0, "IsInterval=0\nPeriodYear=2020\nPeriodMonth=6\n", month(2020, 6)},
        {0, "PeriodYear=1999\nPeriodMonth=13\n", month(2027, 1)},
        {0, "PeriodYear=10000\nPeriodMonth=0\n", month(2027, 1)},
        {0, "PeriodYear=два\nPeriodMonth=12\n", month(2027, 12)},
        {0, "IsInterval=1\nFromDate=01.03.2020\nToDate=05.03.2020\n",
         interval(QDate(2020, 3, 1), QDate(2020, 3, 5))},
        {0, "IsInterval=1\nFromDate=31.02.2020\nToDate=вчера\n", interval(QDate(2027, 1, 1), today)},
        {0, "IsInterval=1\n", interval(QDate(2027, 1, 1), today)},
        {9, "PeriodYear=2021\nPeriodMonth=2\n", month(2021, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.repAutoTime << ' ' << c.common);
        const QByteArray text = QByteArray("[COMMON]\n") + c.common;
        EXPECT_EQ(InitialPeriod(c.repAutoTime, File(text.constData()), today), c.period);
    }
    // A month choice ends on its last day; February 2024 is a leap month, so it ends on the 29th.
    EXPECT_EQ(month(2024, 2).To, QDate(2024, 2, 29));
}

TEST_F(ReportSchemesTest, AStoredPeriodComesBackAsLastTime) {
    const QDate today(2027, 3, 10);
    for (const TPeriodChoice& period : {TPeriodChoice::MonthOf(2026, 11),
                                        TPeriodChoice::Interval(QDate(2026, 12, 28), QDate(2027, 1, 3))}) {
        SCOPED_TRACE(testing::PrintToString(period));
        TChINIFile& ini = File("[COMMON]\nDEFAULT_SCHEME=3\n");
        StorePeriod(ini, period);
        // A fresh TChINIFile on Path() rereads the file, so StorePeriod must have written to disk.
        // The other COMMON key, DEFAULT_SCHEME, survives the write.
        EXPECT_EQ(InitialPeriod(0, TChINIFile(Path()), today), period);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("COMMON"), QStringLiteral("DEFAULT_SCHEME"), 0), 3);
    }
    TChINIFile& ini = File("");
    StorePeriod(ini, TPeriodChoice::Interval(QDate(2026, 2, 3), QDate(2026, 2, 4)));
    // Interval dates are stored as dd.MM.yyyy, and the interval flag as "1".
    EXPECT_EQ(ini.ReadString(QStringLiteral("COMMON"), QStringLiteral("FromDate"), QString()),
              QStringLiteral("03.02.2026"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("COMMON"), QStringLiteral("IsInterval"), QString()),
              QStringLiteral("1"));
}

TEST(ReportSchemeFilePathTest, TheSchemesLiveInTheINIFolderOfTheProgramsFolder) {
    QTemporaryDir home;
    // The variable is pointed at a temporary folder for the call only. It is restored, or unset if
    // it was not set, before any expectation runs.
    const QByteArray previous = qgetenv("ZENTROP_HOME");
    qputenv("ZENTROP_HOME", home.path().toLocal8Bit());
    const QString path = ReportSchemeFilePath(QStringLiteral("LastReport.ini"));
    if (previous.isNull())
        qunsetenv("ZENTROP_HOME");
    else
        qputenv("ZENTROP_HOME", previous);
    EXPECT_EQ(path, QDir(home.path()).filePath(QStringLiteral("INI/LastReport.ini")));
    // The INI folder must exist after the call, not merely appear in the returned path.
    EXPECT_TRUE(QFileInfo(QDir(home.path()).filePath(QStringLiteral("INI"))).isDir());
}

} // namespace
