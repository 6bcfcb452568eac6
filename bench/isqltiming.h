#pragma once

#include <QDate>
#include <QString>

// The floor the report benchmarks compare with: isql-fb, the database's own command-line client,
// fetching rows of one statement.

// The statement with :STARTDATE and :FINISHDATE replaced by date literals and its lines ended by
// line feeds, as isql-fb reads a script.
QString WithDateLiterals(QString sql, QDate start, QDate finish);

// Runs the statement three times in isql-fb on the database (read-only transaction, after the
// setup statements, which end in ";"); returns the best time in seconds and stores the number of
// rows isql-fb reported. The rows go to a file: collected here they would count in this process's
// peak memory.
double BestIsqlSeconds(const QString& database, const QString& user, const QString& password,
                       const QString& setup, const QString& sql, qint64& rows);
