// The whole "zentrop-cli report work-time" run of a month for 1499 people by default — options,
// people, work groups, passes, calculation, table, sort and the HTML file — timed against isql-fb
// fetching the same pass rows (the floor: the run should take at most 1.5 times as long), with the
// process's peak memory (VmHWM, under 300 MB wanted). A plain timing program, run by hand:
//
//   bench_report [DATABASE] [--people N] [--days N] [--runs N] [--kind KIND]
//
// KIND is one of zentrop-cli report's kinds (default work-time; late and early with a tolerance of
// 5 minutes). The other kinds should stay within 2 times the floor.
//
// Without an existing DATABASE it creates one with zentrop-cli init-db (default
// var/bench_report.fdb beside the build folder's bin): the demo organisation of N people and N days
// of passes of the previous month.
#include "benchdemo.h"
#include "benchmain.h"
#include "chinifile.h"
#include "cliargs.h"
#include "clipeople.h"
#include "clireport.h"
#include "exportflow.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "isqltiming.h"
#include "metadatacache.h"
#include "passevents.h"
#include "reportkinds.h"
#include "reportpeople.h"
#include "reportsetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// The pass query of every person of the period without the person filter: the rows isql-fb
// fetches for the floor.
QString FloorSql(TFbStatement& q, const TReportDays& days) {
    std::vector<qint32> ids;
    q.SetSQL(QStringLiteral("select OW_ID from OWNER order by OW_ID"));
    for (q.ExecQuery(); !q.Eof() && static_cast<int>(ids.size()) < kMaxReportPeople; q.Next())
        ids.push_back(q.Field(0).AsInteger());
    q.Close();
    TReportPeople people;
    people.Assign(q, ids);
    OpenPassesQuery(people, q, TReportPeriod(days.First, days.Last.addDays(1)), true);
    QString sql = QString(q.SQL()).remove(people.Join(QStringLiteral("Events.EV_OW_ID")));
    q.Close();
    return WithDateLiterals(sql, days.First, days.Last.addDays(1));
}

// One run as the command line makes it: attach, the report bracket, options and every unit's
// people, the report, the HTML file.
int WholeReport(const QString& path, const TReportKind& kind, const TReportDays& days,
                const QString& fileName) {
    TFbDatabase database;
    database.Connect(path, kBenchUser, kBenchPassword);
    TFbTransaction transaction(database, {QStringLiteral("read")});
    transaction.StartTransaction();
    TFbStatement statement(database, &transaction);
    TReportRequest request;
    SetReportDays(request.Params, days);
    if (kind.Tolerance())
        request.Params.LastTime = 5;
    const TChINIFile settings(fileName + QStringLiteral(".ini")); // none: the defaults
    const TReportOutput output = MakeCliReport(statement, kind, request, {}, settings);
    ExportReport(ReportExportRequest(output, fileName, eftHTML));
    statement.Close();
    transaction.Rollback();
    // Each run of the command line loads the catalogue afresh.
    FreeMetadata();
    return output.Table().RowCount();
}

// The floor, then the runs of the report, and what they took.
int Measure(const QString& path, const TReportKind& kind, int runs) {
    const QString kindName = kind.Name;
    QTextStream out(stdout);

    TReportDays days;
    QString floorSql;
    {
        TFbDatabase database;
        database.Connect(path, kBenchUser, kBenchPassword);
        TFbTransaction transaction(database, {QStringLiteral("read")});
        transaction.StartTransaction();
        TFbStatement q(database, &transaction);
        days = PassDays(q);
        // A timesheet covers one month at most.
        if (kindName.startsWith(u"timesheet"))
            days.Last =
                std::min(days.Last, QDate(days.First.year(), days.First.month(), days.First.daysInMonth()));
        floorSql = FloorSql(q, days);
    }
    // The embedded engine lets one process at a time open the file: isql-fb runs while this one
    // holds no attachment.
    qint64 passRows = 0;
    const double floor = BestIsqlSeconds(path, kBenchUser, kBenchPassword, QString(), floorSql, passRows);
    out << "period " << days.First.toString(Qt::ISODate) << " .. " << days.Last.toString(Qt::ISODate)
        << Qt::endl
        << "isql-fb, the report's pass rows: " << passRows << " rows in " << floor << " s (best of 3)"
        << Qt::endl;

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("Отчет0.htm"));
    std::vector<double> seconds;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        rows = WholeReport(path, kind, days, fileName);
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    const double best = *std::min_element(seconds.begin(), seconds.end());
    const qint64 peak = PeakMemoryKb();
    out << "report " << kindName << ", " << rows << " rows, HTML " << QFileInfo(fileName).size() / 1024
        << " KB:";
    for (const double s : seconds)
        out << ' ' << s;
    out << " s" << Qt::endl
        << "best " << best << " s = " << best / floor << " x the floor (target "
        << (kindName == u"work-time" ? "1.5" : "2") << ")" << Qt::endl
        << "peak memory (VmHWM) " << peak / 1024 << " MB (target 300)" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return RunBench("bench_report [DATABASE] [--people N] [--days N] [--runs N] [--kind KIND]", [&] {
        const TCliArgs cli = ReportBenchArgs(app.arguments());
        const int runs = cli.IntValue(QStringLiteral("runs"), 3, 1, 100);
        const TReportKind& kind = BenchKind(cli);
        return Measure(BenchDatabase(cli, QStringLiteral(ZENTROP_CLI)), kind, runs);
    });
}
