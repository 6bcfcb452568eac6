#include "singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

QString LockPath(const QString& key) {
    // The user's runtime folder when the session has one (asking Qt without it only warns).
    QString folder = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                         ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                         : QString();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + u'/' + key + QStringLiteral(".lock");
}

constexpr int kAskTimeoutMs = 1000;

} // namespace

TSingleInstance::TSingleInstance(const QString& key, QObject* parent)
    : QObject(parent), fKey(key), fLock(LockPath(key)) {
    fLock.setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::Acquire() {
    if (fLock.tryLock(0)) {
        fServer = std::make_unique<QLocalServer>();
        fServer->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(fKey); // a socket left behind by a crashed copy
        connect(fServer.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* peer = fServer->nextPendingConnection()) {
                connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                emit ActivationRequested();
            }
        });
        fServer->listen(fKey);
        return true;
    }
    // Another copy holds the lock: knock on its socket so that it comes forward.
    QLocalSocket socket;
    socket.connectToServer(fKey);
    if (socket.waitForConnected(kAskTimeoutMs)) {
        socket.write("activate");
        socket.waitForBytesWritten(kAskTimeoutMs);
        socket.disconnectFromServer();
    }
    return false;
}
