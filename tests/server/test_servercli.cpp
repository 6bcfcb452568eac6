// zentrop-cli against the server while this process holds attachments of its own: reports, the
// connection file ZAZ.ini, refusals, and two writers of one work group's schedule.
#include "serverfixture.h"

#include "chinifile.h"
#include "schedulecreation.h"
#include "tempdatabase.h"
#include "updateconflict.h"
#include "workgroupschedule.h"
#include "zazscramble.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QStringList kOctober = {QStringLiteral("--from"), QStringLiteral("01.10.2026"), QStringLiteral("--to"),
                              QStringLiteral("31.10.2026")};

QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same demo organisation in a file of the embedded engine: the report through the server must
// read exactly as the report of the file.
QByteArray EmbeddedReport(const QString& kind, const QString& out) {
    TTempDatabase file;
    TDemoOptions demo;
    demo.People = 30;
    demo.Month = QDate(2026, 10, 1);
    demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
    file.CreateDemo(demo);
    const TCliRun run =
        RunCli(QStringList{QStringLiteral("report"), kind} + kOctober +
               QStringList{QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--out"), out,
                           QStringLiteral("--database"), file.Path()});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    return ReadAll(out);
}

} // namespace

using ServerCli = ServerTest;

// Two processes on one database at once: the embedded engine would refuse the second one.
TEST_F(ServerCli, ReportRunsWhileAnotherProcessIsAttached) {
    TFbDatabase held;
    fServer->Connect(held, kDemoFile);
    TFbTransaction transaction(held, {QStringLiteral("read")});
    transaction.StartTransaction();
    TFbStatement q(held, &transaction);
    q.SetSQL(QStringLiteral("select count(*) from OWNER"));
    q.ExecQuery();
    ASSERT_GT(q.Field(0).AsInteger(), 0);

    QTemporaryDir dir;
    for (const QString& kind : {QStringLiteral("work-time"), QStringLiteral("absent")}) {
        const QString out = dir.filePath(kind + QStringLiteral(".txt"));
        const TCliRun run =
            RunCli(QStringList{QStringLiteral("report"), kind} + kOctober +
                   QStringList{QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--out"),
                               out, QStringLiteral("--database"), DemoName()} +
                   Credentials());
        ASSERT_EQ(run.Code, 0) << kind.toStdString() << ": " << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(QStringLiteral("already opened"))) << run.Err.toStdString();
        const QByteArray report = ReadAll(out);
        EXPECT_GT(report.count('\n'), 2) << kind.toStdString();
        EXPECT_EQ(report, EmbeddedReport(kind, dir.filePath(kind + QStringLiteral("-file.txt"))))
            << kind.toStdString();
    }
    EXPECT_TRUE(held.TestConnected());
}

// The connection file of a second workstation: Location "localhost/PORT", the file's path, the
// scrambled user and password.
TEST_F(ServerCli, ReportFindsTheServerThroughZazIni) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ZAZ.ini"));
    {
        TChINIFile file(ini);
        file.WriteString(QStringLiteral("ZAZ"), QStringLiteral("Path"), fServer->FilePath(kDemoFile));
        file.WriteString(QStringLiteral("ZAZ"), QStringLiteral("Location"), fServer->Host());
        file.WriteString(QStringLiteral("ZAZ"), QStringLiteral("PROTOCOL"), QStringLiteral("TCP"));
        file.WriteString(QStringLiteral("LN"), QStringLiteral("L"), ZazScramble::Scramble(fServer->User()));
        file.WriteString(QStringLiteral("LN"), QStringLiteral("P"),
                         ZazScramble::Scramble(fServer->Password()));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZAZ_INI"), ini);
    TFbDatabase held;
    fServer->Connect(held, kDemoFile);
    const QString out = dir.filePath(QStringLiteral("report.txt"));
    const TCliRun run = RunCli(
        QStringList{QStringLiteral("report"), QStringLiteral("work-time")} + kOctober +
            QStringList{QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--out"), out},
        environment);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_GT(ReadAll(out).count('\n'), 10);
}

// A refusal of the server is reported as the server's words, without the embedded engine's hint
// about a file held by another process.
TEST_F(ServerCli, ServerRefusalsAreNotExplainedAsAFileHeldByAnotherProcess) {
    const struct {
        const char* What;
        QStringList Args;
        const char* Expected;
    } cases[] = {
        {"wrong password",
         {QStringLiteral("--database"), DemoName(), QStringLiteral("--user"), fServer->User(),
          QStringLiteral("--password"), QStringLiteral("wrong")},
         "password"},
        {"missing file",
         QStringList{QStringLiteral("--database"), fServer->DatabaseName(QStringLiteral("none.fdb"))} +
             Credentials(),
         "none.fdb"},
    };
    for (const auto& c : cases) {
        const TCliRun run =
            RunCli(QStringList{QStringLiteral("report"), QStringLiteral("work-time")} + kOctober + c.Args);
        EXPECT_EQ(run.Code, 1) << c.What;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Expected), Qt::CaseInsensitive))
            << c.What << ": " << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(QStringLiteral("другим процессом")))
            << c.What << ": " << run.Err.toStdString();
    }
}

