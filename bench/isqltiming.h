#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// The floor the report benchmarks compare with: isql-fb, the database's own command-line client,
// fetching rows of one statement.

// The statement with :STARTDATE and :FINISHDATE replaced by date literals and its lines ended by
// line feeds, as isql-fb reads a script.
QString WithDateLiterals(QString sql, QDate start, QDate finish);

// isql-fb's script for one statement on the database (read-only transaction, after the setup
// statements, which end in ";"), run as often as asked. The rows go to a file: collected here they
// would count in the timing program's peak memory.
class TIsqlFloor {
public:
    TIsqlFloor(const QString& database, const QString& user, const QString& password, const QString& setup,
               const QString& sql);

    // One run of isql-fb; its seconds.
    double Run();
    // The number of rows isql-fb reported on its last run, -1 before a run or when it reported none.
    qint64 Rows() const;

private:
    QTemporaryDir fFolder;
    QString fScript;
    QString fOutput;
};

// The best of three runs in seconds; stores the number of rows isql-fb reported.
double BestIsqlSeconds(const QString& database, const QString& user, const QString& password,
                       const QString& setup, const QString& sql, qint64& rows);
