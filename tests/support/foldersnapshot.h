#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Every file of a folder (hidden and system ones included, subfolders not) by name, with the
// SHA-256 hash of its bytes: two snapshots are equal when no file was made, removed or changed.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);
