#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <thread>

#include <signal.h>

// SIGINT and SIGTERM as an orderly stop of the program.
//
// The handler only does what a handler may: it records the first signal and writes its number
// into a pipe. A watcher thread reads the pipe and runs the program's two actions, never inside
// the handler and never on one of the program's own threads:
//   stop      - at the first signal: ask the program to end (leave the event loop, stop the
//               database work at its next call). The program then leaves main() the ordinary way,
//               closing what it has open, and returns ExitCode(Received()).
//   emergency - when the program has not ended within the grace time after the first signal, or
//               at a second signal: the last things that must still happen (the database engine
//               shut down), given the grace time too; then the process ends at once with ExitCode
//               of the first signal.
//
// A signal the process was started with ignored stays ignored (a script's background job ignores
// SIGINT). Only the watcher thread takes the signals: threads made after the object inherit them
// blocked, so a signal never cuts short a wait inside a library (the database engine does not
// take that well).
//
// Libraries may put their own handlers in place later (the database engine does at its first
// attachment); Reinstall() puts the program's back on top. One object per process, made in main()
// before any database is attached.
class TShutdownSignals {
public:
    using TAction = std::function<void(int signo)>;

    static constexpr std::chrono::milliseconds kDefaultGrace{5000};

    TShutdownSignals(TAction stop, TAction emergency, std::chrono::milliseconds grace = kDefaultGrace);
    // Stops the watcher and restores the handlers that were there before.
    ~TShutdownSignals();
    TShutdownSignals(const TShutdownSignals&) = delete;
    TShutdownSignals& operator=(const TShutdownSignals&) = delete;

    // Puts the handlers back when a TShutdownSignals exists; does nothing otherwise. Any thread.
    static void Reinstall();
    // The first SIGINT or SIGTERM caught, 0 when none. Any thread.
    static int Received();
    // The exit code of a process ended by a signal: 128 + signo (130 for SIGINT, 143 for SIGTERM).
    static constexpr int ExitCode(int signo) { return 128 + signo; }
    // "SIGINT", "SIGTERM".
    static QString SignalName(int signo);

private:
    void Watch();
    [[noreturn]] void EndAtOnce(int signo);

    TAction fStop;
    TAction fEmergency;
    std::chrono::milliseconds fGrace;
    sigset_t fPreviousMask;
    std::thread fWatcher;
};
