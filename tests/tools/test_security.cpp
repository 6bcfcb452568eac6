// What must not leak from zentrop-cli and the files around it: markup in names stays text in an
// HTML report, a password given to the tool shows in none of its messages, and the connection
// file holding the database password is readable by its owner only.
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "tempdatabase.h"
#include "win1251.h"
#include "zazini.h"
#include "zazscramble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs zentrop-cli and the write-zaz-ini script as child processes to check that nothing sensitive
// leaks. Markup in names must come out escaped in an HTML report, and a password passed on the
// command line or through ZAZ.ini must appear in no output. The connection file the script writes
// must be closed to group and others. RunProgram points ZENTROP_HOME at each test's temporary
// folder. TRun carries the exit code, -1 when the process did not exit normally, along with both
// output streams decoded as UTF-8. Each test builds its own database and files, so no state is
// shared between tests.
struct TRun {
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs a program with extra environment variables; ZENTROP_HOME points at folder so that no
// settings file of the machine is read.
TRun RunProgram(const QString& program, const QStringList& args, const QString& folder,
                const QList<std::pair<QString, QString>>& environment = {}) {
    // Starting from the system environment keeps the rest of the caller's settings for the child.
    // ZENTROP_CLI hands it the tool path compiled into the test.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENTROP_HOME"), folder);
    env.insert(QStringLiteral("ZENTROP_CLI"), QStringLiteral(ZENTROP_CLI));
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    // Waits at most 300000 ms, five minutes.
    process.waitForFinished(300000);
    // A crash gives -1, which matches none of the exit codes the tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TRun RunCli(const QStringList& args, const QString& folder,
            const QList<std::pair<QString, QString>>& environment = {}) {
    return RunProgram(QStringLiteral(ZENTROP_CLI), args, folder, environment);
}

// kHostile holds the five characters HTML treats specially. kEscaped is their entity form in the
// same order, which the page must contain in their place.
const QString kHostile = QStringLiteral("<script>&\"'");
const QString kEscaped = QStringLiteral("&lt;script&gt;&amp;&quot;&#39;");
// A distinctive password, so any occurrence in output can only be this value.
const QString kSecret = QStringLiteral("Tajna-7q!Secret");

// The October 2026 period with --now fixed at 01.11.2026 00:00.
const QStringList kOctober = {QStringLiteral("--from"), QStringLiteral("01.10.2026"),
                              QStringLiteral("--to"),   QStringLiteral("31.10.2026"),
                              QStringLiteral("--now"),  QStringLiteral("01.11.2026 00:00")};

TDemoOptions SmallDemo() {
    TDemoOptions demo;
    demo.People = 12;
    demo.Month = QDate(2026, 10, 1);
    demo.Days = 5;
    demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
    return demo;
}

} // namespace

