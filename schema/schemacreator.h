#pragma once

#include <QString>
#include <QStringList>

class TFbDatabase;

// Optional parts of the access-control schema. Real installations differ in them, and the
// program probes for each, so a database can be made without any of them.
struct TSchemaFeatures {
    bool Subdivisions = true;   // SUBDIVISIONS, SDVTREE and OWNER.OW_SDV_ID
    bool WorkGroupFlags = true; // WORKGROUPS.WG_FLAGS and W$WORKZONES
    bool IntSys = true;         // INT$SYS
};

// The schema scripts to run for the features, in order (resource paths).
QStringList SchemaScripts(const TSchemaFeatures& features);

// Runs the schema scripts on an attached, empty database.
void BuildSchema(TFbDatabase& database, const TSchemaFeatures& features);

// Creates the database file with the whole schema. Nothing is left behind on failure: a file
// that could not be completed is removed. The file must not exist yet.
void CreateAccessDatabase(const QString& path, const QString& user, const QString& password,
                          const TSchemaFeatures& features);
