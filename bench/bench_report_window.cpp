// A report in the program (default the working-time report), from OK in its setup dialog to the filled grid
// shown — the calculation on its worker behind the progress window, the report page with its grid sorted,
// fitted and painted — next to "zentrop-cli report KIND" for the same people and days (the
// target: at most 1.2 times the command line's run), then scrolling the grid end to end, and the
// process's peak memory with the report open (under 200 MB wanted). A plain timing program, run by
// hand on the offscreen platform:
//
//   bench_report_window [DATABASE] [--people N] [--days N] [--runs N] [--kind KIND]
//
// Without an existing DATABASE it creates one as bench_report does (1499 people, 31 days).
#include "benchdemo.h"
#include "benchmain.h"
#include "chinifile.h"
#include "cliargs.h"
#include "clipeople.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "globaloptions.h"
#include "ibnoperator.h"
#include "metadatacache.h"
#include "reportentry.h"
#include "reportkinds.h"
#include "reportwindow.h"
#include "tablegrid.h"
#include "tablemodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

double CliSeconds(const TReportKind& kind, const QString& path, const TReportDays& days,
                  const QString& fileName) {
    QElapsedTimer timer;
    timer.start();
    QProcess cli;
    cli.start(QStringLiteral(ZENTROP_CLI),
              {QStringLiteral("report"), kind.Name, QStringLiteral("--database"), path,
               QStringLiteral("--from"), days.First.toString(u"dd.MM.yyyy"), QStringLiteral("--to"),
               days.Last.toString(u"dd.MM.yyyy"), QStringLiteral("--out"), fileName});
    if (!cli.waitForFinished(-1) || cli.exitCode() != 0)
        throw std::runtime_error("zentrop-cli report failed");
    return timer.nsecsElapsed() / 1e9;
}

struct TWindowRun {
    double Seconds = 0;
    int Rows = 0;
    double ScrollSeconds = 0;
};

// What OK starts: the worker behind the progress window, then the page, shown and painted once.
TWindowRun WindowRun(const TReportKind& kind, const QString& path, const TReportDays& days,
                     TChINIFile& settings) {
    TFbDatabase database;
    database.Connect(path, kBenchUser, kBenchPassword);
    TFbTransaction transaction(database, {QStringLiteral("read")});
    transaction.StartTransaction();
    TFbStatement statement(database, &transaction);
    // The program reads its options and the people table once at start, before any report.
    InitGlobalOptions(statement, settings, TIBNOperator());
    TReportRequest request;
    SetReportDays(request.Params, days);
    request.Params.IDs = SelectCliPeople(statement, {}, GlobalOptions().HasSubdivisions).IDs;
    if (kind.Tolerance())
        request.Params.LastTime = 5; // the setup's default, as the command line's

    QElapsedTimer timer;
    timer.start();
    QStringList errors;
    TfmReportWindow window(kind, ComputeReport(kind, statement, request, errors, nullptr), {}, {});
    window.resize(1280, 800);
    window.show();
    window.grab(); // the first paint of the grid
    TWindowRun run;
    run.Seconds = timer.nsecsElapsed() / 1e9;
    run.Rows = window.Grid()->Model().rowCount();

    QScrollBar* bar = window.Grid()->verticalScrollBar();
    timer.restart();
    for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep())) {
        bar->setValue(value);
        window.Grid()->viewport()->grab();
    }
    run.ScrollSeconds = timer.nsecsElapsed() / 1e9;
    window.close();
    statement.Close();
    transaction.Rollback();
    FreeMetadata();
    return run;
}

// The runs of the command line and of the window in turn, and what they took.
int Measure(const QString& path, const TReportKind& kind, int runs) {
    TReportDays days;
    {
        TFbDatabase database;
        database.Connect(path, kBenchUser, kBenchPassword);
        TFbTransaction transaction(database, {QStringLiteral("read")});
        transaction.StartTransaction();
        TFbStatement q(database, &transaction);
        days = PassDays(q);
    }
    // A timesheet covers one month at most.
    if (kind.Setup == svTimesheet)
        days.Last =
            std::min(days.Last, QDate(days.First.year(), days.First.month(), days.First.daysInMonth()));
    QTextStream out(stdout);
    out << "period " << days.First.toString(Qt::ISODate) << " .. " << days.Last.toString(Qt::ISODate)
        << Qt::endl;

    QTemporaryDir folder;
    TChINIFile settings(folder.filePath(QStringLiteral("Zentrop.ini"))); // none: the defaults
    std::vector<double> cliSeconds, windowSeconds;
    TWindowRun last;
    for (int run = 0; run < runs; ++run) {
        // The embedded engine lets one process at a time open the file: the two take turns.
        cliSeconds.push_back(CliSeconds(kind, path, days, folder.filePath(QStringLiteral("Отчет0.htm"))));
        last = WindowRun(kind, path, days, settings);
        windowSeconds.push_back(last.Seconds);
    }
    const double cliBest = *std::min_element(cliSeconds.begin(), cliSeconds.end());
    const double windowBest = *std::min_element(windowSeconds.begin(), windowSeconds.end());
    out << "zentrop-cli report " << kind.Name << ':';
    for (const double s : cliSeconds)
        out << ' ' << s;
    out << " s" << Qt::endl << "OK to the grid shown, " << last.Rows << " rows:";
    for (const double s : windowSeconds)
        out << ' ' << s;
    out << " s" << Qt::endl
        << "best " << windowBest << " s = " << windowBest / cliBest << " x the command line (target 1.2)"
        << Qt::endl
        << "scrolling the grid end to end: " << last.ScrollSeconds << " s" << Qt::endl
        << "peak memory (VmHWM) " << PeakMemoryKb() / 1024 << " MB (target 200)" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBench("bench_report_window [DATABASE] [--people N] [--days N] [--runs N] [--kind KIND]", [&] {
        const TCliArgs cli = ReportBenchArgs(app.arguments());
        const int runs = cli.IntValue(QStringLiteral("runs"), 3, 1, 100);
        const TReportKind& kind = BenchKind(cli);
        return Measure(BenchDatabase(cli, QStringLiteral(ZENTROP_CLI)), kind, runs);
    });
}
