#include "fbshutdown.h"

#include "fbapi.h"

#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::atomic<bool> gStopRequested{false};

// The open attachments; a detach waits while a stop cancels their work.
std::mutex gAttachmentsMutex;
std::vector<Firebird::IAttachment*> gAttachments;

// What the program's own fb_shutdown calls pass as the reason: the engine's reasons are negative.
constexpr int kProgramStop = 1;

// Asked before the engine shuts down: a non-zero answer cancels a shutdown the client library
// starts on a signal; other shutdowns (ours, the one at exit) go ahead.
int DeclineSignalShutdown(const int reason, const int, void*) {
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void TFbShutdown::RequestStop() {
    gStopRequested = true;
    const std::lock_guard lock(gAttachmentsMutex);
    for (Firebird::IAttachment* attachment : gAttachments) {
        // Nothing running: nothing to cancel, and the next call meets a safe point anyway.
        FbApi::TStatus status;
        attachment->cancelOperation(&status, fb_cancel_raise);
    }
}

bool TFbShutdown::StopRequested() {
    return gStopRequested;
}

void TFbShutdown::Watch(Firebird::IAttachment* attachment) {
    const std::lock_guard lock(gAttachmentsMutex);
    gAttachments.push_back(attachment);
}

void TFbShutdown::Forget(Firebird::IAttachment* attachment) {
    const std::lock_guard lock(gAttachmentsMutex);
    std::erase(gAttachments, attachment);
}

void TFbShutdown::CheckPoint() {
    if (gStopRequested)
        throw EFbStopRequested();
}

void TFbShutdown::KeepEngineOnSignals() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, DeclineSignalShutdown, fb_shut_confirmation, nullptr);
    });
}

bool TFbShutdown::ShutdownEngine(std::chrono::milliseconds timeout) {
    return fb_shutdown(static_cast<unsigned>(timeout.count()), kProgramStop) == 0;
}
