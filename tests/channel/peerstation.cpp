/*
 * Runs a second channel endpoint on its own attachment: the abonent posts through the connection,
 * and the connection hands its event names to Listen. Listen's watcher callback runs on the client
 * library's thread, ORs the bits into fPending and queues Deliver onto this object's thread.
 * Deliver re-queues the wait, marks the station listening and dispatches the bits.
 */
#include "peerstation.h"

#include "fbevents.h"
#include "frame.h"

TPeerStation::TPeerStation(TFbDatabase& database, const TIBNOperator& op, std::string address)
    : fDatabase(database), fHost(address, address, cmFree, 60,
                                 [this](std::string_view to, std::span<const std::uint8_t> frame) {
                                     return fConnection.PostRequest(to, frame);
                                 },
                                 {}),
      fConnection(database, nullptr, [this](const QStringList& names) { Listen(names); }) {
    fHost.SetOperator(op);
}

TPeerStation::~TPeerStation() {
    if (fWatcher)
        fWatcher->Cancel();
}

bool TPeerStation::Register() {
    fConnection.Initialize(&fHost, 15, 3, true);
    Interface().SetOnPingReply(
        [this](const TFrame& frame) { fPingReplies.emplace_back(frame.Bytes.begin(), frame.Bytes.end()); });
    return fConnection.Connected();
}

int TPeerStation::Ping(std::string_view to) {
    const std::vector<std::uint8_t> ping = EncodeFrame(TFrameContent::Ping(Address(), to));
    return fConnection.PostRequest(to, ping);
}

void TPeerStation::Listen(const QStringList& names) {
    // The callback runs on the client library's thread: it only records and hands over.
    fWatcher = std::make_unique<TFbEventWatcher>(fDatabase, names, [this](std::uint32_t bits) {
        fPending |= bits;
        QMetaObject::invokeMethod(this, &TPeerStation::Deliver, Qt::QueuedConnection);
    });
    fWatcher->Queue();
}

void TPeerStation::Deliver() {
    if (!fWatcher)
        return;
    fListening = true;
    fWatcher->Queue(); // one alert per queued wait
    // exchange(0) takes every bit gathered so far in one step; bits set by callbacks after it stay
    // for the next queued Deliver.
    if (const std::uint32_t bits = fPending.exchange(0))
        fConnection.DispatchEvents(bits);
}
