// zentrop-cli schedule as a user runs it on a database file: exit codes, the program's questions
// and messages, and the rows it leaves.
#include "chinifile.h"
#include "test_schedulefixture.h"
#include "zazscramble.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The exit code and both output streams of one run of the command-line program, with the streams
// decoded as UTF-8.
struct TRun {
    int Code = -1;
    QString Out;
    QString Err;
};

// Starts the ZENTROP_CLI program with args, waits up to 120000 ms (two minutes) and returns its
// exit code with all it printed. The default environment is the test process's own; the ZAZ_INI
// test passes a changed copy to point the program at its connection file.
TRun RunCli(const QStringList& args,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZENTROP_CLI), args);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The run ended with code and printed text on stderr.
void ExpectExit(const TRun& run, int code, const QString& text = {}) {
    // The program's stderr goes with a failed check, so a wrong exit code shows the message that
    // explains it.
    EXPECT_EQ(run.Code, code) << run.Err.toStdString();
    // Callers that pass no text leave it empty, and an empty QString is contained in any text, so
    // only the code is checked.
    EXPECT_TRUE(run.Err.contains(text)) << run.Err.toStdString();
}

// An office group on a database file that the command line opens while the test has let it go.
class ScheduleCli : public testing::Test {
protected:
    // The periodic pattern has type 'P' and length 2 with one interval from minute 480 (08:00)
    // lasting 1440 minutes. The office group uses a one-day 'D' pattern built from kOfficeDay, and
    // the shift group uses the periodic one; both start on kMonday.
    ScheduleCli() {
        fPeriodic = fDb.Pattern(QStringLiteral("Сутки через сутки"), 'P', 2, {{8 * 60, 24 * 60, 0}});
        fGroup = fDb.Group(QStringLiteral("Офис"), fDb.Pattern(QStringLiteral("Офис"), 'D', 1, kOfficeDay),
                           kMonday);
        fShiftGroup = fDb.Group(QStringLiteral("Смена"), fPeriodic, kMonday);
        // This commits the rows and lets the file go. Without it the child process could neither
        // open the database nor see the groups.
        fDb.Release();
    }

    // Dates are given as day offsets from kMonday in dd.MM.yyyy. For example, from = 3 gives
    // 05.03.2026 and from = -1 gives 01.03.2026. The extra arguments in more go after --to.
    TRun Schedule(const QString& action, int group, int from, int to, const QStringList& more = {}) {
        return RunCli(
            QStringList{QStringLiteral("schedule"), action, QStringLiteral("--database"), fDb.Path(),
                        QStringLiteral("--group"), QString::number(group), QStringLiteral("--from"),
                        kMonday.addDays(from).toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("--to"),
                        kMonday.addDays(to).toString(QStringLiteral("dd.MM.yyyy"))} +
            more);
    }
    // Attaches only for this read and releases again, so the next CLI run can open the file. The
    // rows come as "day hh:mm length type", with day counted from kMonday.
    QStringList Rows(int group) {
        fDb.Attach();
        const QStringList rows = fDb.Rows(group, kMonday);
        fDb.Release();
        return rows;
    }

    TScheduleDatabase fDb;
    int fPeriodic = 0;
    int fGroup = 0;
    int fShiftGroup = 0;
};

