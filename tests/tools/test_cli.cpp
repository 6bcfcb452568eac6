// zentrop-cli as a user runs it: exit codes, messages and the files it leaves behind.
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Outcome of one run of the tool: its exit code and its whole stdout and stderr, each decoded as
// UTF-8.
struct TResult {
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the program named by ZENTROP_CLI with the given arguments and waits up to 300000 ms (five
// minutes) before reading the exit code and both streams.
TResult RunCli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(ZENTROP_CLI), args);
    process.waitForFinished(300000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Opens the database file as SYSDBA and returns count(*) of the table in a fresh transaction; the
// table name is pasted into the SQL, so it must be a plain table name.
int CountRows(const QString& path, const char* table) {
    TFbDatabase database;
    database.Connect(path, "SYSDBA", "masterkey");
    TFbTransaction transaction(database);
    transaction.StartTransaction();
    TFbStatement q(database, &transaction);
    q.SetSQL(QStringLiteral("select count(*) from %1").arg(table));
    q.ExecQuery();
    return q.Field(0).AsInteger();
}

} // namespace

TEST(Cli, UsageErrorsExitWithTwoAndTheUsageText) {
    // Each line breaks the usage in a different way: no command, an unknown command, a missing
    // path, an unknown option, --people without a value or with a non-number, month 13, --people
    // without --demo, and scramble without its text.
    const QStringList wrong[] = {
        {},
        {"no-such-command"},
        {"init-db"},
        {"init-db", "/tmp/a.fdb", "--bogus"},
        {"init-db", "/tmp/a.fdb", "--demo", "--people"},
        {"init-db", "/tmp/a.fdb", "--demo", "--people", "zero"},
        {"init-db", "/tmp/a.fdb", "--demo", "--month", "13.2026"},
        {"init-db", "/tmp/a.fdb", "--people", "5"},
        {"scramble"},
    };
    for (const QStringList& args : wrong) {
        const TResult result = RunCli(args);
        EXPECT_EQ(result.Code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(result.Err.contains(QStringLiteral("Использование"))) << args.join(' ').toStdString();
    }
    // No usage error may get as far as creating the file the command line names.
    EXPECT_FALSE(QFileInfo::exists("/tmp/a.fdb"));
}

TEST(Cli, ScramblePrintsTheConnectionFileForm) {
    const TResult result = RunCli({"scramble", "AB"});
    EXPECT_EQ(result.Code, 0);
    // Trimmed, so the trailing line end does not matter.
    EXPECT_EQ(result.Out.trimmed(), QStringLiteral("065014"));
}

TEST(Cli, InitDbRefusesAnExistingFileUnlessForcedAndReplacesItWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.fdb");
    // Asserted, because the later steps need the file; a plain schema has no people, so OWNER is
    // empty.
    ASSERT_EQ(RunCli({"init-db", path}).Code, 0);
    EXPECT_EQ(CountRows(path, "OWNER"), 0);

    // Without --force an existing file is refused with code 1, and the row count shows it was left
    // untouched.
    const TResult refused = RunCli({"init-db", path, "--demo", "--people", "20"});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("уже существует"))) << refused.Err.toStdString();
    EXPECT_EQ(CountRows(path, "OWNER"), 0);

    // With --force the file is rebuilt as a demo with 20 people over 3 days.
    const TResult forced = RunCli({"init-db", path, "--demo", "--people", "20", "--days", "3", "--force"});
    EXPECT_EQ(forced.Code, 0) << forced.Err.toStdString();
    EXPECT_EQ(CountRows(path, "OWNER"), 20);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.fdb"}); // nothing half-made left over

    const TResult described = RunCli({"describe", path});
    EXPECT_EQ(described.Code, 0) << described.Err.toStdString();
    EXPECT_TRUE(described.Out.contains(QStringLiteral("XSTART_APP")));
    EXPECT_TRUE(described.Out.contains(QStringLiteral("EVENTS")));
}

TEST(Cli, InitDbFailureLeavesNoFile) {
    QTemporaryDir dir;
    // The parent folder does not exist, so creating the file must fail and leave the temporary
    // folder empty.
    const QString path = dir.filePath("missing-folder/x.fdb");
    const TResult result = RunCli({"init-db", path});
    EXPECT_EQ(result.Code, 1);
    EXPECT_FALSE(result.Err.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A folder is no database file: refused before anything is built, with or without --force, and
// nothing is made beside or inside it.
TEST(Cli, InitDbRefusesAFolderAndLeavesNothing) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("x.fdb");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Once with no options and once with --force and demo options; both must be refused.
    const QStringList more[] = {{}, {"--force", "--demo", "--people", "5", "--days", "1"}};
    for (const QStringList& options : more) {
        const TResult result = RunCli(QStringList{"init-db", folder} + options);
        EXPECT_EQ(result.Code, 1) << options.join(' ').toStdString();
        EXPECT_TRUE(result.Err.contains(folder + QStringLiteral(" - папка"))) << result.Err.toStdString();
        // Hidden entries are listed too, so a hidden leftover beside the folder would also fail
        // the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  QStringList{"x.fdb"});
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}
