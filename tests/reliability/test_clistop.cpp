// zentrop-cli stopped by SIGTERM or SIGINT in the middle of its work: it ends within moments with
// 128 + the signal's number, writes no half-made output and leaves the database sound, its
// unfinished write rolled back.
#include "childprocess.h"
#include "databasecheck.h"
#include "tempdatabase.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// A stopped command gets out at its next database call; the watcher's grace time (5 s) is for
// those that do not, so an orderly stop comes well before it.
constexpr auto kOrderlyStop = 3s;

struct TSignalCase {
    int Signal;
    const char* Name;
};
const TSignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};

// The most people one report takes, with a month of passes: the report runs for a couple of
// seconds.
const TTempDatabase& LargeDemoDatabase() {
    static TTempDatabase file = [] {
        TTempDatabase database;
        TDemoOptions demo;
        demo.People = 1499;
        demo.Month = QDate(2026, 10, 1);
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
        database.CreateDemo(demo);
        return database;
    }();
    return file;
}

void ExpectStoppedBy(TChild& cli, const TSignalCase& signal) {
    cli.Signal(signal.Signal);
    ASSERT_TRUE(cli.WaitForEnd(30s)) << "still running after the signal";
    EXPECT_LT(cli.Waited(), kOrderlyStop);
    EXPECT_TRUE(cli.ExitedByItself()) << "ended by the signal itself, not by the program";
    EXPECT_EQ(cli.ExitCode(), 128 + signal.Signal) << cli.Err().toStdString();
    EXPECT_TRUE(cli.Err().contains(QStringLiteral("Прервано сигналом %1").arg(signal.Name)))
        << cli.Err().toStdString();
}

} // namespace

TEST(CliStop, ReportStopsAtOnceAndWritesNoFile) {
    const char* kinds[] = {"work-time", "timesheet-dev"};
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        const TSignalCase& signal = kSignals[i];
        SCOPED_TRACE(std::string(signal.Name) + " during " + kinds[i]);
        const TDatabaseCopy copy(LargeDemoDatabase());
        const QString out = copy.File(QStringLiteral("report.htm"));
        TChild cli(QStringLiteral(ZENTROP_CLI),
                   {"report", kinds[i], "--database", copy.Path(), "--from", "01.10.2026", "--to",
                    "31.10.2026", "--now", "01.11.2026 00:00", "--out", out});
        std::this_thread::sleep_for(700ms);
        ASSERT_TRUE(cli.Running()) << "the report ended before the signal came: " << cli.Out().toStdString();
        ExpectStoppedBy(cli, signal);
        EXPECT_FALSE(QFileInfo::exists(out)) << "a report of the people computed so far was written";
        EXPECT_EQ(ValidationReport(copy.Path()), QString());
    }
}

TEST(CliStop, ScheduleWriteStoppedHalfwayLeavesNoneOfIt) {
    // Forty years of a work group's schedule: the rows are made first, then written for a second
    // or two; the signal comes once the write is well under way.
    const QString inPeriod = QStringLiteral("select count(*) from W$ZENTROPS where WT_WG_ID = 1 and "
                                            "WT_DAY >= '01.01.2027' and WT_DAY < '01.01.2067'");
    const QString allOfGroup = QStringLiteral("select count(*) from W$ZENTROPS where WT_WG_ID = 1");
    const int before = QueryNumber(SharedDemoDatabase().Path(), allOfGroup);
    ASSERT_EQ(QueryNumber(SharedDemoDatabase().Path(), inPeriod), 0);
    for (const TSignalCase& signal : kSignals) {
        SCOPED_TRACE(signal.Name);
        const TDatabaseCopy copy(SharedDemoDatabase());
        TChild cli(QStringLiteral(ZENTROP_CLI), {"schedule", "create", "--database", copy.Path(), "--group",
                                                 "1", "--from", "01.01.2027", "--to", "31.12.2066", "--yes"});
        // The engine writes pages to the file as the new rows fill them.
        constexpr qint64 kWriting = 512 * 1024;
        while (cli.Running() && cli.WrittenBytes() < kWriting)
            std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(cli.Running()) << "the schedule was written before the signal came: "
                                   << cli.Out().toStdString();
        ExpectStoppedBy(cli, signal);
        EXPECT_FALSE(cli.Out().contains(QStringLiteral("создано"))) << cli.Out().toStdString();
        EXPECT_EQ(ValidationReport(copy.Path()), QString());
        EXPECT_EQ(QueryNumber(copy.Path(), inPeriod), 0) << "part of the new schedule was kept";
        EXPECT_EQ(QueryNumber(copy.Path(), allOfGroup), before);
    }
}

TEST(CliStop, DatabaseCheckFindsADamagedFile) {
    // The check the tests above rely on must see damage when there is some.
    const TDatabaseCopy copy(SharedDemoDatabase());
    EXPECT_EQ(ValidationReport(copy.Path()), QString());
    QFile file(copy.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    constexpr qint64 kPage = 8192;
    for (qint64 page = 10; page < file.size() / kPage; page += 3) {
        file.seek(page * kPage + 64);
        file.write(QByteArray(1024, '\xAB'));
    }
    file.close();
    EXPECT_NE(ValidationReport(copy.Path()), QString());
}
