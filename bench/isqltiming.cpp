#include "isqltiming.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

QString WithDateLiterals(QString sql, QDate start, QDate finish) {
    const auto literal = [](QDate date) {
        return u'\'' + date.toString(QStringLiteral("dd.MM.yyyy")) + u'\'';
    };
    return sql.replace(QStringLiteral(":STARTDATE"), literal(start))
        .replace(QStringLiteral(":FINISHDATE"), literal(finish))
        .replace(u'\r', u'\n');
}

double BestIsqlSeconds(const QString& database, const QString& user, const QString& password,
                       const QString& setup, const QString& sql, qint64& rows) {
    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("floor.sql")));
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("SET SQL DIALECT 1;\nCONNECT '%1' USER '%2' PASSWORD '%3';\n"
                                "SET TRANSACTION READ ONLY;\n%4\nSET COUNT ON;\n%5;\n")
                     .arg(database, user, password, setup, sql)
                     .toUtf8());
    script.close();
    const QString output = folder.filePath(QStringLiteral("floor.out"));
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        QProcess isql;
        isql.setStandardOutputFile(output);
        QElapsedTimer timer;
        timer.start();
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-i"), script.fileName()});
        isql.waitForFinished(-1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    QFile result(output);
    result.open(QIODevice::ReadOnly);
    result.seek(std::max<qint64>(0, result.size() - 4096));
    const QString tail = QString::fromLocal8Bit(result.readAll());
    const qsizetype at = tail.lastIndexOf(QStringLiteral("Records affected:"));
    rows = at < 0 ? -1 : tail.mid(at + 17).trimmed().section(u'\n', 0, 0).toLongLong();
    return best;
}
