/*
 * Starts the program whose path ZENTROP_CLI names as a child process, waits up to five minutes,
 * and keeps its exit status, exit code, raw stdout and UTF-8 stderr; FirstLine gives the trimmed
 * first line of stderr.
 */
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of zentrop-cli as a child process, as a user runs it.
struct TCliRun {
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int Code = -1;
    QByteArray Out;
    QString Err;

    QString Text() const { return QString::fromUtf8(Out); }
    QString FirstLine() const { return Err.section(u'\n', 0, 0).trimmed(); }
};

inline TCliRun RunCli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(ZENTROP_CLI), args);
    process.waitForFinished(300000);
    return {process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}
