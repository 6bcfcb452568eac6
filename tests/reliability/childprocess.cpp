/*
 * Runs a program under QProcess with SIGINT and SIGTERM set afresh in the child, then lets a test
 * signal it, wait for its end and see how long that took, follow its output and read its write
 * counter from /proc. Each Out() or Err() call drains QProcess into fOut or fErr, so both return
 * everything written so far. A child still running at destruction is killed with SIGKILL and
 * reaped.
 */
#include "childprocess.h"

#include <QFile>
#include <QRegularExpression>

#include <signal.h>

TChild::TChild(const QString& program, const QStringList& args, const QProcessEnvironment& environment,
               const QList<int>& ignoredAtStart) {
    fProcess.setProcessEnvironment(environment);
    // Runs in the child between fork and exec: async-signal-safe calls only.
    fProcess.setChildProcessModifier([ignoredAtStart] {
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        for (const int signo : {SIGINT, SIGTERM}) {
            ::signal(signo, ignoredAtStart.contains(signo) ? SIG_IGN : SIG_DFL);
            sigaddset(&stopSignals, signo);
        }
        ::sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
    });
    fProcess.start(program, args);
    fProcess.waitForStarted();
}

TChild::~TChild() {
    if (fProcess.state() != QProcess::NotRunning) {
        fProcess.kill();
        fProcess.waitForFinished();
    }
}

bool TChild::Running() const {
    return fProcess.state() == QProcess::Running;
}

void TChild::Signal(int signo) {
    // Skipped when the child is not running: processId is then 0, and kill with pid 0 would signal
    // this test's own process group.
    if (Running())
        ::kill(static_cast<pid_t>(fProcess.processId()), signo);
}

bool TChild::WaitForEnd(std::chrono::milliseconds limit) {
    const auto started = std::chrono::steady_clock::now();
    // waitForFinished returns false for a process that is not running, so a child that has already
    // ended is checked first.
    const bool ended =
        fProcess.state() == QProcess::NotRunning || fProcess.waitForFinished(static_cast<int>(limit.count()));
    fWaited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return ended;
}

bool TChild::ExitedByItself() const {
    return fProcess.state() == QProcess::NotRunning && fProcess.exitStatus() == QProcess::NormalExit;
}

int TChild::ExitCode() const {
    return fProcess.exitCode();
}

bool TChild::WaitForOutput(const QString& text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Out().contains(text)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The wait is recomputed each round, so the total stays within the limit: with 10 s and
        // data after 3 s, the next wait is about 7 s; on timeout the output is checked once more.
        if (left.count() <= 0 || !fProcess.waitForReadyRead(static_cast<int>(left.count())))
            return Out().contains(text);
    }
    return true;
}

QString TChild::Out() {
    fOut += fProcess.readAllStandardOutput();
    return QString::fromUtf8(fOut);
}

QString TChild::Err() {
    fErr += fProcess.readAllStandardError();
    return QString::fromUtf8(fErr);
}

qint64 TChild::WrittenBytes() const {
    QFile io(QStringLiteral("/proc/%1/io").arg(fProcess.processId()));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression written(QStringLiteral("^wchar: (\\d+)$"),
                                            QRegularExpression::MultilineOption);
    // MultilineOption lets ^ and $ match the wchar line inside the file.
    return written.match(QString::fromLatin1(io.readAll())).captured(1).toLongLong();
}
