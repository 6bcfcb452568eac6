// zentrop-cli deviation as a user runs it on a demo database file: the writes of the deviation
// dialog under a named operator, the refusals of the windows with their texts, locking by date,
// the file import, and a deviation showing up in the report "work-time-dev".
#include "clirun.h"
#include "deviationlock.h"
#include "deviationoperator.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "tempdatabase.h"
#include "win1251.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs zentrop-cli's deviation command as a child process against a demo database built for each
// test, then checks both what it prints and the OWNERDEVIATIONS rows it leaves behind. The
// DeviationCli fixture creates the database and loads the four demo operators. It then clears
// every deviation of ADMIN's person, so each test starts with no rows for that person. Each
// fixture helper opens its own attachment and transaction and commits before it returns, so the
// written rows are visible to the next command-line process. Expected refusal texts for rights are
// taken from the domain's own checks. A separate usage test needs no database and checks the exit
// code 2 for malformed command lines.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The refusal text the domain gives for the check.
QString Refusal(const std::function<void()>& check) {
    // Returns the message of the EDeviationError the check throws. If the check passes, an empty
    // string comes back, and the case loop below asserts against that. Any other exception is not
    // caught here.
    try {
        check();
    } catch (const EDeviationError& error) {
        return error.Message();
    }
    return {};
}

// A demo organisation of October 2026 on a file the command line opens while the test has let it
// go. Each demo operator is linked to a person of his own department, which is all he sees.
class DeviationCli : public testing::Test {
protected:
    DeviationCli() {
        TDemoOptions demo;
        demo.People = 30;
        // The demo clock is fixed at 01.11.2026 00:00, the same moment the report test passes as
        // --now, so the data and the report agree on the present.
        demo.Month = QDate(2026, 10, 1);
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
        fDb.CreateDemo(demo);
        // All four operators are read in one transaction; each operator's OwnerID later names the
        // person whose rows a test inspects.
        WithStatement([&](TFbStatement& q) {
            for (const char* login : {"ADMIN", "VIEWER", "BUH", "OHRANA"})
                fOperators[QString::fromUtf8(login)] =
                    LoadDeviationOperator(q, QString::fromUtf8(login), true);
        });
        fAdminPerson = fOperators["ADMIN"].OwnerID;
        // The tests own the deviations of ADMIN's person.
        Exec(QStringLiteral("update OWNERDEVIATIONS set OD_LOCK='0' where OD_OW_ID=%1").arg(fAdminPerson));
        Exec(QStringLiteral("delete from OWNERDEVIATIONS where OD_OW_ID=%1").arg(fAdminPerson));
    }

    // Each call attaches, runs use, closes the statement and commits, then drops the attachment at
    // scope exit. If use throws, Commit is never reached.
    void WithStatement(const std::function<void(TFbStatement&)>& use) const {
        TFbDatabase database;
        fDb.Attach(database);
        TFbTransaction transaction(database);
        transaction.StartTransaction();
        TFbStatement statement(database, &transaction);
        use(statement);
        statement.Close();
        transaction.Commit();
    }
    // Runs one statement without parameters; the callers format only integer ids into the SQL
    // text.
    void Exec(const QString& sql) const {
        WithStatement([&](TFbStatement& q) {
            q.SetSQL(sql);
            q.ExecQuery();
        });
    }
    // The person's rows: "code start-end lock workonly", by start.
    QStringList Rows(int person) const {
        QStringList rows;
        WithStatement([&](TFbStatement& q) {
            q.SetSQL(QStringLiteral(
                "select DV_CODE, OD_START, OD_FINISH, OD_LOCK, OD_WORKONLY from OWNERDEVIATIONS "
                "join DEVIATIONS on DV_ID=OD_DV_ID where OD_OW_ID=? order by OD_START, OD_ID"));
            q.Param(0).SetInteger(person);
            // Worked example: an unlocked work-only trip from 06.10.2026 09:00 to 18:00 prints as
            // "К 06.10.2026 09:00-06.10.2026 18:00 0 1". The first arg call fills %1 to %4 with
            // the strings, and the second fills %5 with the integer.
            for (q.ExecQuery(); !q.Eof(); q.Next())
                rows << QStringLiteral("%1 %2-%3 %4 %5")
                            .arg(q.Field(0).AsString(),
                                 q.Field(1).AsDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                                 q.Field(2).AsDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                                 q.Field(3).AsString())
                            .arg(q.Field(4).AsInteger());
        });
        return rows;
    }
    // OW_IDENT2 is the number that --tab and the import file take to name a person, as the tests
    // below use it.
    QString PersonnelNumber(int person) const {
        QString number;
        WithStatement([&](TFbStatement& q) {
            q.SetSQL(QStringLiteral("select OW_IDENT2 from OWNER where OW_ID=?"));
            q.Param(0).SetInteger(person);
            q.ExecQuery();
            number = q.Field(0).AsString();
        });
        return number;
    }
    // Takes the largest OD_ID across all people, so it identifies the row just added only while
    // that row holds the highest id.
    int LastDeviationId() const {
        int id = 0;
        WithStatement([&](TFbStatement& q) {
            q.SetSQL(QStringLiteral("select max(OD_ID) from OWNERDEVIATIONS"));
            q.ExecQuery();
            id = q.Field(0).AsInteger();
        });
        return id;
    }

