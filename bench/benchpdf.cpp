#include "benchpdf.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

double TimePdfPrints(const QStringList& arguments, const QString& what,
                     const std::function<int(QPrinter&)>& print) {
    const auto value = [&arguments](const char* option) {
        const qsizetype at = arguments.indexOf(QLatin1String(option));
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    };
    const int runs = std::max(1, value("--runs").toInt());
    QTemporaryDir folder;
    const QString out =
        value("--out").isEmpty() ? folder.filePath(QStringLiteral("bench.pdf")) : value("--out");
    QTextStream output(stdout);
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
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
