// A ping round trip of the request channel: one station posts a ping, the other is woken by its
// event, fetches the ping and posts the echo, which wakes the first station to fetch it. 1000
// pings one after another; the median and the 99th percentile. Through a private Firebird server
// when one can be started (two processes' worth of attachments on one server), else through two
// attachments of the embedded engine in this process. A plain timing program.
#include "benchmain.h"
#include "fbdatabase.h"
#include "fbserver.h"
#include "peerstation.h"
#include "tempdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPings = 1000;

TIBNOperator Admin() {
    TIBNOperator op;
    op.Lgn = "ADMIN";
    op.Pwd = "admin";
    return op;
}

TDemoOptions SmallDemo() {
    TDemoOptions options;
    options.People = 2;
    options.Month = QDate(2026, 11, 1);
    options.Days = 1;
    options.Now = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    return options;
}

// Runs the event loop until done() holds; false after timeoutMs.
bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The pings and their times; 1 when the stations cannot talk.
int Measure() {
    std::unique_ptr<TFirebirdServer> server;
    TTempDatabase embedded;
    TFbDatabase first, second;
    QString how;
    try {
        if (!TFirebirdServer::Binary().isEmpty()) {
            server = std::make_unique<TFirebirdServer>();
            server->CreateDemo(SmallDemo());
            server->Connect(first);
            server->Connect(second);
            how = "through a private Firebird server on " + server->Host();
        }
    } catch (const std::exception& error) {
        std::printf("server not usable (%s); using the embedded engine\n", error.what());
        server.reset();
    }
    if (!server) {
        embedded.CreateDemo(SmallDemo());
        embedded.Attach(first);
        embedded.Attach(second);
        how = "two attachments of the embedded engine in one process";
    }

    TPeerStation workstation(first, Admin(), "60:0:BENCH");
    TPeerStation peer(second, Admin(), "10:0:PEER");
    if (!workstation.Register() || !peer.Register() ||
        !RunUntil([&] { return workstation.Listening() && peer.Listening(); }, 10000)) {
        std::fprintf(stderr, "the stations could not register\n");
        return 1;
    }

    std::vector<double> rounds;
    rounds.reserve(kPings);
    QElapsedTimer clock;
    for (int i = 0; i < kPings; ++i) {
        const std::size_t before = peer.PingReplies().size();
        clock.start();
        if (peer.Ping(workstation.Address()) < 1 ||
            !RunUntil([&] { return peer.PingReplies().size() > before; }, 10000)) {
            std::fprintf(stderr, "ping %d got no echo\n", i + 1);
            return 1;
        }
        rounds.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("ping round trip (post, event, accept, echo, event, accept), %d pings, %s:\n", kPings,
                qPrintable(how));
    std::printf("  median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms\n", rounds[rounds.size() / 2],
                rounds[rounds.size() * 99 / 100], rounds.back());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return RunBench("bench_channel", [&] {
        BenchArgs(app.arguments(), {}, {}); // it takes no arguments
        return Measure();
    });
}