    TCliRun Deviation(const QStringList& args, const QString& login = QStringLiteral("ADMIN")) const {
        return RunCli(
            QStringList{QStringLiteral("deviation")} + args +
            QStringList{QStringLiteral("--database"), fDb.Path(), QStringLiteral("--operator"), login});
    }

    TTempDatabase fDb;
    // Keyed by login; filled once in the constructor for ADMIN, VIEWER, BUH and OHRANA.
    QMap<QString, TDeviationOperator> fOperators;
    // Set in the constructor to ADMIN's own person, whose rows the tests write and check; -1
    // before that.
    int fAdminPerson = -1;
};

TEST_F(DeviationCli, AddListLockUnlockAndDeleteAsTheDialogDoes) {
    const QString person = QString::number(fAdminPerson);
    // --work-only sets OD_WORKONLY, which shows as the trailing 1 of the first row below.
    const TCliRun added = Deviation({"add", "--person", person, "--code", "к", "--from", "06.10.2026 09:00",
                                     "--to", "06.10.2026 18:00", "--work-only"});
    ASSERT_EQ(added.Code, 0) << added.Err.toStdString();
    // Read right after the add, so it is the trip's id, which the success message must quote.
    const int trip = LastDeviationId();
    EXPECT_EQ(added.Text(), Text("Отклонение %1 добавлено.\n").arg(trip));
    // The same person named by personnel number. Dates without a time become 00:00, so the leave
    // ends at the very start of 17.10.2026.
    const TCliRun byNumber = Deviation({"add", "--tab", PersonnelNumber(fAdminPerson), "--code", "ОТ",
                                        "--from", "12.10.2026", "--to", "17.10.2026"});
    ASSERT_EQ(byNumber.Code, 0) << byNumber.Err.toStdString();
    const int leave = LastDeviationId();
    EXPECT_EQ(Rows(fAdminPerson), QStringList({Text("К 06.10.2026 09:00-06.10.2026 18:00 0 1"),
                                               Text("ОТ 12.10.2026 00:00-17.10.2026 00:00 0 0")}));

    // Locks only the leave, leaving the trip unlocked for the next step.
    ASSERT_EQ(Deviation({"lock", "--id", QString::number(leave)}).Text(),
              Text("Заблокировано отклонений: 1.\n"));
    // Locking both changes only the one still unlocked.
    EXPECT_EQ(Deviation({"lock", "--id", QStringLiteral("%1,%2").arg(trip).arg(leave)}).Text(),
              Text("Заблокировано отклонений: 1.\n"));
    const TCliRun listed = Deviation({"list", "--person", person});
    ASSERT_EQ(listed.Code, 0) << listed.Err.toStdString();
    // Expected layout: a heading line naming the person's number, the column header, then one line
    // per deviation, giving 4 lines for the two rows.
    const QStringList lines = listed.Text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << listed.Out.toStdString();
    EXPECT_TRUE(lines[0].contains(PersonnelNumber(fAdminPerson)));
    EXPECT_EQ(lines[1].simplified(), Text("ID Код Начало Конец Раб. время Блок. Создал Изменил"));
    // simplified collapses the column padding, so splitting on single spaces gives id, code, start
    // date and time, end date and time, then the work-time and lock flags. Both flags are yes
    // because the trip is work-only and was locked by the second lock call.
    const QStringList tripCells = lines[2].simplified().split(u' ');
    EXPECT_EQ(tripCells.mid(0, 8), (QStringList{QString::number(trip), Text("К"), "06.10.2026", "09:00",
                                                "06.10.2026", "18:00", Text("Да"), Text("Да")}));
    // The period shows only what touches it: the leave lies after 10.10.2026.
    const TCliRun early =
        Deviation({"list", "--person", person, "--from", "01.10.2026", "--to", "10.10.2026"});
    EXPECT_TRUE(early.Text().contains(Text("06.10.2026 09:00")));
    EXPECT_FALSE(early.Text().contains(Text("12.10.2026")));
    // The leave ends at 00:00 of 17.10.2026: it touches the 16th, not the 17th.
    EXPECT_TRUE(
        Deviation({"list", "--person", person, "--from", "16.10.2026"}).Text().contains(Text("12.10.2026")));
    EXPECT_FALSE(
        Deviation({"list", "--person", person, "--from", "17.10.2026"}).Text().contains(Text("12.10.2026")));
    // An end bound of the 12th still reaches the leave, which starts at 00:00 that day.
    EXPECT_TRUE(
        Deviation({"list", "--person", person, "--to", "12.10.2026"}).Text().contains(Text("12.10.2026")));

    // A locked deviation is refused by the database with its own text; nothing changes.
    const TCliRun refused = Deviation({"delete", "--id", QString::number(trip)});
    // A refusal from the database exits with 1, the same as the domain refusals in the next test.
    EXPECT_EQ(refused.Code, 1);
    EXPECT_TRUE(refused.Err.contains(Text("Заблокированное отклонение нельзя удалить.")))
        << refused.Err.toStdString();
    // Both rows are still there after the refused delete.
    EXPECT_EQ(Rows(fAdminPerson).size(), 2);

    // The trip must be unlocked before the delete can succeed.
    EXPECT_EQ(Deviation({"unlock", "--id", QString::number(trip)}).Text(),
              Text("Разблокировано отклонений: 1.\n"));
    EXPECT_EQ(Deviation({"delete", "--id", QString::number(trip)}).Text(), Text("Удалено отклонений: 1.\n"));
    // Only the leave remains, locked by the earlier call and not work-only.
    EXPECT_EQ(Rows(fAdminPerson), QStringList{Text("ОТ 12.10.2026 00:00-17.10.2026 00:00 1 0")});

    // Deleting the same id again finds nothing, which is also exit code 1.
    const TCliRun missing = Deviation({"delete", "--id", QString::number(trip)});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_TRUE(missing.Err.contains(Text("Отклонение %1 не найдено.").arg(trip)))
        << missing.Err.toStdString();
}

