#include "fbserver.h"

#include "fbdatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr const char* kServerBinaries[] = {"/usr/sbin/firebird", "/usr/lib/firebird/3.0/bin/firebird"};
// Where the server package keeps the SYSDBA password it generated.
constexpr const char* kPasswordFile = "/etc/firebird/3.0/SYSDBA.password";
constexpr int kStartAttempts = 5;

std::runtime_error Failure(const QString& text) {
    return std::runtime_error(text.toStdString());
}

// The SYSDBA password the server package set up ("ISC_PASSWORD=..." in its password file, readable
// by root); empty when it cannot be read.
QString SystemPassword() {
    QFile file(QString::fromLatin1(kPasswordFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLocal8Bit(file.readAll());
    const QRegularExpression line(QStringLiteral("^ISC_PASSWORD=\"?([^\"\n]*)\"?\\s*$"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

int FreeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw Failure(QStringLiteral("no free loopback port: ") + probe.errorString());
    const int port = probe.serverPort();
    probe.close();
    return port;
}

bool Accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(200);
}

} // namespace

QString TFirebirdServer::Binary() {
    for (const char* path : kServerBinaries)
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    return {};
}

QString TFirebirdServer::MissingReason() {
    return QStringLiteral(
        "the Firebird server binary (/usr/sbin/firebird, Debian package firebird3.0-server) "
        "is not installed; scripts/install-deps installs it");
}

TFirebirdServer::TFirebirdServer() : fPassword(SystemPassword()) {
    if (!fDir.isValid())
        throw Failure(QStringLiteral("no temporary folder for the server"));
    if (Binary().isEmpty())
        throw Failure(MissingReason());
    if (fPassword.isEmpty())
        throw Failure(QStringLiteral("the server's SYSDBA password (%1) cannot be read")
                          .arg(QString::fromLatin1(kPasswordFile)));
    QDir(fDir.path()).mkpath(QStringLiteral("lock"));
    QDir(fDir.path()).mkpath(QStringLiteral("tmp"));
    // Another program may take the chosen port between the probe and the server's start.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        fPort = FreeLoopbackPort();
        if (StartOn(fPort))
            return;
    }
    throw Failure(QStringLiteral("the Firebird server did not start: ") +
                  QString::fromLocal8Bit(fProcess.readAll()));
}

TFirebirdServer::~TFirebirdServer() {
    if (fProcess.state() == QProcess::NotRunning)
        return;
    fProcess.terminate();
    if (!fProcess.waitForFinished(10000)) {
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }
}

QString TFirebirdServer::Host() const {
    return QStringLiteral("localhost/%1").arg(fPort);
}

QString TFirebirdServer::FilePath(const QString& fileName) const {
    return fDir.filePath(fileName);
}

QString TFirebirdServer::DatabaseName(const QString& fileName) const {
    return Host() + u':' + FilePath(fileName);
}

void TFirebirdServer::CreateSchema(const TSchemaFeatures& features, const QString& fileName) {
    QFile::remove(FilePath(fileName));
    TFbDatabase database;
    database.Create(DatabaseName(fileName), fUser, fPassword);
    BuildSchema(database, features);
}

void TFirebirdServer::CreateDemo(const TDemoOptions& demo, const TSchemaFeatures& features,
                                 const QString& fileName) {
    CreateSchema(features, fileName);
    TFbDatabase database;
    Connect(database, fileName);
    SeedDemoData(database, features, demo);
}

void TFirebirdServer::Connect(TFbDatabase& database, const QString& fileName) const {
    database.Connect(DatabaseName(fileName), fUser, fPassword);
}

// The installed engine's own configuration, character sets and security database serve; only the
// lock and temporary files are this server's, so it shares nothing with other engines running.
QProcessEnvironment TFirebirdServer::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FIREBIRD"));
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), fDir.filePath(QStringLiteral("lock")));
    environment.insert(QStringLiteral("FIREBIRD_TMP"), fDir.filePath(QStringLiteral("tmp")));
    return environment;
}

bool TFirebirdServer::StartOn(int port) {
    fProcess.setProcessEnvironment(Environment());
    fProcess.setWorkingDirectory(fDir.path());
    fProcess.setProcessChannelMode(QProcess::MergedChannels);
    fProcess.start(Binary(), {QStringLiteral("-p"), QString::number(port)});
    if (!fProcess.waitForStarted(10000))
        throw Failure(QStringLiteral("cannot run %1: %2").arg(Binary(), fProcess.errorString()));
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (fProcess.state() == QProcess::NotRunning)
            return false; // it could not bind the port
        if (Accepts(port))
            return true;
        QThread::msleep(50);
    }
    fProcess.kill();
    fProcess.waitForFinished(5000);
    return false;
}

namespace {

std::unique_ptr<TFirebirdServer>& SharedSlot() {
    static std::unique_ptr<TFirebirdServer> server;
    return server;
}

// Stops the shared server when the program's tests are over, before static objects go.
class TSharedServerTeardown : public testing::Environment {
public:
    void TearDown() override { SharedSlot().reset(); }
};

[[maybe_unused]] testing::Environment* const kTeardown =
    testing::AddGlobalTestEnvironment(new TSharedServerTeardown);

} // namespace

TFirebirdServer* SharedFirebirdServer() {
    if (TFirebirdServer::Binary().isEmpty())
        return nullptr;
    std::unique_ptr<TFirebirdServer>& server = SharedSlot();
    if (!server)
        server = std::make_unique<TFirebirdServer>();
    return server.get();
}