// This process writes a work group's schedule while zentrop-cli writes the same group's: the one
// that commits second is told of the update conflict, writes nothing, and no row is lost or
// doubled.
// Does not finish yet through the server: the command line does not wait on the held row as the
// test expects; to be finished.
TEST_F(ServerCli, SecondWriterOfAScheduleGetsTheUpdateConflict) {
    int group = 0;
    WithStatement([&](TFbStatement& q) {
        q.SetSQL(QStringLiteral("select min(WG_ID) from WORKGROUPS where WG_SP_ID is not null"));
        q.ExecQuery();
        group = q.Field(0).AsInteger();
    });
    ASSERT_GT(group, 0);
    const TSchedulePeriod december(QDate(2026, 12, 1), QDate(2026, 12, 31));
    const QString rowsSql =
        QStringLiteral("select count(*) from W$ZENTROPS where WT_WG_ID=%1 and WT_DAY>='01.12.2026'")
            .arg(group);
    const QString distinctSql = QStringLiteral("select count(distinct WT_DAY) from W$ZENTROPS "
                                               "where WT_WG_ID=%1 and WT_DAY>='01.12.2026'")
                                    .arg(group);
    const QStringList create = QStringList{QStringLiteral("schedule"),
                                           QStringLiteral("create"),
                                           QStringLiteral("--group"),
                                           QString::number(group),
                                           QStringLiteral("--from"),
                                           QStringLiteral("01.12.2026"),
                                           QStringLiteral("--to"),
                                           QStringLiteral("31.12.2026"),
                                           QStringLiteral("--yes"),
                                           QStringLiteral("--database"),
                                           DemoName()} +
                               Credentials();

    // This process takes the group's row first and keeps its transaction open.
    TFbDatabase writer;
    fServer->Connect(writer, kDemoFile);
    TFbTransaction transaction(writer);
    transaction.StartTransaction();
    TFbStatement q(writer, &transaction);
    q.SetSQL(QStringLiteral("update WORKGROUPS set WG_LAST=WG_LAST where WG_ID=:ID"));
    q.ParamByName(QStringLiteral("ID")).SetInteger(group);
    q.ExecQuery();
    q.Close();

    QProcess cli;
    cli.start(QStringLiteral(ZENTROP_CLI), create);
    ASSERT_TRUE(cli.waitForStarted()) << cli.errorString().toStdString();
    // The command line has read the group and now waits for the row this process holds.
    const QString waiting = QStringLiteral(
        "select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID<>CURRENT_CONNECTION and MON$STATE=1 "
        "and MON$SQL_TEXT containing 'update WORKGROUPS'");
    const QDeadlineTimer deadline(60000);
    while (Count(waiting) == 0 && !deadline.hasExpired() && !cli.waitForFinished(50)) {
    }
    ASSERT_EQ(cli.state(), QProcess::Running) << FinishedCli(cli).Err.toStdString();

    // This process writes the month as the schedule page does, and commits first.
    TWorkGroupSchedule schedule(&q);
    schedule.Load(group);
    ASSERT_EQ(CreateSchedule(schedule, december, std::nullopt), scDone);
    q.Close();
    transaction.Commit();
    const int first = Count(rowsSql);
    ASSERT_GT(first, 0);

    const TCliRun second = FinishedCli(cli);
    EXPECT_EQ(second.Code, 1) << second.Out.toStdString() << second.Err.toStdString();
    const QString conflict = UpdateConflictText().section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE((second.Out + second.Err).contains(conflict))
        << second.Out.toStdString() << second.Err.toStdString();
    EXPECT_EQ(Count(rowsSql), first); // the first writer's rows, nothing of the second
    EXPECT_EQ(Count(distinctSql), first);

    // Run again alone, the command line replaces the month: its own rows, once each.
    const TCliRun alone = RunCli(create);
    ASSERT_EQ(alone.Code, 0) << alone.Out.toStdString() << alone.Err.toStdString();
    const int rows = Count(rowsSql);
    EXPECT_GT(rows, 0);
    EXPECT_EQ(Count(distinctSql), rows);
    const TCliRun again = RunCli(create);
    ASSERT_EQ(again.Code, 0) << again.Err.toStdString();
    EXPECT_EQ(Count(rowsSql), rows);
}