TEST_F(DeviationCli, OperatorsAreRefusedAsTheWindowsRefuseThem) {
    const TDeviationOperator viewer = fOperators["VIEWER"];
    const TDeviationOperator buh = fOperators["BUH"];
    const QString viewerPerson = QString::number(viewer.OwnerID);
    const QString buhPerson = QString::number(buh.OwnerID);
    // Clears only the unlocked rows of both people; locked ones stay, since deleting them is
    // refused.
    Exec(QStringLiteral("delete from OWNERDEVIATIONS where OD_OW_ID in (%1,%2) and OD_LOCK='0'")
             .arg(viewerPerson, buhPerson));
    // A locked row for BUH's person gives the unlock and delete cases a real target to be refused
    // on.
    Exec(QStringLiteral("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,OD_LOCK) "
                        "values (%1,1,'01.10.2026','02.10.2026','1')")
             .arg(buhPerson));
    const QString locked = QString::number(LastDeviationId());
    // Snapshots taken before any case runs; the checks after the loop prove that no refused
    // command wrote anything.
    const QStringList viewerRows = Rows(viewer.OwnerID);
    const QStringList buhRows = Rows(buh.OwnerID);

    struct TCase {
        const char* Login;
        QStringList Args;
        QString Text;
    };
    // Right refusals reuse RequireRight on the loaded operator, so the expected text is the
    // domain's own wording. OHRANA is refused for not being an employee, even for an import of a
    // file that does not exist. For an unknown login, the test checks only that the login name
    // appears in the message.
    const TCase cases[] = {
        {"VIEWER",
         {"add", "--person", viewerPerson, "--code", Text("Б"), "--from", "01.10.2026", "--to", "02.10.2026"},
         Refusal([&] { RequireRight(viewer, orEditDeviations); })},
        {"BUH", {"unlock", "--id", locked}, Refusal([&] { RequireRight(buh, orUnlockDeviations); })},
        {"BUH", {"delete", "--id", locked}, Refusal([&] { RequireRight(buh, orEditDeviations); })},
        {"OHRANA", {"list", "--person", viewerPerson}, NotAnEmployeeText()},
        {"OHRANA", {"import", "/nonexistent.txt"}, NotAnEmployeeText()},
        {"OHRANA", {"lock-by-date", "--ending-before", "01.11.2026"}, NotAnEmployeeText()},
        {"VIEWER", {"lock-by-date", "--ending-before", "01.11.2026"}, NoLockByDateRightText()},
        // Another department's person is not in the operator's list.
        {"VIEWER",
         {"list", "--person", QString::number(fAdminPerson)},
         Text("Сотрудника %1 нет в списке сотрудников, доступных оператору.").arg(fAdminPerson)},
        {"ADMIN",
         {"add", "--tab", "no-such-number", "--code", Text("Б"), "--from", "01.10.2026", "--to",
          "02.10.2026"},
         Text("Неизвестный табельный номер «no-such-number».")},
        {"ADMIN",
         {"add", "--person", QString::number(fAdminPerson), "--code", "XX", "--from", "01.10.2026", "--to",
          "02.10.2026"},
         Text("Неизвестный код отклонения XX.")},
        {"ADMIN",
         {"add", "--person", QString::number(fAdminPerson), "--code", Text("Б"), "--from", "02.10.2026",
          "--to", "02.10.2026"},
         Text("Конец отклонения должен быть позже начала")},
        {"NOBODY", {"list", "--person", viewerPerson}, Text("NOBODY")},
    };
    for (const TCase& c : cases) {
        // An empty expected text would match any stderr, so a Refusal whose check did not throw
        // fails the test here.
        ASSERT_FALSE(c.Text.isEmpty()) << c.Login;
        const TCliRun run = Deviation(c.Args, QString::fromUtf8(c.Login));
        EXPECT_EQ(run.Code, 1) << c.Login << ' ' << c.Args.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.contains(c.Text))
            << c.Login << ' ' << c.Args.join(u' ').toStdString() << ": " << run.Err.toStdString();
    }
    EXPECT_EQ(Rows(viewer.OwnerID), viewerRows);
    EXPECT_EQ(Rows(buh.OwnerID), buhRows);
    // ADMIN's person started empty and must still be empty, so the ADMIN input errors added
    // nothing.
    EXPECT_TRUE(Rows(fAdminPerson).isEmpty());
}

