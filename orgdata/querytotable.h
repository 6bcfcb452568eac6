#pragma once

#include "phisicaltable.h"

#include <QString>

#include <memory>

class TFbStatement;

// Runs sql on the statement (on its transaction, which must be active) and returns its rows as a
// new table: one column per result column, named after it, typed by its SQL type. Texts are
// right-trimmed; NULL values are null cells; other types (blobs) give text columns of empty cells.
std::unique_ptr<TPhisicalTable> QueryToTable(TFbStatement& statement, const QString& sql);
