#pragma once

#include <QString>
#include <QStringList>

// A whole program run as a child process: its wall time and its own peak memory, which a timing
// program cannot read from inside itself for another process.
struct TChildRun {
    double Seconds = 0;
    qint64 PeakKb = 0; // the child's peak resident memory (ru_maxrss of wait4)
    int ExitCode = -1; // -1 when it could not be started or died of a signal
};

// Runs program with the arguments, its standard output into stdoutFile (nothing: /dev/null) and its
// standard error into stderrFile (likewise), and waits for it.
TChildRun RunChild(const QString& program, const QStringList& arguments, const QString& stdoutFile = {},
                   const QString& stderrFile = {});
