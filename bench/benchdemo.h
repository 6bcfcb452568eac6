#pragma once

#include "reportsetup.h"

#include <QString>

class TFbStatement;

// The demo database of the report benchmarks and its period.

inline const QString kBenchUser = QStringLiteral("SYSDBA");
inline const QString kBenchPassword = QStringLiteral("masterkey");

// The default database file of the report benchmarks, beside the build folder's bin.
QString DefaultBenchDatabase();
// Creates the database as "zentrop-cli init-db --demo" makes it: people and days of passes of the
// previous month.
void CreateBenchDemo(const QString& cli, const QString& path, int people, int days);
// The report's period: the days of the passes, at most a month.
TReportDays PassDays(TFbStatement& statement);
// The peak resident memory of this process in kB (VmHWM), -1 when unknown.
qint64 PeakMemoryKb();
