// zentrop-cli on databases it cannot open and on dates it must not take: a Russian first line
// saying why, a non-zero exit, no crash, and no file made or changed.
#include "clirun.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "foldersnapshot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Truncates any earlier file and returns the path, so a case can create its file inline; a failed
// open is recorded as a test failure, but the path is still returned.
QString MakeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// Reads the first field of a query's first row through a fresh attachment and transaction, used to
// count rows before and after a command.
int Count(const QString& database, const QString& sql) {
    TFbDatabase attachment;
    attachment.Connect(database, "SYSDBA", "masterkey");
    TFbTransaction transaction(attachment);
    transaction.StartTransaction();
    TFbStatement statement(attachment, &transaction);
    statement.SetSQL(sql);
    statement.ExecQuery();
    return statement.Field(0).AsInteger();
}

} // namespace

// Each database case runs through each of three commands. Every run must end normally with a
// non-zero code, print the expected first line and leave the folder as it was.
TEST(BadInputCli, UnusableDatabasesAreNamedWithTheReasonAndLeftAlone) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    struct TCase {
        const char* Name;
        QString Database;
        QString Reason; // what the first line says after the database's name
    };
    // Text and empty files share one reason and zero-filled data has another; the last four cases
    // are malformed host-and-colon forms.
    const TCase cases[] = {
        {"a text file", MakeFile(folder + "/text.fdb", "Это не база данных.\n"),
         "файл не удалось прочитать как базу данных Firebird"},
        {"zeros", MakeFile(folder + "/zeros.fdb", QByteArray(64 * 1024, '\0')),
         "файл не является базой данных Firebird"},
        {"an empty file", MakeFile(folder + "/empty.fdb", {}),
         "файл не удалось прочитать как базу данных Firebird"},
        {"a folder", folder, "это папка, а не файл"},
        {"no such file", folder + "/missing.fdb", "файл не найден"},
        {"no host before the colon", ":" + folder + "/x.fdb", "перед двоеточием не указано имя компьютера"},
        {"only a colon", ":", "перед двоеточием не указано имя компьютера"},
        {"a host with nothing after the colon",
         "localhost:", "после имени компьютера и двоеточия не указан путь к базе данных"},
        {"a port without a host", "/3050:" + folder + "/x.fdb",
         "перед номером порта не указано имя компьютера"},
    };
    // Each command with the database in its place (and whatever else it needs to get that far).
    const std::function<QStringList(const QString&)> commands[] = {
        [](const QString& database) {
            return QStringList{"describe", database};
        },
        [](const QString& database) {
            return QStringList{"schedule", "create",     "--group", "1",          "--from", "01.11.2026",
                               "--to",     "30.11.2026", "--yes",   "--database", database};
        },
        [&folder](const QString& database) {
            // The report would write into the watched folder, so any out.html left behind shows up
            // as a snapshot difference.
            return QStringList{"report",     "work-time",  "--from", "01.11.2026",
                               "--to",       "30.11.2026", "--out",  folder + "/out.html",
                               "--database", database};
        },
    };
    for (const auto& command : commands) {
        for (const TCase& c : cases) {
            const QStringList args = command(c.Database);
            SCOPED_TRACE(args.join(' ').toStdString() + " / " + c.Name);
            // A snapshot is taken before each run, so each run is judged only on what it changes.
            const auto before = FolderSnapshot(folder);
            const TCliRun run = RunCli(args);
            EXPECT_EQ(run.Status, QProcess::NormalExit);
            EXPECT_NE(run.Code, 0);
            // The whole first line is compared: the database argument exactly as passed, the
            // case's reason, and a closing period.
            EXPECT_EQ(run.FirstLine().toStdString(), QStringLiteral("Не удалось открыть базу данных %1: %2.")
                                                         .arg(c.Database, c.Reason)
                                                         .toStdString())
                << run.Err.toStdString();
            EXPECT_EQ(FolderSnapshot(folder), before);
        }
    }
}

// A deviation import whose dates lie outside the years the program works with is refused whole,
// every such line named; nothing is written.
TEST(BadInputCli, DeviationImportRefusesYearsOutsideTheProgramsRange) {
    QTemporaryDir dir;
    const QString database = dir.filePath("demo.fdb");
    const TCliRun made =
        RunCli({"init-db", database, "--demo", "--people", "5", "--days", "1", "--month", "10.2026"});
    ASSERT_EQ(made.Code, 0) << made.Err.toStdString();
    // Row count before any import; every refused import must leave it unchanged.
    const int before = Count(database, "select count(*) from OWNERDEVIATIONS");

    struct TCase {
        const char* Name;
        QString Start, Finish;
        QString Problem;
    };
    // The five-digit year does not parse at all, so its message names the start rather than a
    // range. The last case shows that a valid start does not save a line whose end is out of
    // range.
    const TCase cases[] = {
        {"before 2000", "31.12.1999 08:00", "31.12.1999 17:00",
         "дата «31.12.1999 08:00» вне допустимого диапазона"},
        {"year one", "1.1.0001", "2.1.0001", "дата «1.1.0001» вне допустимого диапазона"},
        {"five-digit year", "01.01.10000 08:00", "01.01.10000 09:00", "неверное начало «01.01.10000 08:00»"},
        {"only the end outside", "31.12.2026 08:00", "01.01.1900 09:00",
         "дата «01.01.1900 09:00» вне допустимого"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same file is rewritten for each case with one semicolon-separated line.
        const QString file = MakeFile(dir.filePath("import.txt"),
                                      QStringLiteral("1001;1;%1;%2\n").arg(c.Start, c.Finish).toUtf8());
        const TCliRun run = RunCli({"deviation", "import", file, "--database", database});
        EXPECT_EQ(run.Status, QProcess::NormalExit);
        // The exit code must be exactly 1, not just any non-zero value.
        EXPECT_EQ(run.Code, 1) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(c.Problem)) << run.Err.toStdString();
        EXPECT_EQ(Count(database, "select count(*) from OWNERDEVIATIONS"), before);
    }
}