// A person's name and a department's name made of markup, and a page title (the file name) of the
// same: the page zentrop-cli writes shows them as text in the heading, the cells and the title.
TEST(Security, ReportPageShowsMarkupInNamesAsText) {
    QTemporaryDir dir;
    TTempDatabase file;
    file.CreateDemo(SmallDemo());
    int worksite = -1;
    {
        TFbDatabase database;
        // Connects directly as SYSDBA to plant the markup before the tool runs.
        database.Connect(file.Path(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        TFbTransaction transaction(database);
        transaction.StartTransaction();
        TFbStatement q(database, &transaction);
        // Takes the lowest-id person who is not archived and has a worksite, so the person's
        // department can be renamed too.
        q.SetSQL(QStringLiteral("select first 1 OW_ID, OW_WS_ID from OWNER where OW_ARCHIVE=0 and "
                                "OW_WS_ID is not null order by OW_ID"));
        q.ExecQuery();
        ASSERT_FALSE(q.Eof());
        const int person = q.Field(0).AsInteger();
        worksite = q.Field(1).AsInteger();
        q.Close();
        // The name is bound as a parameter, so the markup is stored as written.
        q.SetSQL(QStringLiteral("update OWNER set OW_LASTNAME=:NAME where OW_ID=:ID"));
        q.ParamByName(QStringLiteral("NAME")).SetString(kHostile);
        q.ParamByName(QStringLiteral("ID")).SetInteger(person);
        q.ExecQuery();
        q.SetSQL(QStringLiteral("update WORKSITE set WS_NAME=:NAME where WS_ID=:ID"));
        q.ParamByName(QStringLiteral("NAME")).SetString(kHostile);
        q.ParamByName(QStringLiteral("ID")).SetInteger(worksite);
        q.ExecQuery();
        q.Close();
        transaction.Commit();
    }

    // The output file name carries the markup as well; the tests below expect it in the page
    // title.
    const QString out = dir.filePath(kHostile + QStringLiteral(".htm"));
    const TRun run =
        RunCli(QStringList{QStringLiteral("report"), QStringLiteral("work-time")} + kOctober +
                   QStringList{QStringLiteral("--departments"), QString::number(worksite) + u'*',
                               QStringLiteral("--format"), QStringLiteral("html"), QStringLiteral("--out"),
                               out, QStringLiteral("--database"), file.Path()},
               dir.path());
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    QFile page(out);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page is decoded from Windows-1251 before searching.
    const QString text = Win1251::Decode(page.readAll().toStdString());
    // No raw "<script" may appear anywhere, in any letter case.
    EXPECT_FALSE(text.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << text.toStdString();
    const struct {
        const char* Where;
        QString Text;
    } expected[] = {
        {"title", QStringLiteral("<TITLE>") + kEscaped + QStringLiteral("</TITLE>")},
        {"heading", QStringLiteral("Для подразделений: ") + kEscaped},
        {"name cell", QStringLiteral("\r\n") + kEscaped + u' '},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(text.contains(e.Text)) << e.Where << "\n" << text.toStdString();
}

// A password handed to zentrop-cli, on its command line or through ZAZ.ini, appears in no output:
// not in a failed attach, not in a usage error that follows it, not in its scrambled form.
TEST(Security, PasswordAppearsInNoMessage) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.fdb"));
    const QString zaz = dir.filePath(QStringLiteral("ZAZ.ini"));
    {
        QFile ini(zaz);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // This ZAZ.ini names the missing database and holds the login and password scrambled;
        // ZAZ_INI points the tool at it.
        ini.write(
            QStringLiteral("[ZAZ]\nPath=%1\nLocation=LOCAL\n[LN]\nL=%2\nP=%3\n")
                .arg(missing, ZazScramble::Scramble(QStringLiteral("SYSDBA")), ZazScramble::Scramble(kSecret))
                .toUtf8());
    }
    const QStringList withPassword{QStringLiteral("--database"), missing,
                                   QStringLiteral("--user"),     QStringLiteral("SYSDBA"),
                                   QStringLiteral("--password"), kSecret};
    const struct {
        const char* What;
        QStringList Args;
        int Code;
    } cases[] = {
        {"report on a missing file",
         QStringList{QStringLiteral("report"), QStringLiteral("work-time")} + kOctober + withPassword, 1},
        {"report through ZAZ.ini",
         QStringList{QStringLiteral("report"), QStringLiteral("work-time")} + kOctober, 1},
        {"usage error after the password",
         QStringList{QStringLiteral("report"), QStringLiteral("work-time")} + kOctober + withPassword +
             QStringList{QStringLiteral("--format"), QStringLiteral("pdf")},
         2},
        {"describe", {QStringLiteral("describe"), missing, QStringLiteral("--password"), kSecret}, 1},
        {"deviation list", QStringList{QStringLiteral("deviation"), QStringLiteral("list")} + withPassword,
         -2},
        {"init-db into a missing folder",
         {QStringLiteral("init-db"), dir.filePath(QStringLiteral("no/such/x.fdb")),
          QStringLiteral("--password"), kSecret},
         1},
    };
    for (const auto& c : cases) {
        const TRun run = RunCli(c.Args, dir.path(), {{QStringLiteral("ZAZ_INI"), zaz}});
        if (c.Code >= 0)
            EXPECT_EQ(run.Code, c.Code) << c.What << ": " << run.Err.toStdString();
        else
            EXPECT_NE(run.Code, 0) << c.What;
        // Stderr must not be empty, so the leak checks never pass merely because nothing was
        // printed.
        EXPECT_FALSE(run.Err.isEmpty()) << c.What;
        for (const QString& output : {run.Out, run.Err}) {
            EXPECT_FALSE(output.contains(kSecret)) << c.What << ": " << output.toStdString();
            // The scrambled form counts as a leak too, since ZAZ.ini stores it.
            EXPECT_FALSE(output.contains(ZazScramble::Scramble(kSecret)))
                << c.What << ": " << output.toStdString();
        }
    }
}

// The connection file written for a workstation holds the database password scrambled and is
// readable by its owner alone, whether it is new or replaces a file others could read.
TEST(Security, ConnectionFileIsReadableByItsOwnerOnly) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("ZAZ.ini"));
    const QString replaced = dir.filePath(QStringLiteral("old/ZAZ.ini"));
    // The old file is first made readable by group and others, so the script must tighten the
    // permissions of an existing file, not only set them on a new one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("old")));
    {
        QFile old(replaced);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[ZAZ]\nPath=/old.fdb\n");
        old.close();
        ASSERT_TRUE(
            old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // Every group and other bit; none may remain on the written file.
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    for (const QString& path : {fresh, replaced}) {
        // The script takes the path, database, location, user and password.
        const TRun run = RunProgram(QStringLiteral(ZENTROP_SOURCE_DIR "/scripts/write-zaz-ini"),
                                    {path, QStringLiteral("/srv/zentrop.fdb"), QStringLiteral("LOCAL"),
                                     QStringLiteral("SYSDBA"), kSecret},
                                    dir.path());
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        const QFileInfo info(path);
        EXPECT_EQ(info.permissions() & others, QFileDevice::Permissions()) << path.toStdString();
        EXPECT_TRUE(info.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner)) << path.toStdString();

        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The plain password must not appear in the file text.
        EXPECT_FALSE(QString::fromUtf8(written.readAll()).contains(kSecret));
        // Reading the file back yields the same path, user and password, so the scrambled password
        // decodes to the original value.
        const TZazSettings settings = ReadZazIni(path);
        EXPECT_EQ(settings.Path, QStringLiteral("/srv/zentrop.fdb"));
        EXPECT_EQ(ZazUser(settings), QStringLiteral("SYSDBA"));
        EXPECT_EQ(ZazPassword(settings), kSecret);
    }
}
