#pragma once

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "ibnoperator.h"
#include "sessionlock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TFbEventWatcher;

// Where the request channel plugs into the session. Every hook is optional and runs on the GUI
// thread.
struct TChannelHooks {
    // The operator has just been registered by StartApp: set up this workstation's endpoint with
    // the operator, the workstation address and the wait time (ReqTime of ZAZ.ini), register the
    // address and its database events (RegisterEvents). An exception here is an unexpected start
    // failure: StartApp reports it and cancels the start.
    std::function<void(const TIBNOperator& op, const QString& address, int waitTime)> Start;
    // Bits of the database events that fired (bit i = the i-th registered name); never zero.
    std::function<void(std::uint32_t bits)> Dispatch;
    // StopApp is done with the operator: the channel lets its connection objects go.
    std::function<void()> Stop;
};

// The database session of the program: the one connection, its two transactions with their
// statements, the logged-in operator and the pump that brings database events to the GUI thread.
// One object, made on the GUI thread before the login and destroyed after the main window.
//
// Start-up: StartApp connects (through ConnectFromIni) and registers the operator with
// XSTART_APP. End: the destructor unregisters (StopApp), commits what is still open and closes.
//
// The session lock serialises the session's statements, the statement brackets, the event
// callback and the event registration. Brackets are entered and left on the same thread.
// Callbacks and hooks are called as long as they are set: whoever sets one that refers to a
// window clears it before the window goes.
//
//   TdmMaster session;                        // before the login window
//   bool configured = false, cancel = false;
//   if (session.StartApp(login, password, configured, cancel))
//       ...                                   // create the main window
//
//   TStatementBracket bracket(session, reportStatement, TStatementBracket::bkReport);
//   ...                                       // the report's queries, under the session lock
class TdmMaster : public QObject {
    Q_OBJECT

public:
    using TNotify = std::function<void()>;

    explicit TdmMaster(QObject* parent = nullptr);
    // StopApp, commit of every active transaction, close; failures are ignored.
    ~TdmMaster() override;

    TFbDatabase& IBD() { return fIBD; }
    // Read-write transaction without parameters, and its statement (start, stop, probes).
    TFbTransaction& IBTS() { return fIBTS; }
    TFbStatement& IBS() { return fIBS; }
    // Read-only transaction ("read"), and its statement (the request channel).
    TFbTransaction& IBTR() { return fIBTR; }
    TFbStatement& IBSR() { return fIBSR; }
    // The 250 ms timer that runs the event handler while events are registered.
    const QTimer& TmEvents() const { return fTmEvents; }

    // The database user name and password as ZAZ.ini stores them (scrambled).
    const QString& SysLgn() const { return fSysLgn; }
    const QString& SysPwd() const { return fSysPwd; }
    // ReqTime of ZAZ.ini: the request channel's wait time in seconds.
    int ReqTime() const { return fReqTime; }

    // The logged-in operator; empty until StartApp succeeds.
    const TIBNOperator& Operator() const { return fOperator; }
    // The address the operator is registered under; empty when nobody is registered.
    const QString& HostAddress() const { return fHostAddress; }

    // Called after the connection is made and before it is broken.
    void SetAConnectCallback(TNotify callback) { FAConnectCallback = std::move(callback); }
    void SetBDisconnectCallback(TNotify callback) { FBDisconnectCallback = std::move(callback); }
    void SetChannelHooks(TChannelHooks hooks) { fChannelHooks = std::move(hooks); }
    // The last step of ReloadAfterConflict: the main window rebuilds its work-group branch.
    void SetReloadCallback(TNotify callback) { fReloadCallback = std::move(callback); }

    // Connects with the settings of ZAZ.ini unless connected already. Whether the connection
    // exists; a failure shows nothing.
    bool ConnectFromIni();
    // Cancels the event registration, tells FBDisconnectCallback and detaches.
    void Disconnect();

    // Connects when needed and registers the operator (login upper-cased, password lower-cased).
    // True when the operator is registered. Acfg tells whether the connection exists. The server's
    // refusal (a database error of XSTART_APP) is shown as a plain message; any other failure
    // shows the start-registration error and sets CancelStart: the program must end.
    bool StartApp(const QString& ALgn, const QString& APwd, bool& Acfg, bool& CancelStart);
    // Switches event processing off, cancels the event registration and unregisters the operator
    // with XSTOP_APP. True when that was done (and committed) or nobody was registered; never
    // throws. Once done, nobody is registered, so calling it again does nothing more.
    bool StopApp();

