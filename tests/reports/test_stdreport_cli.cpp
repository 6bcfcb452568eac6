// zentrop-cli report work-time as a user runs it: the setup's refusals and usage errors with their
// exit codes, the files it writes (the same bytes as "Экспорт..."), the settings file, the people
// choices and --now.
#include "test_stdreportfixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TRun {
    int Code = -1;
    QByteArray Out;
    QString Err;
};

TRun RunCli(const QStringList& args, const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ZENTROP_CLI), args);
    process.waitForFinished(300000);
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The fixture's database, written and let go: the embedded engine opens a file for one process at
// a time, and the tool is the other process.
class TReleasedDatabase {
public:
    explicit TReleasedDatabase(bool withInside = false) : People(FillStdPeople(fDb, withInside)) {
        fDb.StartReport();
        Path = fDb.Database().DatabaseName();
        fDb.Database().Disconnect();
    }

    // "report work-time" over the fixture's two days with the given options.
    QStringList Args(const QStringList& more) const {
        return QStringList{"report",     "work-time", "--database", Path,    "--from",
                           "01.03.2027", "--to",      "02.03.2027", "--now", "15.04.2027 12:00"} +
               more;
    }

private:
    TCalcDatabase fDb;

public:
    TStdPeople People;
    QString Path;
};

QString Decoded(const QByteArray& bytes) {
    return Win1251::Decode(bytes.toStdString());
}

} // namespace

TEST(StdReportCli, UsageErrorsExitWithTwo) {
    const QStringList base{"--database", "/nonexistent.fdb", "--from", "01.03.2027", "--to", "02.03.2027"};
    const QStringList wrong[] = {
        {"report"},
        {"report", "no-such-kind"},
        QStringList{"report", "work-time"} + base + QStringList{"extra"},
        {"report", "work-time", "--from", "01.03.2027", "--database", "/nonexistent.fdb"},
        {"report", "work-time", "--from", "31.02.2027", "--to", "02.03.2027", "--database",
         "/nonexistent.fdb"},
        QStringList{"report", "work-time", "--first-enter", "--last-enter"} + base,
        QStringList{"report", "work-time", "--first-exit", "--last-exit"} + base,
        QStringList{"report", "work-time", "--calc", "fe,lunch"} + base,
        QStringList{"report", "work-time", "--columns", "fio,photo"} + base,
        QStringList{"report", "work-time", "--format", "pdf"} + base,
        QStringList{"report", "work-time", "--people", "1,x"} + base,
        QStringList{"report", "work-time", "--departments", "3,Цех"} + base,
        // A department is minus its SDV_ID: this one's SDV_ID would lie beyond an int.
        QStringList{"report", "work-time", "--departments", "-2147483648"} + base,
        QStringList{"report", "work-time", "--people", "1", "--departments", "3"} + base,
        QStringList{"report", "work-time", "--now", "15.04.2027"} + base,
        QStringList{"report", "work-time", "--settings", "/nonexistent/Zentrop.ini"} + base,
    };
    for (const QStringList& args : wrong) {
        const TRun run = RunCli(args);
        EXPECT_EQ(run.Code, 2) << args.join(' ').toStdString() << "\n" << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Использование"))) << args.join(' ').toStdString();
    }
}