// Covers the answers at each level: exit 0 on success, exit 3 when the program asks and --yes was
// not given, and exit 1 for a refusal that --yes cannot override.
TEST_F(ScheduleCli, CreatesAndAnswersTheProgramsQuestionsWithYesOnlyWhenTold) {
    const TRun created = Schedule(QStringLiteral("create"), fGroup, 0, 4);
    ASSERT_EQ(created.Code, 0) << created.Err.toStdString();
    EXPECT_TRUE(created.Out.contains(QStringLiteral("создано с 02.03.2026 по 06.03.2026")))
        << created.Out.toStdString();
    const QStringList rows = Rows(fGroup);
    // Five office days, Monday to Friday, leave 5 * 3 + 1 = 16 rows.
    EXPECT_EQ(rows.size(), 5 * 3 + 1);

    // Days 3 to 4 (05.03 to 06.03) were already created. Without --yes the program stops at its
    // question and names --yes, and the rows must stay as they were.
    const TRun asked = Schedule(QStringLiteral("create"), fGroup, 3, 4);
    ExpectExit(asked, 3,
               QStringLiteral("На период с 05.03.2026 по 06.03.2026 расписание уже создавалось.\n"));
    EXPECT_TRUE(asked.Err.contains(QStringLiteral("--yes")));
    EXPECT_EQ(Rows(fGroup), rows);

    // With --yes the run succeeds but only reports that the days already hold intervals; the
    // unchanged rows show nothing was doubled.
    ExpectExit(Schedule(QStringLiteral("create"), fGroup, 3, 4, {QStringLiteral("--yes")}), 0,
               QStringLiteral("уже содержит интервалы рабочего времени"));
    EXPECT_EQ(Rows(fGroup), rows);

    // Day -1 (01.03.2026) is before the group's start on 02.03.2026, and --yes does not override
    // that refusal.
    ExpectExit(Schedule(QStringLiteral("create"), fGroup, -1, 4, {QStringLiteral("--yes")}), 1,
               QStringLiteral("Невозможно создать расписание на период более ранний, чем начало действия "
                              "расписания.\n(начало действия расписания 02.03.2026)."));
    // fGroup + 100 is an id that no group in this fresh database has.
    ExpectExit(Schedule(QStringLiteral("create"), fGroup + 100, 0, 4), 1,
               QStringLiteral("Рабочая группа не существует"));
}

TEST_F(ScheduleCli, FirstDayChoosesWhereThePatternBegins) {
    // Day 1 of the pattern works from 08:00 for a day; day 2 is free.
    ASSERT_EQ(
        Schedule(QStringLiteral("create"), fShiftGroup, 0, 3, {QStringLiteral("--first-day"), "2"}).Code, 0);
    // Trace: with first day 2, day -1 is pattern day 1, and its 24-hour shift from 08:00 runs into
    // day 0 until 08:00, giving 480 minutes. Day 1 is pattern day 1 again (08:00, 1440 minutes)
    // and day 2 is free. Day 3's shift is cut at the end of the period, 08:00 to 24:00, giving 960
    // minutes.
    EXPECT_EQ(Rows(fShiftGroup), RowTexts({"0 00:00 480 0", "1 08:00 1440 0", "3 08:00 960 0"}));
}

TEST_F(ScheduleCli, ClearingAsksAboutCrossingIntervalsAndFollowsTheChoice) {
    // A day's shift from 08:00 every other day: Monday, Wednesday and Friday, each into the next day.
    ASSERT_EQ(Schedule(QStringLiteral("create"), fShiftGroup, 0, 5).Code, 0);
    // Each shift runs from 08:00 to 08:00 of the next day, so clearing a single day can cut
    // through the previous day's shift.
    ASSERT_EQ(Rows(fShiftGroup), RowTexts({"0 08:00 1440 0", "2 08:00 1440 0", "4 08:00 1440 0"}));
    // Clearing day 3 alone crosses Wednesday's shift, which ends at 08:00 on day 3. The program
    // asks, and stderr offers --work as the switch for that choice.
    const TRun asked = Schedule(QStringLiteral("clear"), fShiftGroup, 3, 3);
    ExpectExit(
        asked, 3,
        QStringLiteral("Очистка расписания: Некоторые интервалы выходят за пределы очищаемого периода."));
    EXPECT_TRUE(asked.Err.contains(QStringLiteral("Интервалы рабочего времени: Обрезать (--work)")));

    // --yes alone takes the cut answer. Wednesday's shift becomes 08:00 to 24:00, which is the 960
    // in the expected rows below.
    ExpectExit(Schedule(QStringLiteral("clear"), fShiftGroup, 3, 3, {QStringLiteral("--yes")}), 0);
    // --work keep leaves Friday's shift whole even though it runs into the cleared day 5; day 4
    // stays at 1440.
    ExpectExit(Schedule(QStringLiteral("clear"), fShiftGroup, 5, 5,
                        {QStringLiteral("--work"), QStringLiteral("keep"), QStringLiteral("--yes")}),
               0);
    EXPECT_EQ(Rows(fShiftGroup), RowTexts({"0 08:00 1440 0", "2 08:00 960 0", "4 08:00 1440 0"}));

    // Without crossing intervals the confirmation is the question.
    ExpectExit(Schedule(QStringLiteral("clear"), fShiftGroup, 0, 1), 3,
               QStringLiteral("Вы действительно хотите очистить расписание с 02.03.2026 по 03.03.2026?"));
    // The clear that was not confirmed changed nothing.
    EXPECT_EQ(Rows(fShiftGroup).size(), 3);
}

