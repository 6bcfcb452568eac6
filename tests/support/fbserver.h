#pragma once

#include "demodata.h"
#include "schemacreator.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TFbDatabase;

// A Firebird server for tests: the system's server binary started as a child process listening on
// a free loopback port, with a root of its own in a temporary folder — its configuration, its
// security database with SYSDBA and a password made up for this server and never written in
// clear, its lock and temporary folders. The databases live in that folder, which goes with the
// object after the server has stopped. No system service and nothing of the installed server's
// configuration or users is used, so the servers of several test programs never meet.
//
// Database names are "localhost/PORT:/path": several processes attach to one file at once, and
// database events travel between attachments, as on a real workstation network.
class TFirebirdServer {
public:
    // Starts the server and waits until its port accepts connections; throws std::runtime_error
    // with the reason when it cannot.
    TFirebirdServer();
    // Stops the server: terminate, then kill when it does not go in time.
    ~TFirebirdServer();
    TFirebirdServer(const TFirebirdServer&) = delete;
    TFirebirdServer& operator=(const TFirebirdServer&) = delete;

    // The server binary, empty when the package firebird3.0-server is not installed.
    static QString Binary();
    // Why the server tests are skipped when Binary() is empty.
    static QString MissingReason();

    int Port() const { return fPort; }
    // "localhost/PORT": the server part of a connection name, and ZAZ.ini's Location.
    QString Host() const;
    // The database file fileName in the server's folder, and its name through the server.
    QString FilePath(const QString& fileName = kDefaultFile) const;
    QString DatabaseName(const QString& fileName = kDefaultFile) const;
    const QString& User() const { return fUser; }
    const QString& Password() const { return fPassword; }

    // Creates (through the server) the access-control database fileName, replacing an old one.
    void CreateSchema(const TSchemaFeatures& features = {}, const QString& fileName = kDefaultFile);
    // The same with the demo organisation.
    void CreateDemo(const TDemoOptions& demo, const TSchemaFeatures& features = {},
                    const QString& fileName = kDefaultFile);
    // A new attachment to fileName through the server.
    void Connect(TFbDatabase& database, const QString& fileName = kDefaultFile) const;

    static constexpr const char* kDefaultFile = "test.fdb";

private:
    bool StartOn(int port);
    void PrepareRoot();
    void WriteConfiguration(int port) const;
    QString RootPath(const QString& name) const;
    QString SecurityDatabase() const;
    QProcessEnvironment Environment() const;

    QTemporaryDir fDir;
    QProcess fProcess;
    QString fUser = QStringLiteral("SYSDBA");
    QString fPassword;
    int fPort = 0;
};

// The server the tests of one program share, started by the first call and stopped when the
// program's tests end. Null when the server binary is missing: the caller skips, e.g.
//   TFirebirdServer* server = SharedFirebirdServer();
//   if (!server) GTEST_SKIP() << TFirebirdServer::MissingReason().toStdString();
TFirebirdServer* SharedFirebirdServer();
