#pragma once

#include "ibnabonent.h"
#include "ibnconnection.h"
#include "ibnoperator.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TFbDatabase;
class TFbEventWatcher;

// Another workstation of the channel on an attachment of its own: its endpoint, the channel
// connection and an event pump that brings its event to the GUI thread. It pings other
// workstations and records the replies. Used by the channel tests, their peer program and the
// channel benchmark.
class TPeerStation : public QObject {
    Q_OBJECT

public:
    TPeerStation(TFbDatabase& database, const TIBNOperator& op, std::string address);
    ~TPeerStation() override;

    // Registers the address and starts listening; false when the server gave no call number.
    bool Register();
    TIBNConnection& Connection() { return fConnection; }
    TIBNInterface& Interface() { return *fConnection.ZAZInterface(); }
    const std::string& Address() const { return fHost.Address(); }

    // The first alert came back: events posted from now on are noticed.
    bool Listening() const { return fListening; }
    // Posts a ping to an address; PostRequest's result.
    int Ping(std::string_view to);
    // Posts ready-made bytes (a frame or several) to an address; PostRequest's result.
    int Post(std::string_view to, std::span<const std::uint8_t> bytes) {
        return fConnection.PostRequest(to, bytes);
    }
    // The replies to this station's pings, as they came back.
    const std::vector<std::vector<std::uint8_t>>& PingReplies() const { return fPingReplies; }

private:
    void Listen(const QStringList& names);
    void Deliver();

    TFbDatabase& fDatabase;
    TIBNAbonent fHost;
    TIBNConnection fConnection;
    std::unique_ptr<TFbEventWatcher> fWatcher;
    std::atomic<std::uint32_t> fPending{0};
    std::vector<std::vector<std::uint8_t>> fPingReplies;
    bool fListening = false;
};
