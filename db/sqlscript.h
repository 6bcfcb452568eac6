#pragma once

#include <QString>
#include <QStringList>

class TFbDatabase;

// SQL scripts in the form isql reads: statements end with the current terminator (";" unless
// "SET TERM" changes it, as procedure and trigger bodies need), comments are "--" and "/* */".
// "COMMIT" statements are dropped: the runner commits after every statement.
QStringList SplitSqlScript(const QString& script);

// Runs every statement of the script, each in its own committed transaction. A failing
// statement raises EFbError with the statement's first line added to the server's message.
void RunSqlScript(TFbDatabase& database, const QString& script);
