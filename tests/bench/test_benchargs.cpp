// The timing programs read their command lines as zentrop-cli does: an unknown option, a missing
// or bad value and an extra argument end with the reason, the program's usage line and exit
// code 2 before any work starts.
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct TRun {
    int Code = -1;
    QString Err;
};

TRun RunBench(const char* program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QDir(QStringLiteral(ZENTROP_BENCH_DIR)).filePath(QString::fromLatin1(program)), args);
    process.waitForFinished(60000);
    const bool exited = process.exitStatus() == QProcess::NormalExit;
    return {exited ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(BenchArgs, AWrongCommandLineIsAUsageError) {
    const struct {
        const char* Program;
        QStringList Args;
        const char* Reason;
    } cases[] = {
        {"bench_report", {"--bogus"}, "Неизвестный параметр --bogus"},
        {"bench_report", {"--kind", "nope"}, "Неизвестный вид отчета nope; виды: work-time,"},
        {"bench_report", {"a.fdb", "b.fdb"}, "Лишний параметр b.fdb"},
        {"bench_report_window", {"--runs", "0"}, "Значение --runs должно быть целым числом от 1 до 100"},
        {"bench_passes", {"--people", "x"}, "Значение --people должно быть целым числом"},
        {"bench_calc", {"--whatever"}, "Неизвестный параметр --whatever"},
        {"bench_calc", {"--days", "0"}, "Значение --days должно быть целым числом"},
        {"bench_print", {"--runs"}, "Для параметра --runs не указано значение"},
        {"bench_timesheet_print", {"--landscape"}, "Неизвестный параметр --landscape"},
        {"bench_grid", {"--people", "-1"}, "Значение --people должно быть целым числом"},
        {"bench_slider", {"extra"}, "Лишний параметр extra"},
        {"bench_schedule_page", {"--runs", "abc"}, "Значение --runs должно быть целым числом"},
        {"bench_people_page", {"--save", "x.png"}, "Неизвестный параметр --save"},
        {"bench_deviation_import", {"many"}, "LINES должно быть целым числом от 1 до 1000000"},
        {"bench_channel", {"--pings", "5"}, "Неизвестный параметр --pings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Program) + ' ' + c.Args.join(' ').toStdString());
        const TRun run = RunBench(c.Program, c.Args);
        EXPECT_EQ(run.Code, 2) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Reason))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("usage: ") + QString::fromLatin1(c.Program)))
            << run.Err.toStdString();
    }
}
