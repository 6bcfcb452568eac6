/*
 * Helpers for checking a test database after a child process has worked on it: a private copy in a
 * temporary folder of its own, the engine's full validation run through gfix, and a single number
 * read by a query.
 */
#include "databasecheck.h"

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "tempdatabase.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

TDatabaseCopy::TDatabaseCopy(const TTempDatabase& original)
    : fPath(fDir.filePath(QStringLiteral("copy.fdb"))) {
    QFile::copy(original.Path(), fPath);
}

QString ValidationReport(const QString& path) {
    // Debian names the utility gfix; some installations call it gfix-fb.
    QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix-fb"));
    if (gfix.isEmpty())
        gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    // When neither is found the report is not empty, so a caller that treats an empty report as
    // sound still sees the problem.
    if (gfix.isEmpty())
        return QStringLiteral("gfix not found (package firebird3.0-utils)");
    QProcess process;
    // Merged channels put gfix's error text into the report as well; the limit below is 120000 ms,
    // two minutes.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                         QString::fromLatin1(TTempDatabase::kUser), QStringLiteral("-password"),
                         QString::fromLatin1(TTempDatabase::kPassword), path});
    if (!process.waitForFinished(120000))
        return QStringLiteral("gfix did not finish");
    QString report = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        report += QStringLiteral("\ngfix exit code %1").arg(process.exitCode());
    return report;
}

int QueryNumber(const QString& path, const QString& sql) {
    TFbDatabase database;
    database.Connect(path, QString::fromLatin1(TTempDatabase::kUser),
                     QString::fromLatin1(TTempDatabase::kPassword));
    TFbTransaction transaction(database, {QStringLiteral("read")});
    transaction.StartTransaction();
    TFbStatement statement(database, &transaction);
    statement.SetSQL(sql);
    statement.ExecQuery();
    // First column of the first row; statement, transaction and database are destroyed on return
    // in reverse order, ending the attachment.
    return statement.Field(0).AsInteger();
}