// The setup dialog's refusals, in its words, with exit code 1; nothing is written.
TEST(StdReportCli, RefusedSetups) {
    TReleasedDatabase db;
    QStringList tooMany;
    for (int id = 1; id <= 1500; ++id)
        tooMany << QString::number(id);
    const struct {
        const char* Name;
        QStringList Options;
        const char* Message;
    } cases[] = {
        {"nothing to show", {"--calc", ""}, "Необходимо отметить хотя бы один пункт для расчета в отчете"},
        {"future", {"--from", "16.04.2027", "--to", "20.04.2027"}, "Нельзя создать отчет на будущее."},
        {"32 days",
         {"--from", "01.03.2027", "--to", "01.04.2027"},
         "Нельзя создать отчет длиною больше месяца."},
        {"32 days swapped",
         {"--from", "01.04.2027", "--to", "01.03.2027"},
         "Нельзя создать отчет длиною больше месяца."},
        {"no person", {"--people", ""}, "Необходимо выбрать хотя бы одного человека."},
        // Nobody the report takes: no such OW_IDs. The text export would refuse the empty table in
        // its own words.
        {"nobody active",
         {"--people", "999998,999999", "--format", "txt"},
         "Среди указанных людей нет ни одного действующего сотрудника: таких людей нет в базе или они в "
         "архиве."},
        {"1500 people",
         {"--people", tooMany.join(u',')},
         "Программа не может выполнить вычисления для группы из более чем 1499 человек!\r\nПожалуйста, "
         "уменьшите объем выборки!"},
        {"no unit", {"--departments", ""}, "Необходимо отметить хотя бы одно подразделение."},
        // The work site's only person belongs to a department of it.
        {"nobody in the unit",
         {"--departments", QString::number(db.People.Workshop)},
         "В отмеченные подразделения не входит ни одного человека."},
        {"no such department", {"--departments", "-999"}, "В базе нет подразделения с SDV_ID=999"},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        // Later options replace the earlier ones of the same name.
        const TRun run = RunCli(db.Args(c.Options), folder.path());
        EXPECT_EQ(run.Code, 1) << c.Name << "\n" << run.Err.toStdString();
        EXPECT_EQ(run.Err.trimmed(), QString::fromUtf8(c.Message)) << c.Name;
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    // A month of 31 days is the longest accepted.
    const TRun month = RunCli(db.Args({"--to", "31.03.2027", "--out", "-"}));
    EXPECT_EQ(month.Code, 0) << month.Err.toStdString();
    EXPECT_TRUE(Decoded(month.Out).contains(QStringLiteral("<TD  NOWRAP>\r\n31.03.2027\r\n</TD>")));
}

// The file equals the one the export of the report writes in-process (same expected bytes).
TEST(StdReportCli, WritesWhatTheExportWrites) {
    TReleasedDatabase db;
    QTemporaryDir folder;
    for (const auto& [format, name] :
         {std::pair{"html", "stdreport.htm"}, std::pair{"txt", "stdreport.txt"}}) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        const TRun run = RunCli(db.Args({"--format", format, "--out", file}));
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.Out).trimmed(),
                  QStringLiteral("Отчет экспортирован успешно. ") + file);
        ExpectSameBytes(ReadBytes(file), ExpectedStdFile(name));
    }
    // Without --out: the proposed name in the current folder.
    const TRun run = RunCli(db.Args({}), folder.path());
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QByteArray page = ReadBytes(folder.filePath(QStringLiteral("Отчет0.htm")));
    EXPECT_TRUE(Decoded(page).contains(QStringLiteral("<TITLE>Отчет0</TITLE>")));
}

// MAIN_OPTIONS and FORMAT_TEXT_EXPORT come from the settings file; the text goes to stdout.
TEST(StdReportCli, SettingsColumnsAndSwitches) {
    TReleasedDatabase db;
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("Zentrop.ini"));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[MAIN_OPTIONS]\nDepStringMode=1\nDepStringDivider=/\n"
               "[FORMAT_TEXT_EXPORT]\nColumnDelimiter=;\nLRDelimit=0\n");
    file.close();
    const TRun run = RunCli(
        db.Args({"--settings", settings, "--format", "txt", "--out", "-", "--columns", "fio,dep", "--calc",
                 "fe,le", "--people", QStringLiteral("%1,%2").arg(db.People.Petrov).arg(db.People.Yolkin)}));
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(Decoded(run.Out), QStringLiteral("Ёлкин Е.Е.;Администрация;;09:00 - 18:00;09:00 - 17:00;;\r\n"
                                               "Петров П.П.;Цех;Цех/Сборка;08:01 - 17:05;--:-- - --:--;;"));
}

