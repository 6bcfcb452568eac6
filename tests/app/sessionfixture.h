#pragma once

#include "chinifile.h"
#include "demodata.h"
#include "dmmaster.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "zazscramble.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

// Writes a ZAZ.ini the way the access-control system's set-up does.
inline void WriteZazIni(const QString& fileName, const QString& path, const QString& location = "LOCAL",
                        const QString& user = TTempDatabase::kUser,
                        const QString& password = TTempDatabase::kPassword) {
    TChINIFile ini(fileName);
    ini.WriteString("ZAZ", "Path", path);
    ini.WriteString("ZAZ", "Location", location);
    ini.WriteString("ZAZ", "PROTOCOL", "TCP");
    ini.WriteString("LN", "L", ZazScramble::Scramble(user));
    ini.WriteString("LN", "P", ZazScramble::Scramble(password));
    ini.WriteInteger("NET", "ReqTime", 20);
}

// Points ZAZ_INI at another file for the length of a scope.
class TZazIniScope {
public:
    explicit TZazIniScope(const QString& fileName) : fPrevious(qgetenv("ZAZ_INI")) {
        qputenv("ZAZ_INI", fileName.toLocal8Bit());
    }
    ~TZazIniScope() { qputenv("ZAZ_INI", fPrevious); }
    TZazIniScope(const TZazIniScope&) = delete;
    TZazIniScope& operator=(const TZazIniScope&) = delete;

private:
    QByteArray fPrevious;
};

// ZAZ_INI pointing, for the length of a scope, at a ZAZ.ini of its own that names another database.
class TZazIniFor {
public:
    explicit TZazIniFor(const QString& databasePath) : fScope(Written(databasePath)) {}

private:
    QString Written(const QString& databasePath) {
        const QString file = fDir.filePath("ZAZ.ini");
        WriteZazIni(file, databasePath);
        return file;
    }

    QTemporaryDir fDir;
    TZazIniScope fScope;
};

// One demo database per test binary, named by the ZAZ.ini that ZAZ_INI points to, and the
// application object the session's timer and queued calls need. Each test sees the message box
// host of its own and a second attachment to look at the database from outside the session.
class SessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_session";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        if (sFile)
            return;
        sFile = std::make_unique<TTempDatabase>();
        TDemoOptions options;
        options.People = 30;
        options.Month = QDate(2026, 11, 1);
        options.Days = 2;
        options.Now = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        sFile->CreateDemo(options);
        {
            // Somewhere for the bracket tests to write.
            TFbDatabase database;
            sFile->Attach(database);
            database.ExecuteImmediate("CREATE TABLE SCRATCH (N INTEGER NOT NULL)");
        }
        sIniDir = std::make_unique<QTemporaryDir>();
        sIniFile = sIniDir->filePath("ZAZ.ini");
        WriteZazIni(sIniFile, sFile->Path());
        qputenv("ZAZ_INI", sIniFile.toLocal8Bit());
    }

    void SetUp() override {
        sFile->Attach(fOutside);
        Exec("DELETE FROM SCRATCH");
        Exec("DELETE FROM OPERATOR_SESSIONS");
    }

    // Runs a statement from outside the session and commits it.
    void Exec(const QString& sql) {
        TFbTransaction transaction(fOutside);
        transaction.StartTransaction();
        TFbStatement statement(fOutside, &transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
        statement.Close();
        transaction.Commit();
    }
    // The first column of the first row, read from outside the session (-1 without a row).
    std::int64_t Number(const QString& sql) {
        TFbTransaction transaction(fOutside, {"read"});
        transaction.StartTransaction();
        TFbStatement statement(fOutside, &transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
        return statement.Eof() ? -1 : statement.Field(0).AsInt64();
    }
    std::int64_t Sessions() { return Number("SELECT COUNT(*) FROM OPERATOR_SESSIONS"); }
    std::int64_t Scratch() { return Number("SELECT COUNT(*) FROM SCRATCH"); }

    // What StartApp answered: its result and the two flags it sets.
    struct TStart {
        bool Registered = false;
        bool Configured = false;
        bool Cancel = false;
        bool operator==(const TStart&) const = default;
        friend void PrintTo(const TStart& start, std::ostream* out) {
            *out << "{registered " << start.Registered << ", configured " << start.Configured << ", cancel "
                 << start.Cancel << "}";
        }
    };
    static TStart Start(TdmMaster& session, const QString& login, const QString& password) {
        TStart start;
        start.Registered = session.StartApp(login, password, start.Configured, start.Cancel);
        return start;
    }
    // Logs the demo administrator in; the test fails when that does not work.
    static void LogIn(TdmMaster& session) { ASSERT_TRUE(Start(session, "ADMIN", "admin").Registered); }

    // Runs the event loop until done() holds (true) or the time is up (false). tick, when set,
    // runs every 100 ms meanwhile.
    static bool RunEventLoopUntil(const std::function<bool()>& done, int timeoutMs,
                                  const std::function<void()>& tick = {}) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
            else if (tick)
                tick();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        poll.start();
        if (tick)
            tick();
        loop.exec();
        return done();
    }

    inline static std::unique_ptr<TTempDatabase> sFile;
    inline static std::unique_ptr<QTemporaryDir> sIniDir;
    inline static QString sIniFile;

    TScriptedMessageBox fMessages; // answers OK
    TMessageBoxHostScope fMessageScope{fMessages};
    TFbDatabase fOutside;
};
