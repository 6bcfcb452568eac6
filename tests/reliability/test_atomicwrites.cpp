// A settings file and an export written over and over by the program's own writers, the writer
// killed (SIGKILL) at moments drawn from a fixed seed: every time, the file on disk is the version
// that was there before the write or the one the write was making, whole, never a part of one.
#include "childprocess.h"
#include "versionedfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <random>
#include <thread>

using namespace std::chrono_literals;

TEST(AtomicWrites, KilledWriterLeavesTheOldFileOrTheNewOneWhole) {
    constexpr int kKills = 20;
    for (const TVersionedKind kind : {TVersionedKind::Settings, TVersionedKind::Export}) {
        SCOPED_TRACE(KindName(kind).toStdString());
        const QTemporaryDir dir;
        const QString file = dir.filePath(kind == TVersionedKind::Settings ? QStringLiteral("Zentrop.ini")
                                                                           : QStringLiteral("Отчет0.txt"));
        WriteVersion(kind, file, 0);
        int onDisk = 0;
        int inTheMiddle = 0;
        std::mt19937 random(2026);
        std::uniform_int_distribution<int> delayMs(0, 120);
        for (int kill = 1; kill <= kKills; ++kill) {
            SCOPED_TRACE(kill);
            // Versions of each run start at a number of their own, so no two runs write the same.
            TChild writer(QStringLiteral(REWRITER), {KindName(kind), file, QString::number(kill * 100000)});
            ASSERT_TRUE(writer.WaitForOutput(QStringLiteral("begin"), 10s)) << writer.Err().toStdString();
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            writer.Signal(SIGKILL);
            ASSERT_TRUE(writer.WaitForEnd(10s));
            ASSERT_FALSE(writer.ExitedByItself()) << writer.Err().toStdString();

            // What the writer had finished, and the write it was in the middle of, if any.
            int finished = onDisk;
            int begun = 0;
            bool inWrite = false;
            for (const QString& line : writer.Out().split(u'\n', Qt::SkipEmptyParts)) {
                const int version = line.section(u' ', 1).toInt();
                inWrite = line.startsWith(QStringLiteral("begin"));
                (inWrite ? begun : finished) = version;
            }
            const std::optional<int> found = WholeVersion(kind, file);
            ASSERT_TRUE(found.has_value()) << "the file holds no whole version";
            if (inWrite) {
                ++inTheMiddle;
                EXPECT_TRUE(*found == finished || *found == begun)
                    << "version " << *found << ", expected " << finished << " or " << begun;
            } else {
                EXPECT_EQ(*found, finished);
            }
            onDisk = *found;
        }
        // Kills between two writes prove nothing; enough of them must have cut a write short.
        EXPECT_GE(inTheMiddle, kKills / 4);
        RecordProperty(KindName(kind).toStdString() + "_kills_in_a_write", inTheMiddle);
    }
}
