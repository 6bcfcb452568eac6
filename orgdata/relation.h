#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TFGroup;
class TMark;
class TMarkType;
class TRGroup;
class TRelation;

// Display properties of a field. The catalogue stores none, so every field has the defaults.
class TFieldProperties {
public:
    int FNullColor = -1; // -1: the grid's own colour
    int FColor = -1;
    QString FFontInfo;
};

// One presented field of a relation.
class TRField {
public:
    TRelation* FRelation = nullptr;
    TFGroup* FFGroup = nullptr;
    QString FFName; // the column, upper case
    QString FFCaption;
    int FFFlags = 0;    // bit value 1: always selected into lists; 2: shown by default
    int FFieldType = 0; // editing control: 0 text, 1 number, 2 date, 3 drop-down list, 4 check box
    int FFTabIndex = 0;
    bool FFDefault = false; // selected and shown
    TFieldProperties FFieldProperties;
    TMark* FMark = nullptr;
    QString FKind; // KEY, TEXT, NUMBER, DATE, LOOKUP or FLAG (a yes/no column)

    // Whether lists show the field without being asked: a default field that is not a flag, or
    // one with flag bit value 2.
    bool ShownByDefault() const {
        return (FFDefault && FKind.compare(QLatin1String("FLAG"), Qt::CaseInsensitive) != 0) ||
               (FFFlags & 2) != 0;
    }
};

// A group (page) of fields of a relation.
class TFGroup {
public:
    TRelation* FRelation = nullptr;
    QString FCaption;
    int FGroupIndex = 0;
    int FID = 0;
    std::vector<TRField*> FFieldList;
};

// A module (form, report, action) attached to a relation.
class TRModule {
public:
    TRelation* FRelation = nullptr;
    int FID = 0;
    QString FName;
    int FFlags = 0;
    int FType = 0;
    QString FCaption;
};

// A logical dependency: the rows of the slave relation whose slave field matches the master
// field of the master relation's row.
class TLogicRelation {
public:
    int FID = 0;
    TRelation* FMasterRelation = nullptr;
    TRelation* FSlaveRelation = nullptr;
    TMark* FMasterField = nullptr;
    TMark* FSlaveField = nullptr;
    int FDependType = 0; // join: 0 inner, 1 left outer
    int FPages = 0;      // bit mask of the pages it shows on
    QStringList FConditions;
    bool FShowDefault = false;
    bool FShowList = false;
};

// A lookup relation of a relation: the presentation of a table that one of its columns
// references. Order and group come from the relation's foreign-key lines (none: 0 and the
// default group); the order also places the lookup's columns among the relation's own columns.
struct TSubRelation {
    TRelation* Relation = nullptr;
    TMark* Field = nullptr; // the referencing column
    int Order = 0;
    TFGroup* Group = nullptr;
};

// A relation whose table references this relation's table (shown as a page of it).
struct TSuperRelation {
    TRelation* Relation = nullptr;
    int Order = 0;
};

// One presentation of one table in the catalogue, with the SQL texts prepared for it. Texts
// are line lists; join them with line breaks to run them.
class TRelation {
public:
    int FID = 0;
    bool FPrepared = false;
    int FTabIndex = 0;
    QString FName;  // the table, upper case
    int FFlags = 0; // bit value 4: never a page of another relation
    QString FGenName;
    bool FDefault = false; // the default relation of its table
    QString FGenField;
    TMark* FArcField = nullptr; // the archive flag column, none when rows are deleted for real
    QString FCaption;
    TRGroup* FRGroup = nullptr;
    int FHelpTopic = 0;

    // Presented fields: negative tab indexes first from -1 downwards, then the others ascending.
    std::vector<std::unique_ptr<TRField>> FFieldList;
    std::vector<std::unique_ptr<TFGroup>> FFGroupList;
    std::vector<std::unique_ptr<TRModule>> FModuleList;
    std::vector<std::unique_ptr<TLogicRelation>> FLogicRelations; // those it is the master of
    TMarkType* FMarkType = nullptr;
    QByteArray FActiveIcon;
    QByteArray FUnactiveIcon;

    // Catalogue text lists, a line each.
    QStringList FAllConditions; // ANDed to the WHERE of the "all" SELECT
    QStringList FOneConditions; // ANDed to the WHERE of the "one" SELECT
    QStringList FSuperList;     // "relation ID, order": the pointing relations shown as pages
    QStringList FForeignList;   // "field, relation ID, order, group ID": the lookups

    // Prepared by Prepare(). Each lookup carries its order and field group, each pointing
    // relation its order.
    std::vector<TSubRelation> FSubRelation;
    std::vector<TSuperRelation> FSuperRelation;
    std::vector<TRelation*> FASubRelation;    // lookups whose columns the "all" SELECT takes
    std::vector<TRelation*> FOSubRelation;    // the same for the "one" SELECT
    std::vector<TMark*> FAllSelectedMarkList; // the columns of the "all" SELECT, in its order
    std::vector<TMark*> FOneSelectedMarkList;
    std::vector<TFGroup*> FOneSelectedGroupList; // field group of each "one" column
    QStringList FSelectAllSQL;
    QStringList FSelectOneSQL;
    QStringList FSuperSQL;
    QStringList FInsertSQL; // empty when the relation cannot insert a row
    QStringList FUpdateSQL; // empty when it cannot update one
    QStringList FDeleteSQL;

    // The column of the "all" SELECT at index; a bad index raises ERangeError.
    TMark* GetAllSelectedMark(int index) const;
    int GetAllSleectedMarkCount() const { return static_cast<int>(FAllSelectedMarkList.size()); }
    // The field presenting that column (name compared ignoring case); nullptr when none.
    TRField* FieldByName(const QString& name) const;
    // The field of this relation presenting mark; nullptr when none.
    TRField* FieldOfMark(const TMark* mark) const { return fFieldByMark.value(mark); }
    TFGroup* GroupById(int id) const;
    // The first field group; nullptr for a relation without fields.
    TFGroup* GetDefaultGroup() const;

    // Takes a loaded field into FFieldList, its group and the lookups by name and column.
    TRField* AddField(std::unique_ptr<TRField> field);
    // Finds the lookup and pointing relations and builds the SQL texts; once.
    void Prepare();

private:
    void FindLookups();
    void FindPointingRelations();
    void ApplyForeignKeyLines();
    void ApplySuperLines();

    QHash<QString, TRField*> fFieldByName; // upper-case names
    QHash<const TMark*, TRField*> fFieldByMark;
};
