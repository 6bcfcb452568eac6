// The program, logged in and showing its main window (offscreen), stopped from outside: SIGTERM and
// SIGINT end it within moments as leaving through "Выход" does (the operator signed off, the
// single-instance lock given back, the database sound); SIGKILL, for comparison, leaves the
// operator's session and the lock behind.
#include "childprocess.h"
#include "chinifile.h"
#include "databasecheck.h"
#include "tempdatabase.h"
#include "zazscramble.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// The program and its files in a folder of their own: ZAZ.ini naming a copy of the demo
// database, Zentrop.ini, the runtime folder that holds the single-instance lock, and the
// temporary folder where the single-instance socket lies (SIGKILL leaves it behind; it goes with
// the folder).
class TProgramHome {
public:
    explicit TProgramHome(const TTempDatabase& original) : fDatabase(original) {
        QDir(fDir.path()).mkdir(QStringLiteral("runtime"));
        QDir(fDir.path()).mkdir(QStringLiteral("tmp"));
        QFile::setPermissions(RuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TChINIFile zaz(ZazIni());
        zaz.WriteString(QStringLiteral("ZAZ"), QStringLiteral("Path"), fDatabase.Path());
        zaz.WriteString(QStringLiteral("ZAZ"), QStringLiteral("Location"), QStringLiteral("LOCAL"));
        zaz.WriteString(QStringLiteral("LN"), QStringLiteral("L"),
                        ZazScramble::Scramble(TTempDatabase::kUser));
        zaz.WriteString(QStringLiteral("LN"), QStringLiteral("P"),
                        ZazScramble::Scramble(TTempDatabase::kPassword));
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZAZ_INI"), ZazIni());
        environment.insert(QStringLiteral("ZENTROP_HOME"), fDir.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
        environment.insert(QStringLiteral("TMPDIR"), TemporaryFolder());
        environment.insert(QStringLiteral("USER"), QStringLiteral("signals"));
        return environment;
    }

    QString DatabasePath() const { return fDatabase.Path(); }
    bool Locked() const {
        return QFileInfo::exists(RuntimeFolder() + QStringLiteral("/zentrop-signals.lock"));
    }
    // What the program left in its temporary folder.
    QStringList TemporaryFiles() const {
        return QDir(TemporaryFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QString ZazIni() const { return fDir.filePath(QStringLiteral("ZAZ.ini")); }
    QString RuntimeFolder() const { return fDir.filePath(QStringLiteral("runtime")); }
    QString TemporaryFolder() const { return fDir.filePath(QStringLiteral("tmp")); }

    QTemporaryDir fDir;
    TDatabaseCopy fDatabase;
};

} // namespace

TEST(ProgramStop, SignalEndsTheLoggedInProgramAsExitDoes) {
    struct TCase {
        int Signal;
        const char* Name;
        bool Orderly; // SIGKILL is the comparison: nothing of the program runs after it
    };
    const TCase cases[] = {{SIGTERM, "SIGTERM", true}, {SIGINT, "SIGINT", true}, {SIGKILL, "SIGKILL", false}};
    const QString sessions = QStringLiteral("select count(*) from OPERATOR_SESSIONS");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TProgramHome home(SharedDemoDatabase());
        TChild program(QStringLiteral(ZENTROP_PROGRAM), {"ADMIN", "admin"}, home.Environment());
        // Start-up and login take well under a second here; the main window then waits for the
        // user.
        std::this_thread::sleep_for(3s);
        ASSERT_TRUE(program.Running()) << program.Err().toStdString();
        EXPECT_TRUE(home.Locked());
        program.Signal(c.Signal);
        ASSERT_TRUE(program.WaitForEnd(30s)) << "still running after the signal";
        if (!c.Orderly) {
            EXPECT_FALSE(program.ExitedByItself());
            EXPECT_TRUE(home.Locked());
            // The socket stays in the program's own temporary folder, which goes with the home.
            EXPECT_EQ(home.TemporaryFiles(), QStringList{QStringLiteral("zentrop-signals")});
            EXPECT_EQ(QueryNumber(home.DatabasePath(), sessions), 1) << "the operator was not logged in";
            continue;
        }
        EXPECT_LT(program.Waited(), 3s);
        EXPECT_TRUE(program.ExitedByItself());
        EXPECT_EQ(program.ExitCode(), 128 + c.Signal) << program.Err().toStdString();
        EXPECT_FALSE(home.Locked());
        EXPECT_EQ(home.TemporaryFiles(), QStringList());
        EXPECT_EQ(ValidationReport(home.DatabasePath()), QString());
        EXPECT_EQ(QueryNumber(home.DatabasePath(), sessions), 0) << "the operator was not signed off";
    }
}
