#pragma once

// What the metadata and people table tests share: connections to real embedded databases built
// from the schema scripts, and a fixture that frees the process-wide caches around every test.

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "ibnlist.h"
#include "metadatacache.h"
#include "peopletable.h"
#include "querytotable.h"
#include "relation.h"
#include "tempdatabase.h"
#include "typelist.h"
#include "zentroperror.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// One attachment with a started read-write transaction and a statement on it.
struct TConnection {
    explicit TConnection(const TTempDatabase& file) {
        file.Attach(Database);
        Transaction.StartTransaction();
    }
    // Runs the statements (UTF-8 texts) one after the other and commits them.
    void Run(std::initializer_list<const char*> statements) {
        for (const char* sql : statements) {
            Statement.SetSQL(QString::fromUtf8(sql));
            Statement.ExecQuery();
        }
        Statement.Close();
        Transaction.Commit();
        Transaction.StartTransaction();
    }
    // The first value of the query's result.
    int Integer(const char* sql) {
        return QueryToTable(Statement, QString::fromUtf8(sql))->Columns(0).GetData(0).toInt();
    }

    TFbDatabase Database;
    TFbTransaction Transaction{Database};
    TFbStatement Statement{Database, &Transaction};
};

// A fresh database built from the schema scripts, for tests that change the catalogue.
inline std::unique_ptr<TTempDatabase> NewSchemaDatabase(bool subdivisions = true) {
    auto file = std::make_unique<TTempDatabase>();
    TSchemaFeatures features;
    features.Subdivisions = subdivisions;
    file->CreateSchema(features);
    return file;
}

// Schema databases the tests of one process share; only for tests that leave them unchanged.
inline TTempDatabase& SchemaDatabase(bool subdivisions) {
    static std::unique_ptr<TTempDatabase> withDepartments, withoutDepartments;
    std::unique_ptr<TTempDatabase>& file = subdivisions ? withDepartments : withoutDepartments;
    if (!file)
        file = NewSchemaDatabase(subdivisions);
    return *file;
}

// The catalogue and the people table are process-wide; every test starts and ends without them.
class TMetadataTest : public ::testing::Test {
protected:
    void SetUp() override { FreeAll(); }
    void TearDown() override { FreeAll(); }
    static void FreeAll() {
        FreePeopleTable();
        FreeMetadata();
    }
};

// The structure and the catalogue loaded outside the process-wide cache; the catalogue goes first.
struct TLoadedCatalogue {
    std::unique_ptr<TTypeList> Types;
    std::unique_ptr<TIBNList> Catalogue;

    TRelation* Relation(int id) const { return Catalogue->RelationById(id); }
    TMarkType* Table(const char* name) const { return Types->GetMt(QString::fromLatin1(name)); }
};

inline TLoadedCatalogue LoadCatalogue(TConnection& connection) {
    TLoadedCatalogue loaded;
    QString message;
    loaded.Types = TTypeList::Initialize(&connection.Transaction, message);
    EXPECT_EQ(message, QString());
    if (loaded.Types) {
        loaded.Catalogue = TIBNList::Initialize(&connection.Transaction, message, *loaded.Types);
        EXPECT_EQ(message, QString());
    }
    return loaded;
}

inline QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList result;
    for (const char* line : lines)
        result << QString::fromUtf8(line);
    return result;
}

inline QStringList MarkNames(const std::vector<TMark*>& marks) {
    QStringList names;
    for (const TMark* mark : marks)
        names << mark->FName;
    return names;
}

inline QStringList FieldNames(const std::vector<std::unique_ptr<TRField>>& fields) {
    QStringList names;
    for (const auto& field : fields)
        names << field->FFName;
    return names;
}

template <typename Entry> int RelationId(const Entry& entry) {
    if constexpr (std::is_pointer_v<Entry>)
        return entry->FID;
    else
        return entry.Relation->FID;
}
// The catalogue IDs of relations, or of the relations of lookup or page entries.
template <typename List> std::vector<int> RelationIds(const List& list) {
    std::vector<int> ids;
    for (const auto& entry : list)
        ids.push_back(RelationId(entry));
    return ids;
}

// The lines of a text from the line that reads exactly first on.
inline QStringList LinesFrom(const QStringList& lines, const QString& first) {
    const qsizetype at = lines.indexOf(first);
    return at < 0 ? QStringList() : lines.mid(at);
}

// The message of the EZentropError that action raises; "<no error>" when it raises none.
template <typename Action> QString ErrorOf(Action action) {
    try {
        action();
    } catch (const EZentropError& error) {
        return error.Message();
    }
    return QStringLiteral("<no error>");
}
