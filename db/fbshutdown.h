#pragma once

#include <chrono>

namespace Firebird {
class IAttachment;
}

// Thrown at the next safe point of the database layer once a stop was asked for
// (TFbShutdown::RequestStop). On purpose not a std::exception: code that turns one failure into
// an error line and carries on (a report does so person by person) must let it pass, so that it
// unwinds to main(), and the destructors on the way roll back and detach.
class EFbStopRequested {};

// The database side of an orderly stop of the process, and the embedded engine's own reaction to
// SIGINT and SIGTERM kept out of the way.
class TFbShutdown {
public:
    // From now on the safe points throw EFbStopRequested, and what the engine is doing for an
    // attachment (a long sort, a write) is cancelled: the call fails at once and unwinds as a stop.
    // Any thread.
    static void RequestStop();
    // Whether a stop was asked for.
    static bool StopRequested();
    // The attachments a stop cancels: each from its attach until just before its detach.
    static void Watch(Firebird::IAttachment* attachment);
    static void Forget(Firebird::IAttachment* attachment);
    // A safe point: throws EFbStopRequested once a stop was asked for. The layer calls it where a
    // piece of work begins (attach, start of a transaction, execution, fetch), never where one
    // ends (close, commit, rollback, detach): the way out, destructors included, stays open, and
    // a commit that has begun completes.
    static void CheckPoint();

    // The client library puts its own SIGINT and SIGTERM handlers in place at the first attachment
    // and, left alone, shuts the engine down at a signal while the program goes on with broken
    // connections. After this call it declines to: the program's own handling decides.
    static void KeepEngineOnSignals();
    // Shuts the engine down in this process: attachments still open are closed, their open
    // transactions do not survive, the database files are left consistent. True when it went
    // cleanly within timeout.
    static bool ShutdownEngine(std::chrono::milliseconds timeout);
};
