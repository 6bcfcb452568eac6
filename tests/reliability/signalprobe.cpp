// A program that stops on SIGINT and SIGTERM through TShutdownSignals, for watching its rules from
// outside:
//
//   signalprobe honour|ignore GRACE_MS [foreign|stuck]
//
// honour: the stop action ends main() ("stopped"); ignore: the program never gets round to it, as
// one stuck in long work would. The emergency action prints "emergency". A thread made after the
// object (as the engine's threads are) prints "open" when it could take the signals at all, and
// waits on a semaphore the whole time, printing "interrupted" if a signal cuts the wait short.
// With "foreign", another handler is put in place after the object, as a library
// does, and the program's are put back with Reinstall; the other handler prints "foreign". With
// "stuck", the emergency action never returns.
// Everything is written unbuffered, since the process may end through _Exit.
#include "shutdownsignals.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

namespace {

void Say(const char* text) {
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text, std::strlen(text));
}

extern "C" void ForeignHandler(int) {
    Say("foreign\n");
}

void InstallForeignHandler() {
    struct sigaction action {};
    action.sa_handler = ForeignHandler;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[]) {
    const QByteArray mode = argc >= 3 ? QByteArray(argv[1]) : QByteArray();
    bool numeric = false;
    const int grace = argc >= 3 ? QByteArray(argv[2]).toInt(&numeric) : 0;
    const QByteArray option = argc == 4 ? QByteArray(argv[3]) : QByteArray();
    const bool foreign = option == "foreign";
    const bool stuck = option == "stuck";
    if ((mode != "honour" && mode != "ignore") || !numeric || (argc == 4 && !foreign && !stuck) || argc > 4) {
        std::fputs("usage: signalprobe honour|ignore GRACE_MS [foreign|stuck]\n", stderr);
        return 2;
    }
    std::atomic<bool> stop{false};
    const TShutdownSignals shutdownSignals(
        [&stop, &mode](int) {
            if (mode == "honour")
                stop = true;
        },
        [stuck](int) {
            Say("emergency\n");
            while (stuck)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        std::chrono::milliseconds(grace));
    if (foreign) {
        InstallForeignHandler();
        TShutdownSignals::Reinstall();
    }

    sem_t semaphore;
    sem_init(&semaphore, 0, 0);
    std::thread waiter([&semaphore] {
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        if (!sigismember(&mask, SIGINT) || !sigismember(&mask, SIGTERM))
            Say("open\n");
        while (sem_wait(&semaphore) != 0)
            if (errno == EINTR)
                Say("interrupted\n");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the waiter has looked
    Say("ready\n");
    while (!stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sem_post(&semaphore);
    waiter.join();
    Say("stopped\n");
    return TShutdownSignals::ExitCode(TShutdownSignals::Received());
}
