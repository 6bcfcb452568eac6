/*
 * Runs a private Firebird server as a child process for tests and supplies the names needed to
 * reach it. The constructor first builds a root in its temporary folder: linked engine files, a
 * copied character-set module, configuration, and a security database created with isql for SYSDBA
 * and a random password. It then picks a free loopback port and starts the server, trying up to
 * kStartAttempts ports. Every child process gets Environment(), which points the engine at that
 * root. SharedFirebirdServer keeps one server per program, built on the first call and destroyed
 * by a test environment at teardown.
 */
#include "fbserver.h"

#include "fbdatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include <signal.h>
#include <sys/prctl.h>
#include <stdexcept>

namespace {

// Tried in order; the first executable path is the server binary.
constexpr const char* kServerBinaries[] = {"/usr/sbin/firebird", "/usr/lib/firebird/3.0/bin/firebird"};
// The installed engine's root: its libraries, plugins, messages and character sets.
constexpr const char* kInstalledRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
constexpr const char* kIsql = "/usr/bin/isql-fb";
// The number of ports tried before the constructor gives up.
constexpr int kStartAttempts = 5;

std::runtime_error Failure(const QString& text) {
    return std::runtime_error(text.toStdString());
}

QString Installed(const QString& name) {
    return QString::fromLatin1(kInstalledRoot) + u'/' + name;
}

// A password of 16 hexadecimal digits, new for every server; it lives in this process only.
QString RandomPassword() {
    QString password;
    for (int i = 0; i < 2; ++i)
        password += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return password;
}

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    // Truncate replaces an older file completely, and a failed write throws just as a failed open
    // does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw Failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// The installed firebird.conf without the lines this server sets itself.
QString InstalledConfiguration() {
    QFile file(Installed(QStringLiteral("firebird.conf")));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    // These three keys are dropped because WriteConfiguration appends its own values for them.
    static const QRegularExpression own(
        QStringLiteral("^\\s*(RemoteBindAddress|RemoteServicePort|SecurityDatabase)\\s*="));
    QStringList kept;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!own.match(line).hasMatch())
            kept << line;
    return kept.join(u'\n');
}

int FreeLoopbackPort() {
    QTcpServer probe;
    // Port 0 lets the system choose a free port; the probe is closed so the server can bind it,
    // which leaves the race handled by the retry loop.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw Failure(QStringLiteral("no free loopback port: ") + probe.errorString());
    const int port = probe.serverPort();
    probe.close();
    return port;
}

bool Accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    // A connection accepted within 200 ms counts as the server being ready.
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

// The password is set before PrepareRoot, which writes it into the security database.
TFirebirdServer::TFirebirdServer() : fPassword(RandomPassword()) {
    if (!fDir.isValid())
        throw Failure(QStringLiteral("no temporary folder for the server"));
    if (Binary().isEmpty())
        throw Failure(MissingReason());
    PrepareRoot();
    // Another program may take the chosen port between the probe and the server's start.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        fPort = FreeLoopbackPort();
        // StartOn returns false when the server exits or does not accept in time, and the next
        // attempt takes a new port.
        if (StartOn(fPort))
            return;
    }
    // The channels are merged, so this reads what the last attempt printed.
    throw Failure(QStringLiteral("the Firebird server did not start: ") +
                  QString::fromLocal8Bit(fProcess.readAll()));
}

TFirebirdServer::~TFirebirdServer() {
    if (fProcess.state() == QProcess::NotRunning)
        return;
    fProcess.terminate();
    // The server gets 10 seconds to stop after terminate before it is killed.
    if (!fProcess.waitForFinished(10000)) {
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }
}

QString TFirebirdServer::Host() const {
    // For example, port 3055 gives "localhost/3055".
    return QStringLiteral("localhost/%1").arg(fPort);
}

QString TFirebirdServer::FilePath(const QString& fileName) const {
    return fDir.filePath(fileName);
}

QString TFirebirdServer::DatabaseName(const QString& fileName) const {
    // For example, "localhost/3055:" followed by the file's path in the temporary folder.
    return Host() + u':' + FilePath(fileName);
}

void TFirebirdServer::CreateSchema(const TSchemaFeatures& features, const QString& fileName) {
    // The old file is removed first, so Create makes a new one in its place.
    QFile::remove(FilePath(fileName));
    TFbDatabase database;
    database.Create(DatabaseName(fileName), fUser, fPassword);
    BuildSchema(database, features);
}

void TFirebirdServer::CreateDemo(const TDemoOptions& demo, const TSchemaFeatures& features,
                                 const QString& fileName) {
    CreateSchema(features, fileName);
    // Seeding uses a new attachment made through Connect.
    TFbDatabase database;
    Connect(database, fileName);
    SeedDemoData(database, features, demo);
}

void TFirebirdServer::Connect(TFbDatabase& database, const QString& fileName) const {
    database.Connect(DatabaseName(fileName), fUser, fPassword);
}

QString TFirebirdServer::RootPath(const QString& name) const {
    return fDir.filePath(QStringLiteral("root/") + name);
}

