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

void TTempDatabase::CreateDemo(const TDemoOptions& demo, const TSchemaFeatures& features) {
    CreateSchema(features);
    TFbDatabase database;
    Attach(database);
    SeedDemoData(database, features, demo);
}

TTempDatabase& SharedDemoDatabase() {
    static TTempDatabase* shared = [] {
        auto* file = new TTempDatabase; // lives as long as the process, with its folder
        TDemoOptions demo;
        demo.People = 30;
        demo.Month = QDate(2026, 10, 1);
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
        file->CreateDemo(demo);
        return file;
    }();
    return *shared;
}
