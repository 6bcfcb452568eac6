#include "tempdatabase.h"

#include <QFile>

TTempDatabase::TTempDatabase() : fPath(fDir.filePath(QStringLiteral("test.fdb"))) {}

void TTempDatabase::CreateEmpty() {
    QFile::remove(fPath);
    TFbDatabase database;
    database.Create(fPath, kUser, kPassword);
}

void TTempDatabase::CreateSchema(const TSchemaFeatures& features) {
    QFile::remove(fPath);
    CreateAccessDatabase(fPath, kUser, kPassword, features);
}

void TTempDatabase::Attach(TFbDatabase& database) const { database.Connect(fPath, kUser, kPassword); }