    // The connection answers the server's ping (under the session lock).
    bool TestConnected();
    // The database has a shadow (shadow number 1); false on any error or without a connection.
    bool TestShadow();

    // Statement brackets, each pair under the session lock (see TStatementBracket). Begin enters
    // the lock, ends the statement's transaction when active (commit, or rollback for a report)
    // and starts it; its errors are swallowed and the lock stays held until the matching End.
    // End ends an active transaction the same way and leaves the lock; SessionEnd tells whether
    // the commit succeeded. An End on a thread that does not hold the lock does nothing (false).
    void SessionBegin(TFbStatement& statement);
    bool SessionEnd(TFbStatement& statement);
    void ReportBegin(TFbStatement& statement);
    void ReportEnd(TFbStatement& statement);
    // After an update conflict: rolls the statement's transaction back when active, starts it
    // again and lets the main window rebuild its work-group branch.
    void ReloadAfterConflict(TFbStatement& statement);

    TSessionLock& SessionLock() { return fLock; }

    // Database events of the connection (at most 32 names). Registering replaces an earlier
    // registration and starts TmEvents; fired events reach TChannelHooks::Dispatch on the GUI
    // thread while event processing is on (between a connect of StartApp and StopApp).
    void RegisterEvents(const QStringList& names);
    // Cancels the registration; never throws.
    void UnregisterEvents();
    bool EventsRegistered() const { return fWatcher != nullptr; }

private:
    enum TBracketEnd { beCommit, beRollback };
    void BracketBegin(TFbStatement& statement, TBracketEnd end);
    bool BracketEnd(TFbStatement& statement, TBracketEnd end);

    // XSTART_APP for the operator; true when a row came back. The server's refusal comes back as
    // the user's text in refusal; other failures are thrown.
    bool RegisterOperator(TIBNOperator& op, std::optional<QString>& refusal);
    bool UnregisterOperator();

    // The event pump: the alert callback on the client library's thread, and the handler that it
    // and TmEvents run on the GUI thread.
    void OnEventAlert(std::uint32_t bits, unsigned registration);
    void TmEventsTimer();
    void QueueEventWait();
    void WaitForEventAlerts();

    // Declared first: everything below may take it until it is destroyed.
    TSessionLock fLock;

    TFbDatabase fIBD;
    TFbTransaction fIBTS{fIBD};
    TFbStatement fIBS{fIBD, &fIBTS};
    TFbTransaction fIBTR{fIBD, {QStringLiteral("read")}};
    TFbStatement fIBSR{fIBD, &fIBTR};
    QTimer fTmEvents;

    TNotify FAConnectCallback;
    TNotify FBDisconnectCallback;
    TChannelHooks fChannelHooks;
    TNotify fReloadCallback;

    QString fSysLgn;
    QString fSysPwd;
    int fReqTime = 15;
    TIBNOperator fOperator;
    QString fHostAddress;

    // The event pump. Registration numbers tell an alert of the current registration from a late
    // one of a cancelled wait.
    std::unique_ptr<TFbEventWatcher> fWatcher;
    // Cancelled watchers stay until the end: a late alert may still be running in them.
    std::vector<std::unique_ptr<TFbEventWatcher>> fRetiredWatchers;
    std::atomic<bool> fEventsEnabled{false};
    std::atomic<unsigned> fRegistration{0};
    std::atomic<std::uint32_t> fPendingEvents{0};
    std::atomic<int> fAlertsRunning{0};
    QElapsedTimer fLastQueued;
};

// A statement bracket for the length of a scope: a session bracket (commit) or a report bracket
// (rollback). End() may close it earlier and gives SessionEnd's result.
class TStatementBracket {
public:
    enum TKind { bkSession, bkReport };

    TStatementBracket(TdmMaster& session, TFbStatement& statement, TKind kind = bkSession);
    ~TStatementBracket() { End(); }
    TStatementBracket(const TStatementBracket&) = delete;
    TStatementBracket& operator=(const TStatementBracket&) = delete;

    // Ends the bracket once; later calls return the first result.
    bool End();

private:
    TdmMaster& fSession;
    TFbStatement& fStatement;
    TKind fKind;
    bool fOpen = true;
    bool fResult = true;
};
