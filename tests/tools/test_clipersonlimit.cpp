// "zentrop-cli report --no-person-limit": the program's 1499-person limit stays the default of the
// command line, and the option lifts it for every report kind — the people reach the engine
// through the report-people table, so no query meets the engine's limit of 1500 listed values.
#include "clirun.h"
#include "tempdatabase.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

constexpr int kPeople = 1600;

const TTempDatabase& LargeDemo() {
    static TTempDatabase database;
    static const bool created = [] {
        TDemoOptions demo;
        demo.People = kPeople;
        demo.Month = QDate(2026, 10, 1);
        demo.Days = 2;
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
        database.CreateDemo(demo);
        return true;
    }();
    (void)created;
    return database;
}

} // namespace

TEST(CliPersonLimit, TheLimitHoldsByDefaultAndTheOptionLiftsItForEveryKind) {
    const QString limit = QStringLiteral("более чем 1499");
    for (const char* kind :
         {"work-time", "work-time-dev", "timesheet", "timesheet-dev", "late", "early", "absent"}) {
        const QStringList args{
            QStringLiteral("report"),     QString::fromLatin1(kind),    QStringLiteral("--from"),
            QStringLiteral("01.10.2026"), QStringLiteral("--to"),       QStringLiteral("02.10.2026"),
            QStringLiteral("--format"),   QStringLiteral("txt"),        QStringLiteral("--out"),
            QStringLiteral("-"),          QStringLiteral("--database"), LargeDemo().Path()};
        const TCliRun limited = RunCli(args);
        EXPECT_EQ(limited.Code, 1) << kind;
        EXPECT_TRUE(limited.Err.contains(limit)) << kind << ": " << limited.Err.toStdString();
        EXPECT_TRUE(limited.Out.isEmpty()) << kind;

        const TCliRun lifted = RunCli(args + QStringList{QStringLiteral("--no-person-limit")});
        EXPECT_EQ(lifted.Code, 0) << kind << ": " << lifted.Err.toStdString();
        EXPECT_FALSE(lifted.Err.contains(limit)) << kind;
        EXPECT_FALSE(lifted.Out.isEmpty()) << kind;
    }
    // The work-time report has a line per active person: more than the limit.
    const TCliRun all =
        RunCli({"report", "work-time", "--from", "01.10.2026", "--to", "01.10.2026", "--format", "txt",
                "--out", "-", "--no-person-limit", "--database", LargeDemo().Path()});
    ASSERT_EQ(all.Code, 0) << all.Err.toStdString();
    EXPECT_GT(all.Text().count(u'\n'), 1499);
}
