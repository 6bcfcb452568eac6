#pragma once

#include "ibnabonent.h"
#include "ibnconnection.h"
#include "ibnoperator.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TdmMaster;

// The request channel of the program's session: plugs into the session's channel hooks, so that
// the login sets up this workstation's endpoint HostApp (type 60, instance 0) and registers the
// channel, fired events fetch requests, and the session's stop lets the channel go.
//
// A failure of the channel at login does not stop the program, which needs the channel for
// nothing of its own: it is kept and reported once the login is over (ReportStartError).
//
//   TdmMaster session;
//   TChannelSession channel(session);   // destroyed before the session
//   ... log in ...
//   channel.ReportStartError();
class TChannelSession {
public:
    explicit TChannelSession(TdmMaster& session);
    // Takes the hooks back from the session.
    ~TChannelSession();
    TChannelSession(const TChannelSession&) = delete;
    TChannelSession& operator=(const TChannelSession&) = delete;

    // This workstation's endpoint and the channel; null before the login and after the stop.
    TIBNAbonent* HostApp() const { return fHostApp.get(); }
    TIBNConnection* Connection() const { return fConnection.get(); }
    // Why the channel could not be set up at the last login, if it could not.
    const std::optional<QString>& StartError() const { return fStartError; }
    // Shows the start error, once, as an error message; nothing without one.
    void ReportStartError();

private:
    void Start(const TIBNOperator& op, const QString& address, int waitTime);
    void Dispatch(std::uint32_t bits);
    void Stop();

    TdmMaster& fSession;
    std::unique_ptr<TIBNConnection> fConnection;
    std::unique_ptr<TIBNAbonent> fHostApp;
    std::optional<QString> fStartError;
};
