/*
 * Builds the test database file in three ways, each first deleting any file an earlier call left
 * at the same path: an empty database, the schema alone, or the schema with demo data seeded
 * through a second attachment made by Attach. SharedDemoDatabase builds one demo file per process
 * on first use.
 */
#include "tempdatabase.h"

#include <QFile>

// fPath is derived from fDir, which works because fDir is declared before fPath and so is
// constructed first.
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

void TTempDatabase::Attach(TFbDatabase& database) const {
    database.Connect(fPath, kUser, kPassword);
}

void TTempDatabase::CreateDemo(const TDemoOptions& demo, const TSchemaFeatures& features) {
    CreateSchema(features);
    TFbDatabase database;
    Attach(database);
    SeedDemoData(database, features, demo);
}

TTempDatabase& SharedDemoDatabase() {
    // Made by the first test that asks; the object, and with it the folder, goes when the program
    // exits.
    static TTempDatabase shared = [] {
        TTempDatabase file;
        TDemoOptions demo;
        demo.People = 30;
        demo.Month = QDate(2026, 10, 1);
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
        file.CreateDemo(demo);
        return file;
    }();
    return shared;
}
