#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

// The print benchmarks' common run: the options --runs N and --out FILE.pdf (a temporary file
// without it), and runs prints of what print draws into a PDF printer, timed; each run's line
// says what (the caller's words), pages, size and seconds. Returns the best seconds.
double TimePdfPrints(const QStringList& arguments, const QString& what,
                     const std::function<int(QPrinter&)>& print);
