// The people page on 1499 active people: opening it once the people table is loaded (the page
// built, shown and painted once; wanted under 100 ms) and putting all of them into a work group
// in one transaction (wanted under 1 s). A plain timing program, run by hand, offscreen:
//
//   QT_QPA_PLATFORM=offscreen bench_people_page [--runs N]
//
// It prints the best, the median and the first run of each in milliseconds and exits with 2 when
// a best misses its target.
#include "benchmain.h"
#include "demodata.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "globaloptions.h"
#include "messagebox.h"
#include "peoplegroups.h"
#include "peoplepage.h"
#include "peopletable.h"
#include "phisicaltable.h"
#include "schemacreator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

namespace {

constexpr int kPeople = 1499;
constexpr int kOpenLimitMs = 100;
constexpr int kAssignLimitMs = 1000;

// Any message the page would show is a failure of the run.
class TFailBox : public TMessageBoxHost {
public:
    int AppMessageBox(const QString& text, TMsgBoxFlags, bool*) override {
        QTextStream(stderr) << "unexpected message: " << text << '\n';
        std::exit(1);
    }
};

// The demo organisation topped up to exactly kPeople active people.
class TPeopleDatabase {
public:
    TPeopleDatabase() {
        const QString path = fDir.filePath(QStringLiteral("bench_people_page.fdb"));
        const TSchemaFeatures features;
        CreateAccessDatabase(path, "SYSDBA", "masterkey", features);
        fDatabase.Connect(path, "SYSDBA", "masterkey");
        TDemoOptions demo;
        demo.People = kPeople;
        demo.Month = QDate(2026, 10, 1);
        demo.Days = 1;
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(9, 0));
        SeedDemoData(fDatabase, features, demo);
        fTransaction.StartTransaction();
        const int active = Count("select count(*) from OWNER where OW_ARCHIVE=0 and "
                                 "((OW_TYPE<>2) or (OW_TYPE is NULL))");
        int id = Count("select max(OW_ID) from OWNER");
        Statement.SetSQL(QStringLiteral("insert into OWNER (OW_ID, OW_LASTNAME) values (?, ?)"));
        for (int i = active; i < kPeople; ++i) {
            Statement.Param(0).SetInteger(++id);
            Statement.Param(1).SetString(QStringLiteral("Новиков %1").arg(i));
            Statement.ExecQuery();
        }
        fTransaction.CommitRetaining();
    }

    TFbStatement Statement{fDatabase, &fTransaction};

private:
    int Count(const char* sql) {
        Statement.SetSQL(QString::fromUtf8(sql));
        Statement.ExecQuery();
        const int count = Statement.Field(0).AsInteger();
        Statement.Close();
        return count;
    }

    QTemporaryDir fDir;
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
};

struct TTimes {
    std::vector<qint64> Runs;
    qint64 Best() const { return *std::min_element(Runs.begin(), Runs.end()); }
    qint64 Median() const {
        std::vector<qint64> sorted = Runs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

TTimes Measure(int runs, const std::function<void()>& run) {
    TTimes times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.Runs.push_back(timer.elapsed());
    }
    return times;
}

bool Report(const char* what, const TTimes& times, int limitMs) {
    QTextStream(stdout) << what << ": best " << times.Best() << " ms, median " << times.Median()
                        << " ms, first " << times.Runs.front() << " ms (target < " << limitMs << " ms)\n";
    return times.Best() < limitMs;
}

// Both measurements; false when a best misses its target.
bool MeasureBoth(int runs) {
    TFailBox box;
    TMessageBoxHostScope scope(box);
    TPeopleDatabase database;
    TPhisicalTable* people = GetPeopleTable(&database.Statement);
    QTextStream(stdout) << "people in the table: " << people->RowCount() << '\n';
    // The table is loaded: the page takes it as it is.
    GlobalOptions().NoOwnerRefresh = true;

    const TTimes open = Measure(runs, [&] {
        TfrPeoplePage page(&database.Statement, {});
        page.resize(1000, 600);
        page.show();
        page.grab();
    });

    const std::vector<TWorkGroupChoice> groups = LoadWorkGroupChoices(database.Statement);
    TPeopleGroupAssignment assignment(*people);
    std::vector<int> rows(static_cast<std::size_t>(people->RowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    std::size_t next = 0;
    const TTimes assign = Measure(runs, [&] {
        // A different group each run, so every run really changes every row.
        assignment.Assign(database.Statement, rows, groups[next++ % groups.size()]);
    });

    const bool openFast = Report("opening the page", open, kOpenLimitMs);
    const bool assignFast = Report("putting everyone into a group", assign, kAssignLimitMs);
    return openFast && assignFast;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return RunBench("bench_people_page [--runs N]", [&] {
        const TCliArgs cli = BenchArgs(QApplication::arguments(), {}, {QStringLiteral("runs")});
        return MeasureBoth(cli.IntValue(QStringLiteral("runs"), 10, 1, 1000)) ? 0 : 2;
    });
}
