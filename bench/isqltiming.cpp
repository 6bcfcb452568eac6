/*
 * Measures how long isql-fb needs for one SQL statement, as a floor for the report benchmarks.
 * WithDateLiterals turns a parameterised statement into script text. TIsqlFloor writes the script
 * once into a temporary folder and runs isql-fb on it, sending the rows to a file. BestIsqlSeconds
 * keeps the best of three runs and reads the row count that isql-fb printed.
 */
#include "isqltiming.h"

#include "childrun.h"

#include <QFile>

#include <algorithm>

QString WithDateLiterals(QString sql, QDate start, QDate finish) {
    const auto literal = [](QDate date) {
        return u'\'' + date.toString(QStringLiteral("dd.MM.yyyy")) + u'\'';
    };
    // Every occurrence is replaced as plain text, and "\r\n" line ends become two line feeds.
    return sql.replace(QStringLiteral(":STARTDATE"), literal(start))
        .replace(QStringLiteral(":FINISHDATE"), literal(finish))
        .replace(u'\r', u'\n');
}

// fFolder is declared before fScript and fOutput, so it exists when their paths are built here.
TIsqlFloor::TIsqlFloor(const QString& database, const QString& user, const QString& password,
                       const QString& setup, const QString& sql)
    : fScript(fFolder.filePath(QStringLiteral("floor.sql"))),
      fOutput(fFolder.filePath(QStringLiteral("floor.out"))) {
    QFile script(fScript);
    script.open(QIODevice::WriteOnly);
    // SET COUNT ON makes isql-fb print "Records affected: N", which Rows reads; the statement gets
    // its closing ";" here.
    script.write(QStringLiteral("SET SQL DIALECT 1;\nCONNECT '%1' USER '%2' PASSWORD '%3';\n"
                                "SET TRANSACTION READ ONLY;\n%4\nSET COUNT ON;\n%5;\n")
                     .arg(database, user, password, setup, sql)
                     .toUtf8());
}

double TIsqlFloor::Run() {
    // Each run truncates fOutput, stderr goes to /dev/null, and the exit code is not looked at.
    return RunChild(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), fScript}, fOutput)
        .Seconds;
}

qint64 TIsqlFloor::Rows() const {
    QFile result(fOutput);
    if (!result.open(QIODevice::ReadOnly))
        return -1;
    // Only the last 4096 bytes are read, since the count follows the rows; 17 is the length of
    // "Records affected:", so a tail ending "Records affected: 1234\n" gives 1234.
    result.seek(std::max<qint64>(0, result.size() - 4096));
    const QString tail = QString::fromLocal8Bit(result.readAll());
    const qsizetype at = tail.lastIndexOf(QStringLiteral("Records affected:"));
    return at < 0 ? -1 : tail.mid(at + 17).trimmed().section(u'\n', 0, 0).toLongLong();
}

double BestIsqlSeconds(const QString& database, const QString& user, const QString& password,
                       const QString& setup, const QString& sql, qint64& rows) {
    TIsqlFloor floor(database, user, password, setup, sql);
    double best = floor.Run();
    for (int run = 1; run < 3; ++run)
        best = std::min(best, floor.Run());
    rows = floor.Rows();
    return best;
}
