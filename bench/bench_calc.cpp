// The calculation of a whole report (1499 people × 31 days by default) against isql-fb fetching the
// report's pass rows, the floor the calculation is measured against (a report should take at most
// 1.5 times as long).
//
//   bench_calc [DATABASE] [--people N] [--days N] [--benchmark_...]
//
// Without an existing DATABASE it creates one (default var/bench_calc.fdb beside the build folder's
// bin) with the demo organisation of N people and N days of passes of the previous month.
#include "benchmain.h"
#include "demodata.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "isqltiming.h"
#include "passquery.h"
#include "reportcalculation.h"
#include "schemacreator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr const char* kUser = "SYSDBA";
constexpr const char* kPassword = "masterkey";

// What every run computes: the period of the passes and every person of the database.
struct TReportSetup {
    QString Path;
    QDate First;
    QDate End;
    TIntegerList People;
    QString JoinedSql; // the report's pass query, joining the people table
    QString FloorSql;  // the same without any person filter
};

void CreateDemo(const QString& path, int people, int days) {
    QTextStream(stdout) << "creating " << path << " (" << people << " people, " << days << " days)..."
                        << Qt::endl;
    QDir().mkpath(QFileInfo(path).absolutePath());
    CreateAccessDatabase(path, kUser, kPassword, {});
    TFbDatabase database;
    database.Connect(path, kUser, kPassword);
    const QDate today = QDate::currentDate();
    TDemoOptions demo;
    demo.People = people;
    demo.Month = QDate(today.year(), today.month(), 1).addMonths(-1);
    demo.Days = days;
    demo.Now = QDateTime::currentDateTime();
    SeedDemoData(database, {}, demo);
}

TReportSetup ReadSetup(const QString& path) {
    TReportSetup setup;
    setup.Path = path;
    TFbDatabase database;
    database.Connect(path, kUser, kPassword);
    TFbTransaction transaction(database, {QStringLiteral("read")});
    transaction.StartTransaction();
    TFbStatement q(database, &transaction);
    q.SetSQL(QStringLiteral("select min(EV_DATE), max(EV_DATE) from EVENTS"));
    q.ExecQuery();
    setup.First = q.Field(0).AsDate();
    setup.End = std::min(q.Field(1).AsDate().addDays(1), setup.First.addDays(kMaxReportDays));
    q.SetSQL(QStringLiteral("select OW_ID from OWNER order by OW_ID"));
    for (q.ExecQuery(); !q.Eof() && setup.People.Count() < kMaxReportPeople; q.Next())
        setup.People.Add(q.Field(0).AsInteger());

    TReportPeople people;
    people.Assign(q, std::span<const qint32>(setup.People.begin(), setup.People.end()));
    PreparePassesQuery(people, q, TReportPeriod(setup.First, setup.End), PassesQuerySql(people, true));
    setup.JoinedSql = q.SQL();
    setup.FloorSql = PassesQuerySql(people, true).remove(people.Join(QStringLiteral("Events.EV_OW_ID")));
    q.Close();
    transaction.Rollback();
    return setup;
}

// isql-fb running one query after filling the people table: seconds, best of three.
double IsqlSeconds(const TReportSetup& setup, const QString& sql, qint64& rows) {
    return BestIsqlSeconds(setup.Path, kUser, kPassword,
                           QStringLiteral("insert into W$REPORT_PEOPLE select OW_ID from OWNER;"),
                           WithDateLiterals(sql, setup.First, setup.End), rows);
}

// The pass rows of the report as the calculation reads them, people table filled first.
void BM_PassQuery(benchmark::State& state, const TReportSetup* setup, TFbDatabase* database) {
    qint64 rows = 0;
    for (auto _ : state) {
        TFbTransaction transaction(*database, {QStringLiteral("read")});
        transaction.StartTransaction();
        TFbStatement q(*database, &transaction);
        TReportPeople people;
        people.Assign(q, std::span<const qint32>(setup->People.begin(), setup->People.end()));
        TPassQuery passes(q);
        passes.Open(people, std::span<const qint32>(setup->People.begin(), setup->People.end()),
                    TReportPeriod(setup->First, setup->End), true);
        rows = 0;
        qint64 checksum = 0;
        for (const qint32 person : setup->People)
            for (const TPassRow& row : passes.RowsOf(person)) {
                checksum += row.Moment.Time + row.FromZone + row.ToZone + row.Person;
                ++rows;
            }
        benchmark::DoNotOptimize(checksum);
        passes.Close();
        transaction.Rollback();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The whole calculation: people, departments, work groups, one walk over the passes.
void BM_CreateReport(benchmark::State& state, const TReportSetup* setup, TFbDatabase* database,
                     double floor) {
    std::size_t people = 0;
    for (auto _ : state) {
        TFbTransaction transaction(*database, {QStringLiteral("read")});
        transaction.StartTransaction();
        TFbStatement statement(*database, &transaction);
        TReportCalculation report(statement, TCalcOptions());
        report.CreateReport(false, setup->First, setup->End, true, false, setup->People, QString(), {},
                            nullptr);
        people = report.PeopleInfo().size();
        transaction.Rollback();
    }
    state.counters["people"] = static_cast<double>(people);
    state.counters["isql_floor_s"] = floor;
}

// The isql-fb floor, then the benchmarks on the database at path.
int Measure(const QString& path) {
    // The embedded engine lets one process at a time open the file: isql-fb runs first.
    const TReportSetup setup = ReadSetup(path);
    qint64 floorRows = 0, joinedRows = 0;
    const double floor = IsqlSeconds(setup, setup.FloorSql, floorRows);
    const double joined = IsqlSeconds(setup, setup.JoinedSql, joinedRows);
    QTextStream(stdout) << "period " << setup.First.toString(Qt::ISODate) << " .. "
                        << setup.End.toString(Qt::ISODate) << ", " << setup.People.Count() << " people\n"
                        << "isql-fb, pass query without person filter: " << floorRows << " rows in " << floor
                        << " s\n"
                        << "isql-fb, pass query joining the people:    " << joinedRows << " rows in "
                        << joined << " s" << Qt::endl;

    TFbDatabase database;
    database.Connect(path, kUser, kPassword);
    benchmark::RegisterBenchmark("PassQuery", BM_PassQuery, &setup, &database)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CreateReport", BM_CreateReport, &setup, &database, floor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv); // takes the --benchmark_... flags out of the arguments
    QCoreApplication app(argc, argv);
    return RunBench("bench_calc [DATABASE] [--people N] [--days N] [--benchmark_...]", [&] {
        const TCliArgs cli =
            BenchArgs(app.arguments(), {}, {QStringLiteral("people"), QStringLiteral("days")}, 1);
        const QString path =
            QFileInfo(cli.Positionals().value(0, QCoreApplication::applicationDirPath() +
                                                     QStringLiteral("/../var/bench_calc.fdb")))
                .absoluteFilePath();
        const int people = cli.IntValue(QStringLiteral("people"), kMaxReportPeople, 1, kMaxReportPeople);
        const int days = cli.IntValue(QStringLiteral("days"), kMaxReportDays, 1, kMaxReportDays);
        if (!QFileInfo::exists(path))
            CreateDemo(path, people, days);
        return Measure(path);
    });
}
