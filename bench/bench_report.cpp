// Whole "zentrop-cli report" processes — attach, options, people, work groups, passes,
// calculation, table, sort and the HTML file — timed against isql-fb fetching the same pass rows
// (the floor), side by side in one run, with each process's peak memory. A plain timing program,
// run by hand:
//
//   bench_report [DATABASE] [--people N] [--days N] [--runs N] [--kind KIND|all]
//
// KIND is one of zentrop-cli report's kinds (default work-time; late and early with their default
// tolerance of 5 minutes); "all" runs every kind and prints one table. Each round runs the floor
// once and then every kind once; a kind's best round is compared with the best floor of its
// period. The target: every kind within 0.75 times the floor, under 300 MB.
//
// Without an existing DATABASE it creates one with zentrop-cli init-db (default
// var/bench_report.fdb beside the build folder's bin): the demo organisation of N people and N days
// of passes of the previous month. The report runs with --no-person-limit, so a demo of more than
// 1499 people measures the command line's batch run.
#include "benchdemo.h"
#include "benchmain.h"
#include "childrun.h"
#include "cliargs.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "isqltiming.h"
#include "passevents.h"
#include "reportkinds.h"
#include "reportpeople.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxBenchPeople = 100000;

// The pass query of every person of the period without the person filter: the rows isql-fb
// fetches for the floor.
QString FloorSql(const TReportDays& days) {
    TReportPeople people;
    people.AssignList(std::vector<qint32>{0});
    return WithDateLiterals(PassesQuerySql(people, true).remove(people.Condition(QStringLiteral("EV_OW_ID"))),
                            days.First, days.Last.addDays(1));
}

// A timesheet covers one month at most.
TReportDays KindDays(const TReportKind& kind, TReportDays days) {
    if (kind.Setup == svTimesheet)
        days.Last =
            std::min(days.Last, QDate(days.First.year(), days.First.month(), days.First.daysInMonth()));
    return days;
}

struct TKindRuns {
    const TReportKind* Kind = nullptr;
    TReportDays Days;
    std::vector<double> Seconds;
    qint64 PeakKb = 0;
    qint64 FileBytes = 0;
};

struct TFloorRuns {
    std::unique_ptr<TIsqlFloor> Isql;
    double Best = -1;
};

QString DateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// One "zentrop-cli report" process of the kind; a failed run ends the benchmark with its message.
void RunKind(const QString& database, const QTemporaryDir& folder, TKindRuns& runs) {
    const QString output = folder.filePath(QStringLiteral("%1.htm").arg(runs.Kind->Name));
    const QString errors = folder.filePath(QStringLiteral("%1.err").arg(runs.Kind->Name));
    const TChildRun run = RunChild(
        QStringLiteral(ZENTROP_CLI),
        {QStringLiteral("report"), runs.Kind->Name, QStringLiteral("--from"), DateText(runs.Days.First),
         QStringLiteral("--to"), DateText(runs.Days.Last), QStringLiteral("--database"), database,
         QStringLiteral("--user"), kBenchUser, QStringLiteral("--password"), kBenchPassword,
         QStringLiteral("--settings"), folder.filePath(QStringLiteral("Zentrop.ini")),
         QStringLiteral("--no-person-limit"), QStringLiteral("--out"), output},
        QString(), errors);
    if (run.ExitCode != 0) {
        QFile text(errors);
        text.open(QIODevice::ReadOnly);
        throw std::runtime_error(QStringLiteral("zentrop-cli report %1 ended with code %2: %3")
                                     .arg(runs.Kind->Name)
                                     .arg(run.ExitCode)
                                     .arg(QString::fromUtf8(text.readAll()).trimmed())
                                     .toStdString());
    }
    runs.Seconds.push_back(run.Seconds);
    runs.PeakKb = std::max(runs.PeakKb, run.PeakKb);
    runs.FileBytes = QFileInfo(output).size();
}

