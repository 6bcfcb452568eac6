#pragma once

#include <QStringList>

// The commands of zentrop-cli; each returns the process exit code.
int RunInitDb(const QStringList& args);
int RunScramble(const QStringList& args);
int RunDescribe(const QStringList& args);
// schedule create|clear: exit 3 when a question the program asks was answered "Нет".
int RunSchedule(const QStringList& args);
