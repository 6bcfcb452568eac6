#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TFbDatabase;

// Waits for database events (POST_EVENT) of one attachment. The callback runs on the client
// library's own thread with one bit per registered name (bit i = i-th name) for the names that
// fired since the last wait; it must only record the bits and hand them over to another thread.
// After each callback the owner queues the next wait with Queue(), as the client library delivers
// one alert per queued wait. The first wait returns at once with no bits set: it learns the
// server's current counts. At most 32 names.
class TFbEventWatcher {
public:
    using TCallback = std::function<void(std::uint32_t firedBits)>;

    TFbEventWatcher(TFbDatabase& database, const QStringList& names, TCallback callback);
    ~TFbEventWatcher(); // cancels an outstanding wait
    TFbEventWatcher(const TFbEventWatcher&) = delete;
    TFbEventWatcher& operator=(const TFbEventWatcher&) = delete;

    const QStringList& Names() const { return fNames; }
    // Queues the next wait; does nothing while one is outstanding.
    void Queue();
    bool Waiting() const;
    void Cancel();

private:
    class TAlert;
    // Gives up the watcher's reference to its alert, which goes with the last reference: the
    // client library may hold one beyond the watcher, until the attachment detaches.
    struct TAlertRelease {
        void operator()(TAlert* alert) const;
    };
    TFbDatabase& fDatabase;
    QStringList fNames;
    std::unique_ptr<TAlert, TAlertRelease> fAlert;
};
