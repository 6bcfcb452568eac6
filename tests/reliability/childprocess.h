#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

// A program run as a child process and stopped from outside, the way a user, a service manager or
// a crash stops it. A child still running when the object goes is killed, so a failed test leaves
// no process behind.
class TChild {
public:
    // The child starts with SIGINT and SIGTERM at their defaults and unblocked, as from a
    // terminal, whatever this process does with them; those in ignoredAtStart it starts ignoring,
    // as a script's background job does.
    TChild(const QString& program, const QStringList& args,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
           const QList<int>& ignoredAtStart = {});
    ~TChild();
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Running() const;
    void Signal(int signo);
    // Waits up to limit for the child to end. How long it took comes back in Waited().
    bool WaitForEnd(std::chrono::milliseconds limit);
    std::chrono::milliseconds Waited() const { return fWaited; }
    // The child ended through exit() or main's return, not killed by a signal.
    bool ExitedByItself() const;
    int ExitCode() const;
    // Waits up to limit for the child to write text on stdout.
    bool WaitForOutput(const QString& text, std::chrono::milliseconds limit);
    // What it has written so far.
    QString Out();
    QString Err();
    // Bytes the child has written so far through write calls of any kind (/proc/PID/io).
    qint64 WrittenBytes() const;

private:
    QProcess fProcess;
    QByteArray fOut;
    QByteArray fErr;
    std::chrono::milliseconds fWaited{0};
};
