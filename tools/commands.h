#pragma once

#include <QStringList>

// The commands of zentrop-cli; each returns the process exit code.
int RunInitDb(const QStringList& args);
int RunScramble(const QStringList& args);
int RunDescribe(const QStringList& args);
// schedule create|clear: exit 3 when a question the program asks was answered "Нет".
int RunSchedule(const QStringList& args);
// report KIND: exit 1 when the report's setup is refused, 4 when it was written but some people
// could not be computed.
int RunReport(const QStringList& args);
// deviation list|add|delete|lock|unlock|lock-by-date|import: exit 1 when the operator is refused,
// a write fails or an import file has bad lines (nothing is then written).
int RunDeviation(const QStringList& args);
