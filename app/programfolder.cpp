#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("ZENTROP_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}

QString ProgramFile(const QString& name) {
    return QDir(ProgramFolder()).filePath(name);
}
