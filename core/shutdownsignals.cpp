#include "shutdownsignals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <future>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
// Written by the destructor: the watcher ends. No signal has the number 0.
constexpr unsigned char kStopWatching = 0;

static_assert(std::atomic<int>::is_always_lock_free, "the handler stores the signal without a lock");
static_assert(std::atomic<bool>::is_always_lock_free, "Reinstall reads the flag without a lock");

std::atomic<int> gReceived{0};
std::atomic<bool> gActive{false};
// The self-pipe: the handler writes the signal's number, the watcher reads it. Made once and kept
// open for the life of the process, so a late signal never writes into a closed descriptor.
int gPipe[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> gPrevious{};
// Signals the process was started with ignored stay ignored, as is the custom for programs that
// catch SIGINT: a script's background job ignores it so that Ctrl+C ends only the foreground.
std::array<bool, kSignals.size()> gIgnored{};

extern "C" void OnShutdownSignal(int signo) {
    const int savedErrno = errno;
    int none = 0;
    gReceived.compare_exchange_strong(none, signo);
    const unsigned char byte = static_cast<unsigned char>(signo);
    // A full pipe loses the byte, not the signal: the watcher has enough to read already.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = savedErrno;
}

void InstallHandlers() {
    struct sigaction ours {};
    ours.sa_handler = OnShutdownSignal;
    sigemptyset(&ours.sa_mask);
    // Calls the signal interrupts carry on: the program notices the stop through the watcher.
    ours.sa_flags = SA_RESTART;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], gIgnored[i] ? &ignore : &ours, nullptr);
}

// The signals as a set, for the thread masks.
sigset_t SignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signo : kSignals)
        sigaddset(&set, signo);
    return set;
}

void OpenPipe() {
    if (gPipe[0] >= 0) {
        // Bytes left from an earlier object are no news for this one.
        unsigned char byte = 0;
        while (::read(gPipe[0], &byte, 1) == 1) {
        }
        return;
    }
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        std::abort(); // no descriptors at the very start of the program: nothing sensible is left
}

} // namespace

TShutdownSignals::TShutdownSignals(TAction stop, TAction emergency, std::chrono::milliseconds grace)
    : fStop(std::move(stop)), fEmergency(std::move(emergency)), fGrace(grace) {
    OpenPipe();
    gReceived = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &gPrevious[i]);
        gIgnored[i] = !(gPrevious[i].sa_flags & SA_SIGINFO) && gPrevious[i].sa_handler == SIG_IGN;
    }
    InstallHandlers();
    gActive = true;
    // Only the watcher takes the signals: every thread made after this one (the engine's among
    // them) inherits the blocked mask, so no signal ever interrupts a wait inside the engine.
    const sigset_t blocked = SignalSet();
    pthread_sigmask(SIG_BLOCK, &blocked, &fPreviousMask);
    fWatcher = std::thread([this] {
        const sigset_t own = SignalSet();
        pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
        Watch();
    });
}

TShutdownSignals::~TShutdownSignals() {
    gActive = false;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    // The pipe is drained all the time, so a full one empties soon.
    while (::write(gPipe[1], &kStopWatching, 1) != 1 && (errno == EAGAIN || errno == EINTR))
        ::usleep(1000);
    fWatcher.join();
    pthread_sigmask(SIG_SETMASK, &fPreviousMask, nullptr);
}

void TShutdownSignals::Reinstall() {
    if (gActive)
        InstallHandlers();
}

int TShutdownSignals::Received() {
    return gReceived;
}

QString TShutdownSignals::SignalName(int signo) {
    switch (signo) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    default:
        return QString::number(signo);
    }
}

void TShutdownSignals::Watch() {
    using TClock = std::chrono::steady_clock;
    int first = 0;
    TClock::time_point deadline;
    for (;;) {
        int timeout = -1;
        if (first != 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
            if (left.count() <= 0)
                EndAtOnce(first); // the program did not manage to end in time
            timeout = static_cast<int>(left.count());
        }
        pollfd watched{gPipe[0], POLLIN, 0};
        if (::poll(&watched, 1, timeout) <= 0)
            continue; // a timeout is seen at the top; EINTR is retried
        unsigned char byte = 0;
        if (::read(gPipe[0], &byte, 1) != 1)
            continue;
        if (byte == kStopWatching)
            return;
        if (first != 0)
            EndAtOnce(first); // a second signal: the user means it
        first = byte;
        deadline = TClock::now() + fGrace;
        try {
            if (fStop)
                fStop(first);
        } catch (...) {
            EndAtOnce(first);
        }
    }
}

void TShutdownSignals::EndAtOnce(int signo) {
    if (fEmergency) {
        // The action gets a grace time of its own: one that hangs (an engine waiting for a lock
        // the stuck program holds) must not keep the process alive.
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        std::thread([action = fEmergency, signo, done] {
            try {
                action(signo);
            } catch (...) {
                // Ending is all that is left.
            }
            done->set_value();
        }).detach();
        finished.wait_for(fGrace);
    }
    std::_Exit(ExitCode(signo));
}
