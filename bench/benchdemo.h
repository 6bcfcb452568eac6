#pragma once

#include "cliargs.h"
#include "reportcalculation.h"
#include "reportsetup.h"

#include <QString>
#include <QStringList>

class TFbStatement;

// The demo database of the report benchmarks and its period.

inline const QString kBenchUser = QStringLiteral("SYSDBA");
inline const QString kBenchPassword = QStringLiteral("masterkey");

struct TReportKind;

// The command line of the report benchmarks: [DATABASE] [--people N] [--days N] [--runs N]
// [--kind KIND]; anything else is a usage error.
TCliArgs ReportBenchArgs(const QStringList& arguments);

// The benchmark's database: the first positional argument, else var/bench_report.fdb beside the
// build folder's bin. A missing file is created as "zentrop-cli init-db --demo" (the program cli)
// makes it: --people (1499, at most maxPeople) people and --days (31) days of passes of the previous
// month.
QString BenchDatabase(const TCliArgs& args, const QString& cli, int maxPeople = kMaxReportPeople);
// The report kind of --kind (default work-time); an unknown one is a usage error.
const TReportKind& BenchKind(const TCliArgs& args);
// The report's period: the days of the passes, at most a month.
TReportDays PassDays(TFbStatement& statement);
// The peak resident memory of this process in kB (VmHWM), -1 when unknown.
qint64 PeakMemoryKb();
