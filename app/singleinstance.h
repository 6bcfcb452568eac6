#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// Keeps a second copy of the program from starting: the first copy holds a lock file and listens
// on a local socket; a second copy finds the lock taken, asks the first one over the socket to
// bring its window forward, and gives up. A lock left by a crashed copy is taken over.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the program (and the user): copies with the same key exclude each other.
    explicit TSingleInstance(const QString& key, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this is the only copy (it now holds the lock); false when another copy runs,
    // which has then been asked to come forward.
    bool Acquire();

signals:
    // Another copy asked this one to bring its window forward.
    void ActivationRequested();

private:
    QString fKey;
    QLockFile fLock;
    std::unique_ptr<QLocalServer> fServer;
};
