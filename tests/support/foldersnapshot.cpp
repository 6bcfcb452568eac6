/*
 * Maps each plain, hidden or system file directly in a folder to the SHA-256 hash of its contents,
 * so two snapshots are equal when no file changed.
 */
#include "foldersnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

QMap<QString, QByteArray> FolderSnapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(info.filePath());
        // Files that cannot be opened are left out.
        if (file.open(QIODevice::ReadOnly))
            files.insert(info.fileName(),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}
