#pragma once

#include "demodata.h"
#include "fbdatabase.h"
#include "schemacreator.h"

#include <QString>
#include <QTemporaryDir>

// A database file in a temporary folder that disappears with the object. Tests attach to it with
// the embedded engine, so no server is needed.
class TTempDatabase {
public:
    TTempDatabase();
    const QString& Path() const { return fPath; }
    // A fresh database without any tables.
    void CreateEmpty();
    // A fresh access-control database built from the schema scripts.
    void CreateSchema(const TSchemaFeatures& features = {});
    // A fresh access-control database with the demo organisation.
    void CreateDemo(const TDemoOptions& demo, const TSchemaFeatures& features = {});
    // A new attachment to the file.
    void Attach(TFbDatabase& database) const;

    static constexpr const char* kUser = "SYSDBA";
    static constexpr const char* kPassword = "masterkey";

private:
    QTemporaryDir fDir;
    QString fPath;
};

// The demo database the tests of one process share when they only need an organisation to look
// at: 30 people, passes of October 2026, "now" at the start of November. It is removed when the
// process exits; the tests' attachments to it must be closed by then.
TTempDatabase& SharedDemoDatabase();
