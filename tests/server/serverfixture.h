/*
 * Gives each server test one process-wide QCoreApplication and the shared Firebird server, and
 * skips the test when SharedFirebirdServer returns null. The first SetUp that gets past the skip
 * creates the demo database, and every later test reuses it. WithStatement opens a new attachment
 * and transaction on each call, and Count uses it to read a single integer. RunCli and FinishedCli
 * start zentrop-cli and collect its exit code and output as a TCliRun.
 */
#pragma once

#include "fbdatabase.h"
#include "fbserver.h"
#include "fbstatement.h"
#include "fbtransaction.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

// The demo organisation of October 2026 in one database of the program's shared server, and the
// application object that the session's timers and zentrop-cli's runs need.
class ServerTest : public testing::Test {
protected:
    static constexpr const char* kDemoFile = "demo.fdb";

    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_server";
        static char* argv[] = {name, nullptr};
        // Static, so the application object is built once per process and outlives every test.
        static QCoreApplication app(argc, argv);
        fServer = SharedFirebirdServer();
        if (!fServer)
            GTEST_SKIP() << TFirebirdServer::MissingReason().toStdString();
        // The static initializer runs the lambda only once, so later tests see the demo data
        // together with whatever earlier tests committed.
        static const bool created = [this] {
            TDemoOptions demo;
            demo.People = 30;
            demo.Month = QDate(2026, 10, 1);
            demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
            fServer->CreateDemo(demo, {}, kDemoFile);
            return true;
        }();
        ASSERT_TRUE(created);
    }

    QString DemoName() const { return fServer->DatabaseName(kDemoFile); }
    QStringList Credentials() const {
        return {QStringLiteral("--user"), fServer->User(), QStringLiteral("--password"), fServer->Password()};
    }

    // Runs body on a statement of a fresh read-write transaction on its own attachment, and commits.
    void WithStatement(const std::function<void(TFbStatement&)>& body) const {
        TFbDatabase database;
        fServer->Connect(database, kDemoFile);
        TFbTransaction transaction(database);
        transaction.StartTransaction();
        TFbStatement statement(database, &transaction);
        body(statement);
        statement.Close();
        transaction.Commit();
    }
    int Count(const QString& sql) const {
        int count = -1;
        WithStatement([&](TFbStatement& q) {
            q.SetSQL(sql);
            q.ExecQuery();
            // Only the first column of the first row is read, so sql should select one integer,
            // such as count(*).
            count = q.Field(0).AsInteger();
        });
        return count;
    }

    TFirebirdServer* fServer = nullptr;
};

// One run of zentrop-cli.
struct TCliRun {
    int Code = -1;
    QString Out;
    QString Err;
};

inline TCliRun FinishedCli(QProcess& process) {
    process.waitForFinished(300000);
    // A crashed process yields Code -1 rather than an exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline TCliRun RunCli(const QStringList& args,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // ZENTROP_CLI must expand to a string literal naming the program.
    process.start(QStringLiteral(ZENTROP_CLI), args);
    return FinishedCli(process);
}
