#pragma once

#include <QString>
#include <QTemporaryDir>

class TTempDatabase;

// A copy of a test database in a folder of its own, for a child process to work on.
class TDatabaseCopy {
public:
    explicit TDatabaseCopy(const TTempDatabase& original);
    const QString& Path() const { return fPath; }
    QString File(const QString& name) const { return fDir.filePath(name); }

private:
    QTemporaryDir fDir;
    QString fPath;
};

// What the engine's own validation (gfix -v -full) reports for a database file that no process
// has open: empty when it found nothing wrong.
QString ValidationReport(const QString& path);

// One number from a query on the file, through an attachment of this process that is gone again
// on return (the embedded engine opens a file for one process at a time).
int QueryNumber(const QString& path, const QString& sql);