TEST_F(DeviationCli, LockByDateLocksWhatEndsOrStartsBefore) {
    const QString person = QString::number(fAdminPerson);
    // Two rows with DV_ID 3, which Rows shows as К: one starts at 20.11.2026 23:00, and the other
    // starts exactly at 21.11.2026 00:00.
    Exec(QStringLiteral("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH) values "
                        "(%1,3,'20.11.2026 23:00','21.11.2026 10:00')")
             .arg(person));
    Exec(QStringLiteral("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH) values "
                        "(%1,3,'21.11.2026 00:00','22.11.2026 00:00')")
             .arg(person));
    // --starting-before 21.11.2026 locks the row starting at 20.11 23:00 but not the one starting
    // at 21.11 00:00, so a start on the bound does not count. Only the prefix of the count is
    // checked.
    const TCliRun starting =
        Deviation({"lock-by-date", "--starting-before", "21.11.2026"}, QStringLiteral("BUH"));
    ASSERT_EQ(starting.Code, 0) << starting.Err.toStdString();
    EXPECT_TRUE(starting.Text().startsWith(Text("Заблокировано отклонений: "))) << starting.Out.toStdString();
    EXPECT_EQ(Rows(fAdminPerson), QStringList({Text("К 20.11.2026 23:00-21.11.2026 10:00 1 0"),
                                               Text("К 21.11.2026 00:00-22.11.2026 00:00 0 0")}));
    // The second row ends at 00:00 of 22.11.2026 and is locked by --ending-before 22.11.2026. Such
    // an end counts as before that date, matching the list rule that it touches only the previous
    // day. The count is 1 because the first row is already locked.
    EXPECT_EQ(Deviation({"lock-by-date", "--ending-before", "22.11.2026"}, QStringLiteral("BUH")).Text(),
              Text("Заблокировано отклонений: 1.\n"));
    EXPECT_EQ(Rows(fAdminPerson), QStringList({Text("К 20.11.2026 23:00-21.11.2026 10:00 1 0"),
                                               Text("К 21.11.2026 00:00-22.11.2026 00:00 1 0")}));
}

