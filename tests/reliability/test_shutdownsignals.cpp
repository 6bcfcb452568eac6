// The rules of the orderly stop, watched from outside on a small program: the first SIGINT or
// SIGTERM asks the program to end, and it returns 128 + the signal's number; a program that does
// not end within the grace time, or a second signal, gets the emergency action and ends at once,
// even when that action hangs; no thread made after the watcher can be interrupted by the
// signals; a handler some library puts in place later is pushed aside again by Reinstall; a
// signal ignored from the start stays ignored.
#include "childprocess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

using namespace std::chrono_literals;

TEST(ShutdownSignals, StopRules) {
    struct TCase {
        const char* Name;
        QStringList Args;
        std::vector<int> Signals;
        QList<int> IgnoredAtStart;
        int Code;
        const char* Said; // what the probe must have printed last
        std::chrono::milliseconds AtLeast;
        std::chrono::milliseconds AtMost;
    };
    const TCase cases[] = {
        {"SIGTERM, the program ends", {"honour", "60000"}, {SIGTERM}, {}, 143, "stopped", 0ms, 2s},
        {"SIGINT, the program ends", {"honour", "60000"}, {SIGINT}, {}, 130, "stopped", 0ms, 2s},
        {"the program does not end: emergency after the grace time",
         {"ignore", "400"},
         {SIGTERM},
         {},
         143,
         "emergency",
         400ms,
         3s},
        {"an emergency action that hangs does not keep the process",
         {"ignore", "300", "stuck"},
         {SIGTERM},
         {},
         143,
         "emergency",
         600ms,
         3s},
        {"a second signal: emergency at once, the first signal's code",
         {"ignore", "60000"},
         {SIGTERM, SIGINT},
         {},
         143,
         "emergency",
         0ms,
         2s},
        {"a library's handler put in place later is pushed aside",
         {"honour", "60000", "foreign"},
         {SIGTERM},
         {},
         143,
         "stopped",
         0ms,
         2s},
        {"SIGINT ignored at the start stays ignored",
         {"honour", "60000"},
         {SIGINT, SIGTERM},
         {SIGINT},
         143,
         "stopped",
         0ms,
         2s},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChild probe(QStringLiteral(SIGNAL_PROBE), c.Args, QProcessEnvironment::systemEnvironment(),
                     c.IgnoredAtStart);
        ASSERT_TRUE(probe.WaitForOutput(QStringLiteral("ready\n"), 10s)) << probe.Err().toStdString();
        for (const int signo : c.Signals) {
            probe.Signal(signo);
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(probe.WaitForEnd(10s));
        const auto waited = probe.Waited() + 100ms * static_cast<int>(c.Signals.size());
        EXPECT_GE(waited, c.AtLeast);
        EXPECT_LE(waited, c.AtMost);
        EXPECT_TRUE(probe.ExitedByItself());
        EXPECT_EQ(probe.ExitCode(), c.Code);
        EXPECT_EQ(probe.Out().toStdString(), QStringLiteral("ready\n%1\n").arg(c.Said).toStdString());
    }
}