int Measure(const QString& path, const std::vector<const TReportKind*>& kinds, int runs) {
    QTextStream out(stdout);
    TReportDays days;
    {
        TFbDatabase database;
        database.Connect(path, kBenchUser, kBenchPassword);
        TFbTransaction transaction(database, {QStringLiteral("read")});
        transaction.StartTransaction();
        TFbStatement q(database, &transaction);
        days = PassDays(q);
    }

    std::vector<TKindRuns> kindRuns;
    std::map<QDate, TFloorRuns> floors; // by the period's last day
    for (const TReportKind* kind : kinds) {
        const TReportDays kindDays = KindDays(*kind, days);
        kindRuns.push_back({kind, kindDays, {}, 0, 0});
        TFloorRuns& floor = floors[kindDays.Last];
        if (!floor.Isql)
            floor.Isql =
                std::make_unique<TIsqlFloor>(path, kBenchUser, kBenchPassword, QString(), FloorSql(kindDays));
    }

    QTemporaryDir folder;
    // Settings of their own: none, the defaults.
    QFile(folder.filePath(QStringLiteral("Zentrop.ini"))).open(QIODevice::WriteOnly);
    out << "period " << days.First.toString(Qt::ISODate) << " .. " << days.Last.toString(Qt::ISODate) << ", "
        << runs << " rounds" << Qt::endl;
    // The embedded engine lets one process at a time open the file: one process runs at a time.
    for (int round = 0; round < runs; ++round) {
        for (auto& [last, floor] : floors) {
            const double seconds = floor.Isql->Run();
            floor.Best = floor.Best < 0 ? seconds : std::min(floor.Best, seconds);
        }
        for (TKindRuns& kind : kindRuns)
            RunKind(path, folder, kind);
    }

    for (const auto& [last, floor] : floors)
        out << "isql-fb to " << last.toString(Qt::ISODate) << ": " << floor.Isql->Rows()
            << " pass rows, best " << QString::number(floor.Best, 'f', 3) << " s" << Qt::endl;
    out << Qt::endl
        << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(QStringLiteral("kind"), -14)
               .arg(QStringLiteral("best s"), 8)
               .arg(QStringLiteral("floor s"), 8)
               .arg(QStringLiteral("x floor"), 8)
               .arg(QStringLiteral("peak MB"), 8)
               .arg(QStringLiteral("file KB"), 8)
        << Qt::endl;
    bool met = true;
    for (const TKindRuns& kind : kindRuns) {
        const double best = *std::min_element(kind.Seconds.begin(), kind.Seconds.end());
        const double floor = floors[kind.Days.Last].Best;
        const double ratio = best / floor;
        met = met && ratio <= 0.75 && kind.PeakKb <= 300 * 1024;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(kind.Kind->Name, -14)
                   .arg(best, 8, 'f', 3)
                   .arg(floor, 8, 'f', 3)
                   .arg(ratio, 8, 'f', 3)
                   .arg(kind.PeakKb / 1024, 8)
                   .arg(kind.FileBytes / 1024, 8)
            << Qt::endl;
    }
    out << "target: at most 0.75 x the floor and 300 MB: " << (met ? "met" : "NOT met") << Qt::endl;
    return 0;
}

std::vector<const TReportKind*> BenchKinds(const TCliArgs& cli) {
    if (cli.Value(QStringLiteral("kind")) != u"all")
        return {&BenchKind(cli)};
    std::vector<const TReportKind*> kinds;
    for (const TReportKind& kind : ReportKinds())
        kinds.push_back(&kind);
    return kinds;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return RunBench("bench_report [DATABASE] [--people N] [--days N] [--runs N] [--kind KIND|all]", [&] {
        const TCliArgs cli = ReportBenchArgs(app.arguments());
        const int runs = cli.IntValue(QStringLiteral("runs"), 3, 1, 100);
        const std::vector<const TReportKind*> kinds = BenchKinds(cli);
        return Measure(BenchDatabase(cli, QStringLiteral(ZENTROP_CLI), kMaxBenchPeople), kinds, runs);
    });
}
