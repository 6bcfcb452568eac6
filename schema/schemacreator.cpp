/*
 * Creates the access database file and runs the schema scripts named in the order.txt resource,
 * filtered by the requested features. If any step fails, the new file is removed.
 */
#include "schemacreator.h"

#include "fbdatabase.h"
#include "fberror.h"
#include "sqlscript.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A resource that cannot be opened is reported as an EFbError with code 0.
QString ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFbError(0, QStringLiteral("Не найден сценарий схемы %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

bool FeatureOn(const QString& word, const TSchemaFeatures& features) {
    if (word == u"subdivisions")
        return features.Subdivisions;
    if (word == u"workgroup-flags")
        return features.WorkGroupFlags;
    if (word == u"intsys")
        return features.IntSys;
    // An unknown feature word in order.txt is an error, not a skipped line.
    throw EFbError(0, QStringLiteral("Неизвестная часть схемы: %1").arg(word));
}

} // namespace

QStringList SchemaScripts(const TSchemaFeatures& features) {
    QStringList scripts;
    const QStringList lines = ReadResource(QStringLiteral(":/schema/order.txt")).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The first word names the script, an optional second word the feature it needs; further
        // words are ignored.
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 1 || FeatureOn(words[1], features))
            scripts << QStringLiteral(":/schema/") + words[0];
    }
    return scripts;
}

void BuildSchema(TFbDatabase& database, const TSchemaFeatures& features) {
    for (const QString& script : SchemaScripts(features)) {
        try {
            RunSqlScript(database, ReadResource(script));
        } catch (const EFbError& error) {
            // Keeps the error code and puts the script's file name before the message.
            throw EFbError(error.ErrorCode(),
                           QFileInfo(script).fileName() + QStringLiteral(": ") + error.Message());
        }
    }
}

void CreateAccessDatabase(const QString& path, const QString& user, const QString& password,
                          const TSchemaFeatures& features) {
    // An existing file is refused, not reused.
    if (QFileInfo::exists(path))
        throw EFbError(0, QStringLiteral("Файл %1 уже существует").arg(path));
    try {
        TFbDatabase database;
        database.Create(path, user, password);
        BuildSchema(database, features);
    } catch (...) {
        // Any failure, building the schema included, removes the half-made file before the
        // exception is passed on.
        QFile::remove(path);
        throw;
    }
}