// Each line is refused with exit 2 and the usage text. The cases are: no action; an unknown
// action; no --group; an ISO date; --from after --to; a non-numeric group; the work choice "cut";
// --first-day with clear; --user without --database; and first day 3 on a two-day pattern.
TEST_F(ScheduleCli, WrongCommandLinesExitWithTwo) {
    const QString path = fDb.Path();
    const QStringList wrong[] = {
        {"schedule"},
        {"schedule", "make", "--group", "1"},
        {"schedule", "create", "--database", path, "--from", "02.03.2026", "--to", "03.03.2026"},
        {"schedule", "create", "--database", path, "--group", "1", "--from", "2026-03-02", "--to",
         "03.03.2026"},
        {"schedule", "create", "--database", path, "--group", "1", "--from", "04.03.2026", "--to",
         "03.03.2026"},
        {"schedule", "create", "--database", path, "--group", "x", "--from", "02.03.2026", "--to",
         "03.03.2026"},
        {"schedule", "clear", "--database", path, "--group", "1", "--from", "02.03.2026", "--to",
         "03.03.2026", "--work", "cut"},
        {"schedule", "clear", "--database", path, "--group", "1", "--from", "02.03.2026", "--to",
         "03.03.2026", "--first-day", "1"},
        {"schedule", "create", "--user", "SYSDBA", "--group", "1", "--from", "02.03.2026", "--to",
         "03.03.2026"},
        {"schedule", "create", "--database", path, "--group", QString::number(fShiftGroup), "--from",
         "02.03.2026", "--to", "03.03.2026", "--first-day", "3"},
    };
    for (const QStringList& args : wrong) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        ExpectExit(RunCli(args), 2, QStringLiteral("Использование"));
    }
    // The last command line is the only one aimed at the shift group, and its refused --first-day
    // 3 must have written nothing.
    EXPECT_TRUE(Rows(fShiftGroup).isEmpty());
}

// The command line has no --database. The program finds the path, the location and the scrambled
// user and password in the ini file that ZAZ_INI names.
TEST_F(ScheduleCli, ConnectsThroughTheSharedConnectionFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ZAZ.ini"));
    {
        // The file object lives only inside the braces, so it is gone before the CLI runs.
        TChINIFile file(ini);
        file.WriteString(QStringLiteral("ZAZ"), QStringLiteral("Path"), fDb.Path());
        file.WriteString(QStringLiteral("ZAZ"), QStringLiteral("Location"), QStringLiteral("local"));
        file.WriteString(QStringLiteral("LN"), QStringLiteral("L"),
                         ZazScramble::Scramble(TTempDatabase::kUser));
        file.WriteString(QStringLiteral("LN"), QStringLiteral("P"),
                         ZazScramble::Scramble(TTempDatabase::kPassword));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZAZ_INI"), ini);
    const QStringList args = {"schedule", "create",     "--group", QString::number(fGroup),
                              "--from",   "02.03.2026", "--to",    "02.03.2026"};
    ExpectExit(RunCli(args, environment), 0);
    // One office day gives four rows, one for each interval in kOfficeDay.
    EXPECT_EQ(Rows(fGroup).size(), 4);

    // none.ini is never written, so the program has no connection and asks for --database.
    environment.insert(QStringLiteral("ZAZ_INI"), dir.filePath(QStringLiteral("none.ini")));
    ExpectExit(RunCli(args, environment), 2, QStringLiteral("--database"));
}

} // namespace