// The server's own root: the installed libraries, plugins and messages linked in, its own
// configuration (loopback only, its port) and a security database of its own whose only user is
// SYSDBA with this server's password. The character-set module is copied, not linked: the engine
// does not find the character sets of a module whose path resolves outside its root.
void TFirebirdServer::PrepareRoot() {
    QDir dir(fDir.path());
    // Creating root/intl also creates root, which the links and copies below need.
    for (const char* folder : {"root/intl", "lock", "tmp"})
        dir.mkpath(QString::fromLatin1(folder));
    // These are symbolic links into the installed engine; a failed link is not checked here.
    for (const char* name : {"lib", "plugins", "UDF", "firebird.msg", "plugins.conf"})
        QFile::link(Installed(QString::fromLatin1(name)), RootPath(QString::fromLatin1(name)));
    for (const char* name : {"intl/libfbintl.so", "intl/fbintl.conf"})
        if (!QFile::copy(Installed(QString::fromLatin1(name)), RootPath(QString::fromLatin1(name))))
            throw Failure(QStringLiteral("cannot copy %1").arg(Installed(QString::fromLatin1(name))));
    // isql below needs a configuration that names the security database; no port is chosen yet, so
    // none is written.
    WriteConfiguration(0);
    // The alias security.db points at this server's security file, with remote access off.
    WriteText(RootPath(QStringLiteral("databases.conf")),
              QStringLiteral("security.db = %1\n{\n\tRemoteAccess = false\n}\n").arg(SecurityDatabase()));

    QProcess isql;
    isql.setProcessEnvironment(Environment());
    isql.setWorkingDirectory(fDir.path());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // isql reads its statements from standard input; closing the write channel ends that input so
    // isql can exit.
    isql.start(QString::fromLatin1(kIsql), {QStringLiteral("-q"), QStringLiteral("-user"), fUser});
    isql.write(QStringLiteral("create database '%1';\ncreate user %2 password '%3';\ncommit;\n")
                   .arg(SecurityDatabase(), fUser, fPassword)
                   .toUtf8());
    isql.closeWriteChannel();
    // A timeout, a crash or a nonzero exit all throw, with isql's merged output in the message.
    if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        throw Failure(QStringLiteral("cannot create the server's security database: ") +
                      QString::fromLocal8Bit(isql.readAll()) + isql.errorString());
}

// The installed configuration with this server's security database, loopback only, and its port
// (none before the port is chosen).
void TFirebirdServer::WriteConfiguration(int port) const {
    QString own = QStringLiteral("\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %1\n").arg(SecurityDatabase());
    if (port > 0)
        own += QStringLiteral("RemoteServicePort = %1\n").arg(port);
    WriteText(RootPath(QStringLiteral("firebird.conf")), InstalledConfiguration() + own);
}

QString TFirebirdServer::SecurityDatabase() const {
    return RootPath(QStringLiteral("security.fdb"));
}

QProcessEnvironment TFirebirdServer::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // FIREBIRD, FIREBIRD_LOCK and FIREBIRD_TMP send the engine to this server's folders; removing
    // ISC_USER and ISC_PASSWORD keeps the caller's credentials away from the children.
    environment.insert(QStringLiteral("FIREBIRD"), fDir.filePath(QStringLiteral("root")));
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), fDir.filePath(QStringLiteral("lock")));
    environment.insert(QStringLiteral("FIREBIRD_TMP"), fDir.filePath(QStringLiteral("tmp")));
    environment.remove(QStringLiteral("ISC_USER"));
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    return environment;
}

bool TFirebirdServer::StartOn(int port) {
    fProcess.setProcessEnvironment(Environment());
    fProcess.setWorkingDirectory(fDir.path());
    fProcess.setProcessChannelMode(QProcess::MergedChannels);
    // The server goes with the test program, even when that is killed.
    fProcess.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The configuration is rewritten with this attempt's port before each start.
    WriteConfiguration(port);
    fProcess.start(Binary(), {});
    // Failing to launch at all throws at once, because another port would not help.
    if (!fProcess.waitForStarted(10000))
        throw Failure(QStringLiteral("cannot run %1: %2").arg(Binary(), fProcess.errorString()));
    // The loop polls every 50 ms for up to 20 seconds.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (fProcess.state() == QProcess::NotRunning)
            return false; // it could not bind the port
        if (Accepts(port))
            return true;
        QThread::msleep(50);
    }
    // On timeout the server is killed, so the next attempt starts without it.
    fProcess.kill();
    fProcess.waitForFinished(5000);
    return false;
}

namespace {

std::unique_ptr<TFirebirdServer>& SharedSlot() {
    // A function-local static, so it is empty until SharedFirebirdServer fills it.
    static std::unique_ptr<TFirebirdServer> server;
    return server;
}

// Stops the shared server when the program's tests are over, before static objects go.
class TSharedServerTeardown : public testing::Environment {
public:
    void TearDown() override { SharedSlot().reset(); }
};

// Registered during static initialization; the test framework takes ownership of the environment
// object.
[[maybe_unused]] testing::Environment* const kTeardown =
    testing::AddGlobalTestEnvironment(new TSharedServerTeardown);

} // namespace

TFirebirdServer* SharedFirebirdServer() {
    // The binary is checked first, so a missing server gives null instead of an exception.
    if (TFirebirdServer::Binary().isEmpty())
        return nullptr;
    std::unique_ptr<TFirebirdServer>& server = SharedSlot();
    // Later calls reuse the server; if the constructor throws, the slot stays empty and the next
    // call tries again.
    if (!server)
        server = std::make_unique<TFirebirdServer>();
    return server.get();
}
