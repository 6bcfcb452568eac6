// Measures the metadata layer on a demo database of 1499 people: loading the structure and the
// catalogue (what the first GetOwnerRelation after login does) and building the shared people
// table from them.
//
//   bench_metadata [--benchmark_filter=...]
//
// The database is created in a temporary folder on start (the demo organisation with one day of
// passes; a minute or so) and removed at the end.
#include "demodata.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "metadatacache.h"
#include "peopletable.h"
#include "relation.h"
#include "schemacreator.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr const char* kUser = "SYSDBA";
constexpr const char* kPassword = "masterkey";

// The demo database with its attachment, a read-write transaction and a statement.
struct TBenchDatabase {
    TBenchDatabase() {
        const QString path = fDir.filePath(QStringLiteral("bench_metadata.fdb"));
        const TSchemaFeatures features;
        CreateAccessDatabase(path, kUser, kPassword, features);
        Database.Connect(path, kUser, kPassword);
        TDemoOptions demo;
        demo.People = 1499;
        demo.Month = QDate::currentDate().addMonths(-1);
        demo.Days = 1;
        demo.Now = QDateTime::currentDateTime();
        SeedDemoData(Database, features, demo);
        Transaction.StartTransaction();
    }

    QTemporaryDir fDir;
    TFbDatabase Database;
    TFbTransaction Transaction{Database};
    TFbStatement Statement{Database, &Transaction};
};

TBenchDatabase& Bench() {
    static TBenchDatabase bench;
    return bench;
}

void BM_LoadCatalogue(benchmark::State& state) {
    TBenchDatabase& bench = Bench();
    for (auto _ : state) {
        FreeMetadata();
        benchmark::DoNotOptimize(GetOwnerRelation(&bench.Statement));
    }
    state.counters["columns"] = GetOwnerRelation(&bench.Statement)->GetAllSleectedMarkCount();
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

// The catalogue stays loaded: this is the table alone.
void BM_PeopleTable(benchmark::State& state) {
    TBenchDatabase& bench = Bench();
    GetOwnerRelation(&bench.Statement);
    int rows = 0;
    for (auto _ : state) {
        FreePeopleTable();
        rows = GetPeopleTable(&bench.Statement)->RowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PeopleTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::fputs("creating the demo database...\n", stderr);
    Bench();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreePeopleTable();
    FreeMetadata();
    return 0;
}
