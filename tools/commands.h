#pragma once

#include <QStringList>

// The commands of zentrop-cli; each returns the process exit code.
int RunInitDb(const QStringList& args);
int RunScramble(const QStringList& args);
int RunDescribe(const QStringList& args);
