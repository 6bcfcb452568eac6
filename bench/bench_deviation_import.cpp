// Measures importing a file of 10 000 deviation lines into an embedded demo database of 1499
// people: decoding and checking every line, matching personnel numbers and codes, and writing all
// rows in one transaction. It must stay under 3 seconds.
//
//   bench_deviation_import [LINES]
#include "benchmain.h"
#include "demodata.h"
#include "deviationimport.h"
#include "deviationoperator.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "schemacreator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("masterkey");

// Lines for the current people in turn: a code of the catalogue, a day of 2026 and some hours.
QByteArray ImportFile(TFbStatement& statement, int lines) {
    QStringList numbers;
    statement.SetSQL(
        QStringLiteral("select OW_IDENT2 from OWNER where OW_ARCHIVE=0 and OW_IDENT2 is not null"));
    for (statement.ExecQuery(); !statement.Eof(); statement.Next())
        numbers << statement.Field(0).AsString();
    statement.Close();
    const QStringList codes = QString::fromUtf8("Б ОТ К У Г ОВ ДО ПР").split(u' ');
    QString text = QString::fromUtf8("Табельный номер;Код;Начало;Конец;Только в рабочее время\n");
    const QDateTime first(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 0; i < lines; ++i) {
        const QDateTime start = first.addDays(i % 365).addSecs(60 * 15 * (i % 7));
        text += QStringLiteral("%1;%2;%3;%4;%5\n")
                    .arg(numbers[i % numbers.size()], codes[i % codes.size()],
                         start.toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                         start.addSecs(3600 * (1 + i % 9)).toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                    .arg(i % 2);
    }
    return text.toUtf8();
}

// The number of lines: the one positional argument, 10000 without it.
int LineCount(const QStringList& arguments) {
    const TCliArgs cli = BenchArgs(arguments, {}, {}, 1);
    if (cli.Positionals().isEmpty())
        return 10000;
    bool ok = false;
    const int lines = cli.Positionals().front().toInt(&ok);
    if (!ok || lines < 1 || lines > 1000000)
        throw EUsageError(QStringLiteral("LINES должно быть целым числом от 1 до 1000000"));
    return lines;
}

// Imports that many lines; 0 when it took under 3 seconds.
int Measure(int lines) {
    QTextStream out(stdout);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.fdb"));
    const TSchemaFeatures features;
    CreateAccessDatabase(path, kUser, kPassword, features);
    TFbDatabase database;
    database.Connect(path, kUser, kPassword);
    TDemoOptions demo;
    demo.People = 1499;
    demo.Month = QDate(2026, 10, 1);
    demo.Days = 1;
    demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
    SeedDemoData(database, features, demo);

    TFbTransaction transaction(database);
    transaction.StartTransaction();
    TFbStatement statement(database, &transaction);
    const TDeviationOperator op = LoadDeviationOperator(statement, QStringLiteral("ADMIN"), true);
    const QByteArray file = ImportFile(statement, lines);

    QElapsedTimer timer;
    timer.start();
    const TDeviationImportResult result = ImportDeviations(statement, op, file, QStringLiteral("OW_IDENT2"));
    const qint64 elapsed = timer.elapsed();
    statement.Close();
    transaction.Commit();
    if (!result.Errors.empty()) {
        out << "line " << result.Errors.front().Line << ": " << result.Errors.front().Reason << Qt::endl;
        return 1;
    }
    out << "imported " << result.Imported << " lines of " << file.size() << " bytes in " << elapsed << " ms"
        << Qt::endl;
    return elapsed < 3000 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return RunBench("bench_deviation_import [LINES]", [&] { return Measure(LineCount(app.arguments())); });
}