TEST_F(DeviationCli, ImportWritesAllLinesOrListsEveryBadOne) {
    QTemporaryDir folder;
    const QString number = PersonnelNumber(fAdminPerson);
    // Writes the bytes and returns the path; QFile closes the file when the lambda returns.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // A tab-separated Windows-1251 file with a header line. "да" in the fifth column marks
    // work-only, and the second data line omits that column. An end without a time becomes 00:00.
    const QString good = write("good.txt", Win1251::Encode(Text("Таб. номер\tКод\tНачало\tКонец\tРаб. время\n"
                                                                "%1\tБ\t01.10.2026 09:00\t03.10.2026\tда\n"
                                                                "%1\tК\t02.10.2026 10:00\t02.10.2026 12:00\n")
                                                               .arg(number)));
    const QString bad = write("bad.csv", Text("%1;Б;01.10.2026;03.10.2026\n"
                                              "%1;Б;01.10.2026;31.09.2026\n"
                                              "%1;ЪЪ;01.10.2026;03.10.2026\n")
                                             .arg(number)
                                             .toUtf8());
    const TCliRun refused = Deviation({"import", bad});
    EXPECT_EQ(refused.Code, 1);
    // Both bad lines are reported together, numbered from the first line of the file.
    EXPECT_TRUE(refused.Err.contains(Text("строка 2: неверный конец «31.09.2026» (нужно ДД.ММ.ГГГГ ЧЧ:ММ)\n"
                                          "строка 3: неизвестный код отклонения «ЪЪ»\n")))
        << refused.Err.toStdString();
    EXPECT_TRUE(Rows(fAdminPerson).isEmpty());

    const TCliRun imported = Deviation({"import", good});
    ASSERT_EQ(imported.Code, 0) << imported.Err.toStdString();
    EXPECT_EQ(imported.Text(), QStringLiteral("Импортировано отклонений: 2\n"));
    EXPECT_EQ(Rows(fAdminPerson), QStringList({Text("Б 01.10.2026 09:00-03.10.2026 00:00 0 1"),
                                               Text("К 02.10.2026 10:00-02.10.2026 12:00 0 0")}));
    // A missing file is an error with exit code 1, not a usage error.
    const TCliRun unreadable = Deviation({"import", folder.filePath("missing.txt")});
    EXPECT_EQ(unreadable.Code, 1);
    EXPECT_TRUE(unreadable.Err.contains(Text("Не удалось открыть файл"))) << unreadable.Err.toStdString();
}

