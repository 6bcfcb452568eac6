#pragma once

// A settings file for the targets that read only files: the input is written to one file in a
// private folder, in memory (/dev/shm) where the machine has it, so that the writes of the file
// under test cost no disk flushes.

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

class TFuzzTempFile {
public:
    TFuzzTempFile()
        : fDir(QDir(QStringLiteral("/dev/shm")).exists()
                   ? QStringLiteral("/dev/shm/zentrop-fuzz-XXXXXX")
                   : QDir::tempPath() + QStringLiteral("/zentrop-fuzz-XXXXXX")),
          fPath(fDir.filePath(QStringLiteral("settings.ini"))) {
        if (!fDir.isValid()) {
            std::fprintf(stderr, "cannot make a temporary folder\n");
            std::abort();
        }
    }

    // The file, holding exactly the bytes.
    const QString& Write(QByteArrayView bytes) {
        QFile file(fPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), bytes.size()) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(fPath));
            std::abort();
        }
        return fPath;
    }

private:
    QTemporaryDir fDir;
    QString fPath;
};
