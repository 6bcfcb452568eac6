#pragma once

#include "zentroperror.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// An export that cannot be made: nothing to export, an unknown format, a file that cannot be
// written.
class EExportError : public EZentropError {
public:
    using EZentropError::EZentropError;
};

// What refuses an export without columns, and an empty report as delimited text.
QString NoColumnsExportText();
QString EmptyTextExportText();

// An export file written complete or not at all: the bytes go to a temporary file in the target
// folder, which replaces the file only on Commit. Dropped without Commit (an error on the way), it
// leaves the folder as it was, an older file of that name included.
class TExportFile {
public:
    // Raises EExportError with the system's reason when the file cannot be created.
    explicit TExportFile(const QString& fileName);
    TExportFile(const TExportFile&) = delete;
    TExportFile& operator=(const TExportFile&) = delete;

    void Write(const QByteArray& bytes);
    void Commit();

private:
    [[noreturn]] void Fail(const char* what);

    QSaveFile fFile;
};
