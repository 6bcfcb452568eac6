/*
 * Locates the report benchmarks' demo database, creating it with the command-line tool when it is
 * missing, and reads the benchmark options and the period of the data. ReportBenchArgs parses the
 * command line, and BenchDatabase and BenchKind take their values from the result. BenchDatabase
 * starts init-db only for a file that does not exist. PassDays then reads the period through a
 * statement on that database, and PeakMemoryKb reads this process's own peak memory from /proc.
 */
#include "benchdemo.h"

#include "benchmain.h"
#include "cliargs.h"
#include "fbstatement.h"
#include "reportcalculation.h"
#include "reportkinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace {

// The child's output goes straight to this program's stdout and stderr. The wait has no timeout,
// and a failed wait or a non-zero exit throws, which RunBench turns into exit code 1.
void CreateBenchDemo(const QString& cli, const QString& path, int people, int days) {
    QTextStream(stdout) << "creating " << path << " (" << people << " people, " << days << " days)..."
                        << Qt::endl;
    // The file's folder is created first, so init-db only has to make the file itself.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The month before today's month, passed as a two-digit month and a four-digit year.
    const QDate month = QDate::currentDate().addMonths(-1);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(cli, {QStringLiteral("init-db"), path, QStringLiteral("--demo"), QStringLiteral("--people"),
                        QString::number(people), QStringLiteral("--days"), QString::number(days),
                        QStringLiteral("--month"), month.toString(QStringLiteral("MM.yyyy"))});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw std::runtime_error("zentrop-cli init-db failed");
}

} // namespace

TCliArgs ReportBenchArgs(const QStringList& arguments) {
    return BenchArgs(
        arguments, {},
        {QStringLiteral("people"), QStringLiteral("days"), QStringLiteral("runs"), QStringLiteral("kind")},
        1);
}

QString BenchDatabase(const TCliArgs& args, const QString& cli, int maxPeople) {
    const QString path =
        QFileInfo(args.Positionals().isEmpty()
                      ? QCoreApplication::applicationDirPath() + QStringLiteral("/../var/bench_report.fdb")
                      : args.Positionals().front())
            .absoluteFilePath();
    // Checked even when the file exists, so that a wrong value is never passed over in silence.
    const int people = args.IntValue(QStringLiteral("people"), kMaxReportPeople, 1, maxPeople);
    const int days = args.IntValue(QStringLiteral("days"), kMaxReportDays, 1, kMaxReportDays);
    // An existing file is used as it is, whatever --people and --days say; their ranges are still
    // checked above.
    if (!QFileInfo::exists(path))
        CreateBenchDemo(cli, path, people, days);
    return path;
}

const TReportKind& BenchKind(const TCliArgs& args) {
    const QString name = args.Value(QStringLiteral("kind"), QStringLiteral("work-time"));
    const TReportKind* kind = FindReportKind(name);
    if (!kind)
        throw EUsageError(QStringLiteral("Неизвестный вид отчета %1; виды: %2")
                              .arg(name, ReportKindNames().join(QStringLiteral(", "))));
    return *kind;
}

TReportDays PassDays(TFbStatement& q) {
    q.SetSQL(QStringLiteral("select min(EV_DATE), max(EV_DATE) from EVENTS"));
    q.ExecQuery();
    const QDate first = q.Field(0).AsDate();
    // The period runs from the earliest pass to the latest, but never longer than kMaxReportDays
    // days: with a limit of 31, passes spanning 40 days stop at first + 30.
    const QDate last = std::min(q.Field(1).AsDate(), first.addDays(kMaxReportDays - 1));
    // Closing the statement frees it for the caller's next SetSQL.
    q.Close();
    return {first, last};
}

qint64 PeakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Takes the text after the six characters of "VmHWM:" and then its first number, e.g.
    // "VmHWM:\t  52344 kB" gives 52344. The result is -1 when the file cannot be opened or has no
    // such line.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
