#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class TCliArgs;

// The options of the print benchmarks, besides a program's own switches.
inline const QStringList kPdfPrintOptions = {QStringLiteral("runs"), QStringLiteral("out")};

// The print benchmarks' common run: the options --runs N (1) and --out FILE.pdf (a temporary file
// without it), and runs prints of what print draws into a PDF printer, timed; each run's line
// says what (the caller's words), pages, size and seconds. Returns the best seconds.
double TimePdfPrints(const TCliArgs& options, const QString& what,
                     const std::function<int(QPrinter&)>& print);
