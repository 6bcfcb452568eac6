#pragma once

#include "fbstatement.h"
#include "fbtransaction.h"
#include "ibninterface.h"
#include "ibntypes.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

class TFbDatabase;
class TSessionLock;

// The workstation's side of the request channel in the database: registers this workstation's
// address with ZAZ_REGISTRATION and listens for the event "?" + its call number, fetches waiting
// frames with ZAZ_ACCEPTREQUEST and posts frames with ZAZ_POSTREQUEST. The fetching and posting
// write the queue, so every statement runs on the connection's own read-write transaction on the
// session's attachment, committed at once, under the session lock when one is given.
//
//   TIBNConnection channel(database, &lock, [&](const QStringList& names) { pump.Register(names); });
//   channel.Initialize(&host, waitTime, 3, true);   // registers; events then reach DispatchEvents
class TIBNConnection {
public:
    // Registers database event names with the event pump that will call DispatchEvents.
    using TEventRegistrar = std::function<void(const QStringList& names)>;

    TIBNConnection(TFbDatabase& database, TSessionLock* lock, TEventRegistrar registerEvents);
    ~TIBNConnection();
    TIBNConnection(const TIBNConnection&) = delete;
    TIBNConnection& operator=(const TIBNConnection&) = delete;

    // Replaces the interface with a new one for the endpoint (not owned), keeps the wait time and
    // the mode, and with autoReg and an endpoint registers at once (SetConnected(true)).
    void Initialize(TIBNAbonent* hostAbonent, int waitTime, int mode, bool autoReg);

    bool Connected() const { return fConnected; }
    // True registers the endpoint's address when mode has bit 0 or 1; Connected then tells whether
    // the server gave a call number (a refusal leaves the channel silent). Database errors are
    // thrown. False only marks the channel off; no unregistration is sent.
    void SetConnected(bool connected);
    int ZAZMode() const { return fZAZMode; }
    void SetZAZMode(int mode) { fZAZMode = mode; }
    TIBNInterface* ZAZInterface() const { return fZAZInterface.get(); }
    TIBNAbonent* HostAbonent() const { return fHostAbonent; }
    int WaitTime() const { return fWaitTime; }
    // The call number; -1 until registered.
    int CallID() const { return fCallID; }
    // The registered event names (the one "?" + call number).
    const QStringList& EventNames() const { return fEventNames; }
    void SetOnZAZMessage(TIBNMessage onMessage) { fZAZMessage = std::move(onMessage); }

    // Bit i set: the i-th registered event fired. The channel's own event fetches a request;
    // any other goes to OnZAZMessage.
    void DispatchEvents(std::uint32_t bits);
    // Fetches the requests waiting for this workstation and dispatches their frames. When the
    // block cannot be read, the fetch is rolled back so that the requests stay queued.
    void AcceptRequest();
    // Posts one frame to an address: the server's RVALUE, or -1 when the frame could not be handed
    // over (no endpoint, no blob, no row).
    int PostRequest(std::string_view address, std::span<const std::uint8_t> data);

private:
    bool RegisterAddress(int code);
    // Runs work on the connection's transaction under the lock: committed when work returns true,
    // rolled back when it returns false or throws (the error goes on).
    void InTransaction(const std::function<bool()>& work);

    bool fConnected = false;
    int fZAZMode = 0;
    TIBNAbonent* fHostAbonent = nullptr;
    std::unique_ptr<TIBNInterface> fZAZInterface;
    int fWaitTime = 0;
    TIBNMessage fZAZMessage;
    int fCallID = -1;

    TSessionLock* fLock;
    TEventRegistrar fRegisterEvents;
    QStringList fEventNames;
    TFbTransaction fTransaction;
    TFbStatement fStatement;
};
