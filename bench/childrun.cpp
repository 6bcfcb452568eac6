/*
 * Starts a program as a child process with fork and execvp, with its standard output and error
 * redirected to files. It then waits for the child with wait4, which yields wall time, peak
 * resident memory and exit status together in one TChildRun. Every string and descriptor is
 * prepared before the fork.
 */
#include "childrun.h"

#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// Opens the file for the child's stream (created or emptied), /dev/null without a name.
int OpenOutput(const QString& fileName) {
    const QByteArray path = fileName.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(fileName);
    // O_CLOEXEC keeps these descriptors out of other programs this process starts; dup2 in the
    // child makes copies without that flag, so the new stdout and stderr survive the exec. The
    // result is -1 on failure.
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

} // namespace

TChildRun RunChild(const QString& program, const QStringList& arguments, const QString& stdoutFile,
                   const QString& stderrFile) {
    // Everything the child needs is made before the fork: after it only exec-safe calls are made.
    std::vector<QByteArray> strings{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        strings.push_back(argument.toLocal8Bit());
    // These pointers point into the buffers of strings, which stay alive and unchanged until
    // execvp; the list ends with the null pointer that execvp needs.
    std::vector<char*> argv;
    for (QByteArray& text : strings)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const int out = OpenOutput(stdoutFile);
    const int err = OpenOutput(stderrFile);

    TChildRun run;
    QElapsedTimer timer;
    timer.start();
    // A failed open or fork leaves run at its defaults: 0 seconds, 0 kB and exit code -1.
    const pid_t child = out < 0 || err < 0 ? -1 : ::fork();
    // This runs in the child only: execvp searches PATH, and if it returns, _exit(127) ends the
    // child without running this process's exit handlers.
    if (child == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (child > 0) {
        int status = 0;
        rusage usage{};
        // wait4 is retried when a signal interrupts it; its rusage gives the child's ru_maxrss,
        // which Linux reports in kilobytes.
        pid_t waited;
        do
            waited = ::wait4(child, &status, 0, &usage);
        while (waited < 0 && errno == EINTR);
        run.Seconds = timer.nsecsElapsed() / 1e9;
        run.PeakKb = usage.ru_maxrss;
        run.ExitCode = waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (out >= 0)
        ::close(out);
    if (err >= 0)
        ::close(err);
    return run;
}
