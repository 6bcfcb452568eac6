/*
 * Times repeated prints into a PDF file for the print benchmarks. It reads --runs and --out,
 * builds a fresh high-resolution PDF printer for each run and lets the caller draw into it. It
 * prints one line per run and returns the fastest run's seconds.
 */
#include "benchpdf.h"

#include "cliargs.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

double TimePdfPrints(const TCliArgs& options, const QString& what,
                     const std::function<int(QPrinter&)>& print) {
    const int runs = options.IntValue(QStringLiteral("runs"), 1, 1, 1000);
    // The folder and its contents are removed on return, so the default PDF is deleted; with --out
    // the file stays, and each run overwrites it.
    QTemporaryDir folder;
    const QString out = options.Value(QStringLiteral("out"), folder.filePath(QStringLiteral("bench.pdf")));
    QTextStream output(stdout);
    // Because runs is at least 1, the first run always replaces this start value.
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        // Timing starts before the printer is made, so its setup counts; reading the file size
        // afterwards does not.
        timer.start();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        const int pages = print(printer);
        const double seconds = timer.nsecsElapsed() / 1e9;
        best = std::min(best, seconds);
        output << "run " << run + 1 << ": " << what << ", " << pages << " pages, "
               << QFileInfo(out).size() / 1024 << " KiB, " << QString::number(seconds, 'f', 3) << " s"
               << Qt::endl;
    }
    return best;
}
