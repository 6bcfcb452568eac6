#include "fbevents.h"

#include "fbapi.h"
#include "fbdatabase.h"
#include "win1251.h"

#include <ibase.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

using namespace Firebird;

namespace {

// Event parameter block: a version byte, then per name its length, its bytes and a 32-bit count.
std::vector<unsigned char> BuildEventBlock(const QStringList& names) {
    std::vector<unsigned char> block{1}; // EPB_version1
    for (const QString& name : names) {
        const QByteArray bytes = Win1251::Encode(name);
        if (bytes.size() > 255)
            throw EFbError(0, QStringLiteral("Слишком длинное имя события: %1").arg(name));
        block.push_back(static_cast<unsigned char>(bytes.size()));
        block.insert(block.end(), bytes.begin(), bytes.end());
        block.insert(block.end(), 4, 0);
    }
    return block;
}

std::uint32_t CountAt(const std::vector<unsigned char>& block, std::size_t offset) {
    return block[offset] | (block[offset + 1] << 8) | (block[offset + 2] << 16) | (std::uint32_t(block[offset + 3]) << 24);
}

} // namespace

// The callback object handed to the client library, reference-counted as the library expects: the
// watcher holds one reference, the library its own, and the last release deletes it. A server
// attachment releases its reference only when it detaches, after the watcher may be gone.
class TFbEventWatcher::TAlert final : public IEventCallbackImpl<TAlert, CheckStatusWrapper> {
public:
    TAlert(const QStringList& names, TCallback callback)
        : fCallback(std::move(callback)), fCounts(BuildEventBlock(names)), fResult(fCounts) {}

    void addRef() override { ++fRefCount; }
    int release() override {
        const int left = --fRefCount;
        if (left == 0)
            delete this;
        return left;
    }

    void eventCallbackFunction(unsigned length, const unsigned char* events) override {
        std::uint32_t bits = 0;
        {
            std::lock_guard lock(fMutex);
            // An empty alert reports that a wait was let go (the remote client sends one when the
            // previous wait's handle is released); it carries no counts and ends no wait.
            if (!fWaiting || !events || length == 0)
                return;
            fWaiting = false;
            std::memcpy(fResult.data(), events, std::min<std::size_t>(length, fResult.size()));
            // Names whose count grew have fired; the new counts are what the next wait expects.
            // The first alert, which the server sends at once, only tells the current counts.
            std::size_t at = fInitialised ? 1 : fCounts.size();
            fInitialised = true;
            for (int i = 0; at < fCounts.size(); ++i) {
                at += 1 + fCounts[at];
                if (CountAt(fResult, at) > CountAt(fCounts, at))
                    bits |= 1u << i;
                at += 4;
            }
            fCounts = fResult;
        }
        if (fCallback)
            fCallback(bits);
    }

    // The lock is not held while queueing: the library may deliver at once, on another thread.
    void Queue(IAttachment* attachment) {
        IEvents* delivered;
        {
            std::lock_guard lock(fMutex);
            if (fWaiting)
                return;
            delivered = std::exchange(fHandle, nullptr);
        }
        // The delivered wait is let go before the next one counts as waiting, so that whatever
        // the release reports is not taken for the next wait's alert.
        if (delivered)
            delivered->release();
        {
            std::lock_guard lock(fMutex);
            fWaiting = true;
        }
        FbApi::TStatus status;
        IEvents* events = attachment->queEvents(&status, this, static_cast<unsigned>(fCounts.size()), fCounts.data());
        std::lock_guard lock(fMutex);
        if (status.Failed()) {
            fWaiting = false;
            status.Check();
        }
        fHandle = events;
    }

    bool Waiting() {
        std::lock_guard lock(fMutex);
        return fWaiting;
    }

    void Cancel() {
        IEvents* handle;
        bool waiting;
        {
            std::lock_guard lock(fMutex);
            waiting = std::exchange(fWaiting, false);
            handle = std::exchange(fHandle, nullptr);
        }
        if (!handle)
            return;
        if (!waiting) {
            handle->release();
            return;
        }
        FbApi::TStatus status;
        handle->cancel(&status);
        if (status.Failed())
            handle->release();
    }

private:
    TCallback fCallback;
    std::vector<unsigned char> fCounts; // counts seen so far
    std::vector<unsigned char> fResult; // counts delivered by the last alert
    std::mutex fMutex;
    bool fWaiting = false;
    bool fInitialised = false;
    IEvents* fHandle = nullptr; // the last queued wait, released when the next one is queued
    std::atomic<int> fRefCount{1};
};

TFbEventWatcher::TFbEventWatcher(TFbDatabase& database, const QStringList& names, TCallback callback)
    : fDatabase(database), fNames(names) {
    if (names.isEmpty() || names.size() > 32)
        throw EFbError(0, QStringLiteral("Можно ожидать от 1 до 32 событий"));
    fAlert.reset(new TAlert(names, std::move(callback)));
}

void TFbEventWatcher::TAlertRelease::operator()(TAlert* alert) const { alert->release(); }

TFbEventWatcher::~TFbEventWatcher() {
    try {
        Cancel();
    } catch (...) {
    }
}

void TFbEventWatcher::Queue() {
    if (!fDatabase.Connected())
        throw EFbError(0, QStringLiteral("Нет соединения с базой данных"));
    fAlert->Queue(fDatabase.Attachment());
}

bool TFbEventWatcher::Waiting() const { return fAlert->Waiting(); }

void TFbEventWatcher::Cancel() { fAlert->Cancel(); }