TEST_F(DeviationCli, AnAddedDeviationChangesTheWorkTimeWithDeviationsReport) {
    const QString person = QString::number(fAdminPerson);
    // Runs report work-time-dev for 05 to 09.10.2026 for the one person as txt on stdout, with
    // --now fixed. It decodes the output from Windows-1251, splits it into lines on CRLF and
    // splits each line into cells on tabs.
    auto report = [&] {
        const TCliRun run = RunCli({"report", "work-time-dev", "--database", fDb.Path(), "--from",
                                    "05.10.2026", "--to", "09.10.2026", "--people", person, "--format", "txt",
                                    "--out", "-", "--now", "01.11.2026 00:00"});
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        std::vector<QStringList> lines;
        for (const QString& line :
             Win1251::Decode(run.Out.toStdString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.push_back(line.split(u'\t'));
        return lines;
    };
    // Cells: name, number, unit, department, five days, scheduled, accounted, codes..., totals.
    constexpr int kTuesday = 5;
    constexpr int kAccounted = 10;
    const std::vector<QStringList> before = report();
    // One line, because the person has no deviations in the period after the constructor cleared
    // them.
    ASSERT_EQ(before.size(), 1u);
    EXPECT_FALSE(before[0].join(u'\t').contains(Text("К: ")));

    ASSERT_EQ(Deviation({"add", "--person", person, "--code", Text("К"), "--from", "06.10.2026 09:00", "--to",
                         "06.10.2026 18:00"})
                  .Code,
              0);
    const std::vector<QStringList> after = report();
    // A second, detail line appears once the person has a deviation.
    ASSERT_EQ(after.size(), 2u);
    // The code gets its column after the accounted hours, and a detail line shows it on its day.
    ASSERT_EQ(after[0].size(), before[0].size() + 1);
    // From 09:00 to 18:00 is nine hours, shown as "К: 09:00" in a new column right after the
    // accounted hours.
    EXPECT_EQ(after[0][kAccounted + 1], Text("К: 09:00"));
    EXPECT_EQ(after[1][kTuesday], Text("К: 09:00"));
    EXPECT_EQ(after[1][0], before[0][0]);
    // The accounted hours change, while the name, number, unit, department, days and scheduled
    // cells stay the same.
    EXPECT_NE(after[0][kAccounted], before[0][kAccounted]);
    EXPECT_EQ(after[0].mid(0, kAccounted), before[0].mid(0, kAccounted));
}

// The database path does not exist, so exit 2 with the usage text shows that each line is rejected
// while the arguments are read, before any attach; an attach failure exits with 1 instead.
TEST(DeviationCliUsage, WrongCommandLinesExitWithTwo) {
    const QStringList db{"--database", "/nonexistent.fdb"};
    // Each case breaks one rule. Examples: no subcommand or an unknown one, both --person and
    // --tab, an ISO date, --from after --to, an hour of 25, id 0 or a non-numeric id, both
    // lock-by-date bounds, two import files, and --user on a deviation command.
    const QStringList wrong[] = {
        {"deviation"},
        QStringList{"deviation", "show"} + db,
        QStringList{"deviation", "list"} + db,
        QStringList{"deviation", "list", "--person", "1", "--tab", "1001"} + db,
        QStringList{"deviation", "list", "--person", "x"} + db,
        QStringList{"deviation", "list", "--person", "1", "--from", "2026-10-01"} + db,
        QStringList{"deviation", "list", "--person", "1", "--from", "10.10.2026", "--to", "09.10.2026"} + db,
        QStringList{"deviation", "list", "--person", "1", "extra"} + db,
        QStringList{"deviation", "add", "--person", "1", "--from", "01.10.2026", "--to", "02.10.2026"} + db,
        QStringList{"deviation", "add", "--person", "1", "--code", "Б", "--from", "01.10.2026 25:00", "--to",
                    "02.10.2026"} +
            db,
        QStringList{"deviation", "add", "--person", "1", "--code", "Б", "--to", "02.10.2026"} + db,
        QStringList{"deviation", "delete"} + db,
        QStringList{"deviation", "lock", "--id", "1,x"} + db,
        QStringList{"deviation", "unlock", "--id", "0"} + db,
        QStringList{"deviation", "lock-by-date"} + db,
        QStringList{"deviation", "lock-by-date", "--ending-before", "01.10.2026", "--starting-before",
                    "01.10.2026"} +
            db,
        QStringList{"deviation", "import"} + db,
        QStringList{"deviation", "import", "a.txt", "b.txt"} + db,
        QStringList{"deviation", "import", "a.txt", "--work-only"} + db,
        {"deviation", "list", "--person", "1", "--user", "SYSDBA"},
    };
    for (const QStringList& args : wrong) {
        const TCliRun run = RunCli(args);
        EXPECT_EQ(run.Code, 2) << args.join(u' ').toStdString() << ": " << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(Text("Использование:"))) << args.join(u' ').toStdString();
    }
}

} // namespace
