#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TFbTransaction;
class TLoadBracket;
class TMark;
class TMarkType;
class TRelation;
class TRField;

// Which end of a foreign key a link describes, seen from the column that holds it.
enum TMarkRelationType : int {
    mrReferences,  // the column references RMark
    mrReferencedBy // RMark references the column
};

// One foreign-key link of a column.
struct TMarkRelation {
    TMarkRelationType RType = mrReferences;
    TMark* RMark = nullptr; // the column at the other end
    QChar DRule;            // first letters of the delete and update rules: R, N, C or S
    QChar URule;
};

// One column of a table, as the database describes it.
class TMark {
public:
    int FID = 0;   // number among all columns of the database, from 1
    int FMtID = 0; // FID of its table
    QString FName;
    int FKeyPosition = 0; // position in the primary key from 1; 0 = not a key column
    QString FSource;      // the domain
    bool FBlob = false;
    int FType = 0;
    int FSubType = 0;
    int FScale = 0;
    int FPrecision = 0;
    int FLength = 0;
    int FChLength = 0;
    int FNullFlag = 0;                 // 1 = NOT NULL
    TRField* FRField = nullptr;        // its presented field, none when no relation presents it
    std::vector<TMarkRelation> FMList; // links to the columns it references
    std::vector<TMarkRelation> FSList; // links from the columns that reference it
    TMarkType* FMT = nullptr;          // its table

    bool IsKey() const { return FKeyPosition > 0; }
    bool NotNull() const { return FNullFlag == 1; }
};

// One table of the database.
class TMarkType {
public:
    int FID = 0;    // number among the tables, from 1
    int FOrder = 0; // position in the table list
    QString FName;
    // Its columns. Loading the catalogue puts them in presentation order: unpresented columns
    // first, then by tab index (see TIBNList).
    std::vector<TMark*> FMarkList;
    std::vector<TMarkType*> FRelationList; // tables it references, each once
    QStringList FMNames;                   // column names in the table's own order
    std::vector<TMark*> FSList;            // the columns again, in the same order as FMarkList
    std::vector<TRelation*> FRelations;    // its presentation relations, in catalogue order
    std::vector<TMark*> FKeyList;          // primary key columns by position

    // The column of that name (letter case ignored) or with that FID; nullptr when none.
    TMark* GetMark(const QString& name) const;
    TMark* GetMark(int id) const;
    // The presentation relation at index; a bad index raises ERangeError.
    TRelation* GetRelation(int index) const;
    // The relation marked as default, else the first one; nullptr for an unpresented table.
    TRelation* DefaultRelation() const;

private:
    friend class TTypeList;
    QHash<QString, TMark*> fMarksByName; // upper-case names
};

// The structure of the database: every user table with its columns, foreign keys and primary
// keys, read once through the structure procedures.
class TTypeList {
public:
    // Creates the list and loads it on the transaction. On failure returns nullptr and leaves the
    // reason in message: "Не установлено соединение с базой" without a connected database, else
    // the database's error text. The transaction is left active when it was active before.
    static std::unique_ptr<TTypeList> Initialize(TFbTransaction* transaction, QString& message);

    std::vector<std::unique_ptr<TMarkType>> FList; // the tables in database order
    std::vector<std::unique_ptr<TMark>> FMList;    // all columns, as loaded

    // The table of that name (letter case and outer blanks ignored) or with that FID; nullptr
    // when none.
    TMarkType* GetMt(const QString& name) const;
    TMarkType* GetMt(int id) const;

private:
    void LoadColumns(TLoadBracket& bracket);
    void LoadReferences(TLoadBracket& bracket);
    void LoadKeys(TLoadBracket& bracket);
    TMark* FindMark(const QString& table, const QString& field) const;

    QHash<QString, TMarkType*> fTypesByName; // upper-case names
};