// Units in the saved-selection form, swapped days put in order, the page on stdout.
TEST(StdReportCli, DepartmentsAndSwappedDays) {
    TReleasedDatabase db;
    const TRun run = RunCli(db.Args({"--from", "02.03.2027", "--to", "01.03.2027", "--departments",
                                     QStringLiteral("none,%1").arg(db.People.Office), "--out", "-"}));
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QString page = Decoded(run.Out);
    EXPECT_TRUE(
        page.contains(QStringLiteral("<P><H5>\r\nОтчет о рабочем времени за период с 01.03.2027 по "
                                     "02.03.2027.<BR>\r\nДля подразделений: &lt;без подразделения&gt;, "
                                     "Администрация.<BR>\r\n</H5></P>")))
        << page.toStdString();
    EXPECT_EQ(page.count(QStringLiteral("<TR >")), 4); // the header and three people
    EXPECT_TRUE(page.contains(QStringLiteral("Борисов Б.")));
    EXPECT_FALSE(page.contains(QStringLiteral("Петров П.П.")));
    EXPECT_TRUE(page.contains(QStringLiteral("<TITLE>Отчет0</TITLE>")));
}

// A person still inside: the worked time stops at the moment --now gives.
TEST(StdReportCli, NowStopsTheWorkedTimeOfSomeoneInside) {
    TReleasedDatabase db(true);
    const auto secondDay = [&db](const char* now) {
        const TRun run =
            RunCli(db.Args({"--now", now, "--people", QString::number(db.People.Inside), "--format", "txt",
                            "--out", "-", "--columns", "fio", "--calc", "fe,le,wt"}));
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        return Decoded(run.Out).trimmed().split(u'\t').value(3);
    };
    EXPECT_EQ(secondDay("02.03.2027 12:00"), QStringLiteral("08:00 - --:-- (03:00)"));
    EXPECT_EQ(secondDay("02.03.2027 15:30"), QStringLiteral("08:00 - --:-- (06:30)"));
}

// Every report kind runs through the same command, writes what its "Экспорт..." writes, and takes
// the tolerance only where its setup has one.
TEST(ReportKindsCli, EveryKindWritesItsReportAndChecksItsOwnSetup) {
    TReleasedDatabase db;
    QTemporaryDir folder;
    const QStringList period{"--database", db.Path, "--from", "01.03.2027", "--to", "02.03.2027",
                             "--now",      "15.04.2027 12:00"};
    struct TCase {
        const char* Kind;
        QStringList More;
        int Code;
        const char* Err; // what stderr must contain
    };
    const TCase cases[] = {
        {"work-time-dev", {}, 0, ""},
        {"timesheet", {}, 0, ""},
        {"timesheet-dev", {}, 0, ""},
        {"late", {}, 0, ""},
        {"late", {"--tolerance", "0"}, 0, ""},
        {"early", {"--tolerance", "99"}, 0, ""},
        {"absent", {}, 0, ""},
        {"late", {"--tolerance", "100"}, 1, "Введите минуты."},
        {"early", {"--tolerance", "x"}, 1, "Введите минуты."},
        {"absent", {"--tolerance", "5"}, 2, "--tolerance"},
        {"work-time", {"--tolerance", "5"}, 2, "--tolerance"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.More.join(' ').toStdString());
        const QString out = folder.filePath(QStringLiteral("%1.htm").arg(c.Kind));
        QFile::remove(out);
        const TRun run = RunCli(QStringList{"report", c.Kind} + period + c.More + QStringList{"--out", out});
        EXPECT_EQ(run.Code, c.Code) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Err))) << run.Err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.Code == 0);
    }

    // Late arrivals refuse a period that starts after today in their own wording.
    const TRun future = RunCli({"report", "late", "--database", db.Path, "--from", "01.05.2027", "--to",
                                "02.05.2027", "--now", "15.04.2027 12:00"});
    EXPECT_EQ(future.Code, 1);
    EXPECT_TRUE(future.Err.contains("Нельзя создать отчет для будущего.")) << future.Err.toStdString();
}
