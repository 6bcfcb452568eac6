/*
 * Finds the folder of the program's own files: ZENTROP_HOME when set, else the executable's folder
 * unless an installed shared folder beside it points to the user's configuration folder.
 */
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("ZENTROP_HOME");
    if (!home.isEmpty())
        return home;
    const QDir executable(QCoreApplication::applicationDirPath());
    if (!executable.exists(QStringLiteral("../share/zentrop")))
        return executable.path();
    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zentrop");
    // The configuration folder is created on demand so that settings can be written there on first
    // use.
    QDir().mkpath(settings);
    return settings;
}

QString ProgramFile(const QString& name) {
    return QDir(ProgramFolder()).filePath(name);
}
