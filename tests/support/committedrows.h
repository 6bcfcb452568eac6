#pragma once

#include <QString>
#include <QStringList>

class TFbDatabase;

// The rows of a query read in a transaction of its own on the attachment, committed at once: what
// another workstation would see. Each row is its fields joined by "|", NULL for a null field.
QStringList CommittedRows(TFbDatabase& database, const QString& sql);
