#pragma once

#include "deviationoperator.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TFbStatement;

// A line of an import file that cannot be imported: its number (from 1) and why.
struct TImportLineError {
    int Line = 0;
    QString Reason;
    bool operator==(const TImportLineError&) const = default;
};

struct TDeviationImportResult {
    int Imported = 0; // rows written (0 when any line was bad)
    std::vector<TImportLineError> Errors;
};

// Imports the deviations of a delimited file as HR offices export it: UTF-8 (a BOM allowed) or
// else Windows-1251; cells separated by tabs or semicolons (the first line that has either
// decides); the columns personnel number, deviation code, start, end and optionally work-only
// ("1", "да", "yes" or "true" in any case; empty, "0", "нет", "no", "false" for not). Starts and
// ends are "DD.MM.YYYY HH:MM", "DD.MM.YYYY HH:MM:SS" or a date alone (00:00). Empty lines and lines
// beginning with "#" are skipped; a first line whose start cell is no date is a heading.
//
// Every line is checked first (bad date, unknown code, unknown personnel number in the options'
// personnel-number column, end not after start, wrong number of cells); with any bad line nothing
// is written and every bad line is listed. Otherwise all rows are inserted in one transaction of
// the statement with one prepared statement, the operator's person as creator, and committed.
// Overlapping lines are allowed. The operator must be an employee with orEditDeviations
// (EDeviationError otherwise). Database errors roll the transaction back and are passed on, the
// locked-deviation exception through FormatServerException.
TDeviationImportResult ImportDeviations(TFbStatement& statement, const TDeviationOperator& op,
                                        const QByteArray& file, const QString& tabFieldName);

// The text of a file as the importer reads it: UTF-8 when it is valid UTF-8, else Windows-1251.
QString DecodeImportText(const QByteArray& file);
