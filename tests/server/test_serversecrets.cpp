// A password the server refuses stays out of zentrop-cli's messages, whether it came on the command
// line or scrambled in ZAZ.ini: the operator is told the login was refused, nothing more.
#include "serverfixture.h"

#include "zazscramble.h"

#include <QFile>
#include <QTemporaryDir>

using ServerSecrets = ServerTest;

// Each case runs the command-line program with the environment below and checks its exit code, its
// refusal message and both output streams.
TEST_F(ServerSecrets, RefusedPasswordIsNotRepeated) {
    // A string this distinctive can only turn up in the output if the program printed it.
    const QString wrong = QStringLiteral("Neverno-5x!Secret");
    QTemporaryDir dir;
    // ZAZ.ini lives in a temporary folder, which is removed with dir when the test ends.
    const QString zaz = dir.filePath(QStringLiteral("ZAZ.ini"));
    {
        // The inner block closes the file, so its contents are flushed before any process reads
        // it.
        QFile ini(zaz);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // [ZAZ] names the database file and the server; [LN] holds the scrambled user and the
        // scrambled wrong password, which is the form the ZAZ.ini case has to read.
        ini.write(QStringLiteral("[ZAZ]\nPath=%1\nLocation=%2\n[LN]\nL=%3\nP=%4\n")
                      .arg(fServer->FilePath(QString::fromLatin1(kDemoFile)), fServer->Host(),
                           ZazScramble::Scramble(fServer->User()), ZazScramble::Scramble(wrong))
                      .toUtf8());
    }
    // Both variables point into the temporary folder, so every case reads this ZAZ.ini and no
    // other settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZAZ_INI"), zaz);
    environment.insert(QStringLiteral("ZENTROP_HOME"), dir.path());

    // The report command is shared: the first case adds credentials on the command line, and the
    // second adds none, so they come only from ZAZ.ini.
    const QStringList report{QStringLiteral("report"), QStringLiteral("work-time"),
                             QStringLiteral("--from"), QStringLiteral("01.10.2026"),
                             QStringLiteral("--to"),   QStringLiteral("31.10.2026")};
    const struct {
        const char* What;
        QStringList Args;
    } cases[] = {
        {"--password",
         report + QStringList{QStringLiteral("--database"), DemoName(), QStringLiteral("--user"),
                              fServer->User(), QStringLiteral("--password"), wrong}},
        {"ZAZ.ini", report},
        {"describe",
         {QStringLiteral("describe"), DemoName(), QStringLiteral("--user"), fServer->User(),
          QStringLiteral("--password"), wrong}},
    };
    for (const auto& c : cases) {
        const TCliRun run = RunCli(c.Args, environment);
        // Exit code 1 is expected for a refused login; stderr is printed on failure to show what
        // the program said.
        EXPECT_EQ(run.Code, 1) << c.What << ": " << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("не принял имя пользователя или пароль")))
            << c.What << ": " << run.Err.toStdString();
        // Both streams are checked for the clear password and for its scrambled form, since
        // printing the ZAZ.ini value would expose it as well.
        for (const QString& output : {run.Out, run.Err}) {
            EXPECT_FALSE(output.contains(wrong)) << c.What << ": " << output.toStdString();
            EXPECT_FALSE(output.contains(ZazScramble::Scramble(wrong)))
                << c.What << ": " << output.toStdString();
        }
    }
}
