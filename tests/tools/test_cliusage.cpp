// zentrop-cli's own words: the help of one command or of all, a wrong command line answered with
// the usage of that command only, the version, a database that cannot be opened explained in a
// first line of its own, and "--departments N*" ticking a unit with everything below it.
#include "clirun.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "tempdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const QStringList kCommands = {"init-db", "describe", "scramble", "schedule", "report", "deviation", "help"};

// The first line of each command's synopsis, as the whole help shows it.
const QStringList kSynopses = {
    "  init-db БАЗА",           "  describe БАЗА",   "  scramble ТЕКСТ",
    "  schedule create",        "  schedule clear",  "  report ВИД",
    "  deviation list",         "  deviation add",   "  deviation delete|lock|unlock",
    "  deviation lock-by-date", "  deviation import"};

} // namespace

TEST(CliUsage, WrongCommandLineShowsTheUsageOfThatCommandOnly) {
    const struct {
        QStringList Args;
        const char* Message;
        QStringList Shown;    // the usage lines that must be there
        QStringList NotShown; // nor the other commands', nor the other actions'
    } cases[] = {
        {{"init-db", "/tmp/zentrop-usage.fdb", "--bogus"},
         "Неизвестный параметр --bogus",
         {"Использование: zentrop-cli init-db БАЗА", "Описание команды: zentrop-cli help init-db"},
         {"report ВИД", "schedule create"}},
        {{"deviation", "add", "--person", "1", "--bogus"},
         "Неизвестный параметр --bogus",
         {"Использование: zentrop-cli deviation add"},
         {"deviation list", "deviation import", "report ВИД"}},
        {{"deviation"},
         "Укажите действие",
         {"Использование: zentrop-cli deviation list", "zentrop-cli deviation import"},
         {"report ВИД"}},
        {{"schedule", "clear", "--group", "x"},
         "--group",
         {"Использование: zentrop-cli schedule clear"},
         {"schedule create", "deviation"}},
        {{"report", "work-time", "--to", "05.10.2026"},
         "Укажите --from",
         {"Использование: zentrop-cli report ВИД --from"},
         {"init-db", "deviation"}},
        {{"report", "no-such-kind"},
         "Укажите вид отчета",
         {"Использование: zentrop-cli report ВИД"},
         {"init-db"}},
        {{"no-such-command"},
         "Неизвестная команда no-such-command",
         {"Использование: zentrop-cli КОМАНДА", "Команды: init-db, describe"},
         {"init-db БАЗА"}},
        {{"help", "no-such-command"},
         "Неизвестная команда no-such-command",
         {"zentrop-cli help [КОМАНДА]"},
         {}},
        {{"--version", "now"}, "Лишний параметр now", {"Использование: zentrop-cli --version"}, {}},
        // What follows "=" may be a password: it is never repeated.
        {{"scramble", "x", "--password=Secret7"}, "Неизвестный параметр --password", {}, {"Secret7"}},
        {{"report", "work-time", "--from=31.12.1999", "--to", "05.01.2000"},
         "Дата --from должна быть не раньше 01.01.2000",
         {"Использование: zentrop-cli report ВИД"},
         {}},
        {{"report", "work-time", "--from", "01.10.2026", "--to"},
         "Для параметра --to не указано значение",
         {"Использование: zentrop-cli report ВИД"},
         {}},
    };
    for (const auto& c : cases) {
        const std::string name = c.Args.join(u' ').toStdString();
        const TCliRun run = RunCli(c.Args);
        EXPECT_EQ(run.Code, 2) << name;
        EXPECT_TRUE(run.Out.isEmpty()) << name;
        const QStringList lines = run.Err.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << name;
        EXPECT_TRUE(lines.front().contains(Text(c.Message))) << name << ": " << run.Err.toStdString();
        EXPECT_EQ(lines.back(), QStringLiteral("Все команды и параметры: zentrop-cli --help")) << name;
        for (const QString& shown : c.Shown)
            EXPECT_TRUE(run.Err.contains(shown)) << name << " lacks " << shown.toStdString();
        for (const QString& other : c.NotShown)
            EXPECT_FALSE(run.Err.contains(other)) << name << " shows " << other.toStdString();
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/zentrop-usage.fdb")));

    // Without any command: the short overview, on stderr, as a wrong command line.
    const TCliRun bare = RunCli({});
    EXPECT_EQ(bare.Code, 2);
    EXPECT_TRUE(bare.Err.startsWith(QStringLiteral("Использование: zentrop-cli КОМАНДА [ПАРАМЕТРЫ]\n")));
    EXPECT_TRUE(bare.Err.contains(QStringLiteral("zentrop-cli --help")));
}

// "--help", "-h" and "help" print the whole manual: every command, the closing note, lines of at
// most 80 columns. "help COMMAND" and "COMMAND ... --help" print that command's part of it.
TEST(CliUsage, HelpOfAllCommandsAndOfOne) {
    const TCliRun manual = RunCli({"--help"});
    ASSERT_EQ(manual.Code, 0) << manual.Err.toStdString();
    EXPECT_TRUE(manual.Err.isEmpty());
    EXPECT_EQ(RunCli({"-h"}).Out, manual.Out);
    EXPECT_EQ(RunCli({"help"}).Out, manual.Out);
    const QString text = manual.Text();
    for (const QString& synopsis : kSynopses)
        EXPECT_TRUE(text.contains(QStringLiteral("\n") + synopsis)) << synopsis.toStdString();
    EXPECT_TRUE(text.contains(Text("Встроенный сервер открывает файл базы только одним процессом")));
    EXPECT_FALSE(text.contains(Text("записать его так, как его\n"))) << "a sentence cut short";
    for (const QString& line : text.split(u'\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();

    for (const QString& command : kCommands) {
        const TCliRun help = RunCli({"help", command});
        EXPECT_EQ(help.Code, 0) << command.toStdString();
        EXPECT_TRUE(help.Text().startsWith(QStringLiteral("  ") + command)) << command.toStdString();
        EXPECT_TRUE(text.contains(help.Text())) << command.toStdString() << " differs from the whole help";
    }
    const QStringList asked[] = {{"report", "--help"},
                                 {"report", "work-time", "--from", "01.10.2026", "--help"},
                                 {"deviation", "add", "--help"}};
    for (const QStringList& args : asked) {
        const TCliRun help = RunCli(args);
        EXPECT_EQ(help.Code, 0) << args.join(u' ').toStdString();
        EXPECT_EQ(help.Out, RunCli({"help", args.front()}).Out) << args.join(u' ').toStdString();
    }
}

TEST(CliUsage, VersionIsTheProjectVersion) {
    const TCliRun run = RunCli({"--version"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Text(), QStringLiteral("zentrop-cli " ZENTROP_VERSION "\n"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(QStringLiteral(ZENTROP_VERSION))
                    .hasMatch());
}

// A database that cannot be opened: the first line names it and says why in words, the server's
// own text follows; the exit code is 1 for every command that opens a database.
TEST(CliUsage, DatabaseThatCannotBeOpenedIsExplainedFirst) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.fdb"));
    const QString folder = dir.filePath(QStringLiteral("folder.fdb"));
    QDir().mkpath(folder);
    const QString tooShort = dir.filePath(QStringLiteral("short.fdb"));
    const QString notDatabase = dir.filePath(QStringLiteral("text.fdb"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(tooShort, "not a database");
    write(notDatabase, QByteArray(64 * 1024, 'x'));
    const QString unreadable = dir.filePath(QStringLiteral("unreadable.fdb"));
    write(unreadable, QByteArray(64 * 1024, 'x'));
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);

    TTempDatabase held;
    held.CreateSchema();
    TFbDatabase holder;
    held.Attach(holder); // this process holds the file; the embedded engine lets no other in

    const QString noServer = QStringLiteral("localhost/1:/zentrop/none.fdb");
    const struct {
        QString Database;
        const char* Reason;     // how the reason begins
        const char* ServerText; // a word of the server's own text
    } cases[] = {
        {missing, "файл не найден", "open"},
        {folder, "это папка, а не файл", "read"},
        {tooShort, "файл не удалось прочитать как базу данных Firebird", "read"},
        {notDatabase, "файл не является базой данных Firebird", "valid database"},
        {held.Path(), "файл уже открыт другим процессом", "incompatible"},
        {noServer, "сервер не отвечает", "network"},
        {unreadable, "нет прав на чтение файла", "open"},
    };
    for (const auto& c : cases) {
        // root reads every file: the permission case says nothing there.
        if (c.Database == unreadable && geteuid() == 0)
            continue;
        const QStringList commands[] = {
            {"describe", c.Database},
            {"report", "work-time", "--from", "01.10.2026", "--to", "05.10.2026", "--database", c.Database},
            {"schedule", "clear", "--group", "1", "--from", "01.10.2026", "--to", "05.10.2026", "--database",
             c.Database},
        };
        for (const QStringList& args : commands) {
            const std::string name = args.join(u' ').toStdString();
            const TCliRun run = RunCli(args);
            EXPECT_EQ(run.Code, 1) << name;
            const QStringList lines =
                run.Err.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
            ASSERT_GE(lines.size(), 2) << name << ": " << run.Err.toStdString();
            const QString first =
                QStringLiteral("Не удалось открыть базу данных %1: %2").arg(c.Database, Text(c.Reason));
            EXPECT_TRUE(lines[0].startsWith(first) && lines[0].endsWith(u'.'))
                << name << ": " << lines[0].toStdString();
            EXPECT_TRUE(lines.mid(1).join(u' ').contains(Text(c.ServerText), Qt::CaseInsensitive))
                << name << ": " << run.Err.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(missing)) << "a command that opens a database created it";
}

namespace {

// A demo organisation whose work site has departments below departments, with one person moved
// directly into the work site and one into a department from below it, so that the site, the
// department and the departments below it each have people of their own.
class DepartmentsWithSubtree : public testing::Test {
protected:
    void SetUp() override {
        TDemoOptions demo;
        demo.People = 30;
        demo.Month = QDate(2026, 10, 1);
        demo.Days = 5;
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
        fDb.CreateDemo(demo);
        TFbDatabase database;
        fDb.Attach(database);
        TFbTransaction transaction(database);
        transaction.StartTransaction();
        TFbStatement q(database, &transaction);
        // A department with departments below it, and its work site.
        q.SetSQL(QStringLiteral("select first 1 s.SDV_ID, s.SDV_WS_ID from SUBDIVISIONS s "
                                "where s.SDV_WS_ID is not null and exists (select 1 from SUBDIVISIONS c "
                                "where c.SDV_PARENT = s.SDV_ID and c.SDV_ID <> s.SDV_ID) order by 1"));
        q.ExecQuery();
        ASSERT_FALSE(q.Eof()) << "the demo has no department with departments below it";
        fDepartment = q.Field(0).AsInteger();
        fSite = q.Field(1).AsInteger();
        fDepartmentSubtree =
            Ids(q, QStringLiteral("select MINORID from SDVTREE where MAJORID = %1").arg(fDepartment));
        fSiteSubtree =
            Ids(q, QStringLiteral("select t.MINORID from SDVTREE t where t.MAJORID in (select SDV_ID "
                                  "from SUBDIVISIONS where SDV_WS_ID = %1 and SDV_ID = SDV_PARENT)")
                       .arg(fSite));
        ASSERT_GT(fDepartmentSubtree.size(), 1);
        q.SetSQL(
            QStringLiteral("update OWNER set OW_SDV_ID = null where OW_ID = (select min(OW_ID) from OWNER "
                           "where OW_WS_ID = %1 and OW_SDV_ID is not null)")
                .arg(fSite));
        q.ExecQuery();
        q.SetSQL(
            QStringLiteral(
                "update OWNER set OW_SDV_ID = %1 where OW_ID = (select max(OW_ID) from OWNER "
                "where OW_SDV_ID in (select MINORID from SDVTREE where MAJORID = %1 and MINORLEVEL > 0))")
                .arg(fDepartment));
        q.ExecQuery();
        q.Close();
        transaction.Commit();
    }

    static QStringList Ids(TFbStatement& q, const QString& sql) {
        QStringList ids;
        q.SetSQL(sql);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            ids << QString::number(q.Field(0).AsInteger());
        return ids;
    }

    // The report's text for the units, on stdout.
    TCliRun Report(const QString& departments) const {
        return RunCli({"report", "work-time", "--from", "01.10.2026", "--to", "05.10.2026", "--now",
                       "01.11.2026 00:00", "--format", "txt", "--out", "-", "--departments", departments,
                       "--database", fDb.Path()});
    }

    // "-ID" for each department.
    static QString Departments(const QStringList& ids) {
        return QStringLiteral("-") + ids.join(QStringLiteral(",-"));
    }

    TTempDatabase fDb;
    int fSite = 0;
    int fDepartment = 0;
    QStringList fSiteSubtree;
    QStringList fDepartmentSubtree;
};

} // namespace

// "N*" is the work site and every department below it, as if each were named; plain "N" stays
// the people directly in the site; "-N*" is a department with the departments below it.
TEST_F(DepartmentsWithSubtree, StarTicksTheUnitWithEverythingBelowIt) {
    const QString site = QString::number(fSite);
    const struct {
        QString Star;
        QString Named;
    } cases[] = {
        {site + u'*', site + u',' + Departments(fSiteSubtree)},
        {u'+' + site + u'*', site + u',' + Departments(fSiteSubtree)},
        {QStringLiteral("-%1*").arg(fDepartment), Departments(fDepartmentSubtree)},
    };
    for (const auto& c : cases) {
        const TCliRun star = Report(c.Star);
        const TCliRun named = Report(c.Named);
        ASSERT_EQ(star.Code, 0) << c.Star.toStdString() << ": " << star.Err.toStdString();
        ASSERT_EQ(named.Code, 0) << c.Named.toStdString() << ": " << named.Err.toStdString();
        EXPECT_EQ(star.Out, named.Out) << c.Star.toStdString() << " is not " << c.Named.toStdString();
    }

    // Without the star, the unit's own people only: fewer rows.
    const QString department = QStringLiteral("-%1").arg(fDepartment);
    for (const QString& unit : {site, department}) {
        const TCliRun plain = Report(unit);
        ASSERT_EQ(plain.Code, 0) << unit.toStdString() << ": " << plain.Err.toStdString();
        EXPECT_LT(plain.Out.count('\n'), Report(unit + u'*').Out.count('\n')) << unit.toStdString();
    }

    for (const char* wrong : {"*", "x*", "1**", "none*"}) {
        const TCliRun run = Report(QString::fromLatin1(wrong));
        EXPECT_EQ(run.Code, 2) << wrong;
        EXPECT_TRUE(
            run.Err.contains(QStringLiteral("В --departments не число: %1").arg(QString::fromLatin1(wrong))))
            << wrong << ": " << run.Err.toStdString();
    }
}
