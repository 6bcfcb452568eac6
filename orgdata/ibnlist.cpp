/*
 * Builds the presentation catalogue from four queries run in turn on one load bracket. Relation
 * groups and relations are read first, then fields, modules and logical dependencies, each of
 * which finds its relation through the ID index filled by the first query. Rows whose relation,
 * table or column cannot be resolved are dropped and the load goes on. After a successful load,
 * fields and table columns are put in tab order and each relation is prepared. The destructor
 * takes the catalogue's back-pointers out of the structure's tables and columns, which outlive it.
 */
#include "ibnlist.h"

#include "metadataload.h"
#include "relation.h"
#include "tabordering.h"
#include "typelist.h"
#include "zentroperror.h"

#include <limits>

namespace {

// LoadRelations opens a new group whenever RG_ID changes, so a group's relations must come from
// the procedure consecutively. The loaders read the columns by their position in this select list.
const QString kRelationsSql = QStringLiteral(
    "SELECT  R_ID,  UPPER(R_NAME),  R_CAPTION, RG_ID, RG_GROUPINDEX, RG_CAPTION, AD_TABINDEX, R_GENERATOR, "
    "R_GEN_FIELD, R_ARC_FIELD, R_FLAGS, R_ALLCONDITIONS, R_ONECONDITIONS, R_SUPRELATIONS, R_DEFAULT, "
    "R_FOREIGNKEYS, R_ACTIVEICON, R_UNACTIVEICON, R_HelpTopic\r\n"
    "FROM GET_IBNGROUPS(:APP_TYPE)");
// The loader uses column 0 (relation ID), 3 (upper-cased column name, looked up among the table's
// marks) and 8 (field group ID).
const QString kFieldsSql = QStringLiteral(
    "SELECT R_ID, R_CAPTION, F_ID, UPPER(F_FIELDNAME), F_CAPTION, F_FLAGS, F_TABINDEX, F_DEFAULT, FG_ID, "
    "FG_GROUPINDEX, FG_CAPTION, F_Type, F_FIELDKIND\r\n"
    "FROM GET_IBNFIELDS(:APP_TYPE)");
const QString kModulesSql = QStringLiteral("SELECT R_ID, MDL_ID,MDL_NAME,MDL_FLAGS,MDL_CAPTION,MDL_TYPE\r\n"
                                           "FROM GET_IBNMODULES");
const QString kLogicRelationsSql = QStringLiteral(
    "SELECT LD_ID, LD_MASTER_RELATION, LD_SLAVE_RELATION, LD_MASTER_FIELD, LD_SLAVE_FIELD, LD_DEPEND_TYPE, "
    "LD_PAGES, LD_CONDITIONS, LD_SHOW_DEFAULT, LD_SHOW_LIST\r\n"
    "FROM GET_LOGICALDEPENDENCIES");

// The table's columns: first those no relation presents, the last of them first, then the
// presented ones in tab order.
void OrderMarks(TMarkType& table) {
    // Example: marks A (presented, tab 2), B (not presented), C (presented, tab 1), D (not
    // presented). The reverse pass gives D, B and the forward pass adds A, C. Sorting from index 2
    // then gives D, B, C, A.
    std::vector<TMark*> ordered;
    ordered.reserve(table.FMarkList.size());
    for (auto mark = table.FMarkList.rbegin(); mark != table.FMarkList.rend(); ++mark)
        if (!(*mark)->FRField)
            ordered.push_back(*mark);
    const std::size_t unpresented = ordered.size();
    for (TMark* mark : table.FMarkList)
        if (mark->FRField)
            ordered.push_back(mark);
    SortByTabIndex(ordered, unpresented, [](const TMark* mark) { return mark->FRField->FFTabIndex; });
    // The copy has to come before the move, because the move leaves ordered empty.
    table.FMarkList = ordered;
    table.FSList = std::move(ordered);
}

} // namespace

std::unique_ptr<TIBNList> TIBNList::Initialize(TFbTransaction* transaction, QString& message,
                                               TTypeList& typeList, int appType) {
    // The order of the loads matters: fields, modules and dependencies resolve relations through
    // RelationById, which only LoadRelations fills.
    auto list = LoadOrMessage<TIBNList>(transaction, message, [&](TIBNList& loaded, TLoadBracket& bracket) {
        // Set before any query, because the bind lambdas of the relations and fields queries read
        // FAppType.
        loaded.FAppType = appType;
        loaded.LoadRelations(bracket, typeList);
        loaded.LoadFields(bracket);
        loaded.LoadModules(bracket);
        loaded.LoadLogicRelations(bracket);
    });
    // On failure the partly built list is already destroyed, and its destructor has taken back any
    // links it made into typeList.
    if (!list)
        return nullptr;
    // Ordering runs before Prepare, so each relation is prepared with its fields already in tab
    // order.
    list->OrderFields();
    for (const auto& relation : list->FRList)
        relation->Prepare();
    return list;
}

TIBNList::~TIBNList() {
    // This clears the whole FRelations of every table the catalogue presents. A column's FRField
    // is reset only when it points at one of this catalogue's fields, so no column keeps a pointer
    // to a freed field.
    for (const auto& relation : FRList) {
        relation->FMarkType->FRelations.clear();
        for (const auto& field : relation->FFieldList)
            if (field->FMark && field->FMark->FRField == field.get())
                field->FMark->FRField = nullptr;
    }
}

// Rows come ordered by group; consecutive rows of one group make one TRGroup. Rows naming a
// table the structure does not know are left out.
void TIBNList::LoadRelations(TLoadBracket& bracket, const TTypeList& typeList) {
    // The group of the previous row; null until the first row arrives.
    TRGroup* group = nullptr;
    bracket.Read(
        kRelationsSql,
        [this](TFbStatement& q) { q.ParamByName(QStringLiteral("APP_TYPE")).SetInteger(FAppType); },
        [&](const TFbStatement& q) {
            const int groupId = q.Field(3).AsInteger();
            // If a group's rows are not consecutive, a second TRGroup with the same ID is created.
            if (!group || group->FID != groupId) {
                auto added = std::make_unique<TRGroup>();
                added->FID = groupId;
                added->FIndex = q.Field(4).AsInteger();
                added->FCaption = TrimmedText(q, 5);
                // Group 0 always gets the fixed caption, whatever the database holds; other groups
                // get the fallback caption only when theirs is empty.
                if (groupId == 0)
                    added->FCaption = QStringLiteral("Главное");
                else if (added->FCaption.isEmpty())
                    added->FCaption = QStringLiteral("Прочее");
                group = added.get();
                FRGList.push_back(std::move(added));
            }
            // The group has already been created at this point, so a group whose relations are all
            // skipped stays in FRGList with an empty relation list.
            TMarkType* table = typeList.GetMt(TrimmedText(q, 1));
            if (!table)
                return;
            auto relation = std::make_unique<TRelation>();
            relation->FID = q.Field(0).AsInteger();
            relation->FName = TrimmedText(q, 1);
            relation->FCaption = TrimmedText(q, 2);
            relation->FRGroup = group;
            relation->FTabIndex = q.Field(6).AsInteger();
            relation->FGenName = TrimmedText(q, 7);
            relation->FGenField = TrimmedText(q, 8);
            const QString archive = TrimmedText(q, 9);
            // An empty archive field name gives nullptr without a lookup.
            relation->FArcField = archive.isEmpty() ? nullptr : table->GetMark(archive);
            relation->FFlags = q.Field(10).AsInteger();
            relation->FAllConditions = BlobLines(q, 11);
            relation->FOneConditions = BlobLines(q, 12);
            relation->FSuperList = BlobLines(q, 13);
            // Only the value 1 marks the default relation; every other value is false.
            relation->FDefault = q.Field(14).AsInteger() == 1;
            relation->FForeignList = BlobLines(q, 15);
            relation->FActiveIcon = q.Field(16).AsBlob();
            relation->FUnactiveIcon = q.Field(17).AsBlob();
            relation->FHelpTopic = q.Field(18).AsInteger();
            relation->FMarkType = table;
            // FRelations fills in catalogue order, so front() is the first relation presenting the
            // table. OrderFields and GetOwnerRelation rely on this.
            table->FRelations.push_back(relation.get());
            group->FRelationList.push_back(relation.get());
            // With a duplicate ID the first relation keeps the lookup. Later ones stay in FRList
            // and their group, but get no fields, modules or dependencies, since those are found
            // by ID.
            if (!fRelationsById.contains(relation->FID))
                fRelationsById.insert(relation->FID, relation.get());
            FRList.push_back(std::move(relation));
        });
}

// Rows come grouped by relation, then by field group. A row naming a column its relation's
// table does not have is left out.
void TIBNList::LoadFields(TLoadBracket& bracket) {
    // The minimum int makes the first row's ID differ, so the first row always triggers a lookup.
    int relationId = std::numeric_limits<int>::min();
    TRelation* relation = nullptr;
    TFGroup* group = nullptr;
    bracket.Read(
        kFieldsSql,
        [this](TFbStatement& q) { q.ParamByName(QStringLiteral("APP_TYPE")).SetInteger(FAppType); },
        [&](const TFbStatement& q) {
            // A lookup happens only when the relation changes. The group is reset so that a group
            // never carries over into another relation.
            if (q.Field(0).AsInteger() != relationId) {
                relationId = q.Field(0).AsInteger();
                relation = RelationById(relationId);
                group = nullptr;
            }
            // While the relation is unknown, every row of its ID is skipped, because relation
            // stays null until the ID changes.
            if (!relation)
                return;
            TMark* mark = relation->FMarkType->GetMark(TrimmedText(q, 3));
            if (!mark)
                return;
            const int groupId = q.Field(8).AsInteger(); // a field without group belongs to group 0
            // GroupById reuses an existing group of this relation. A group whose rows reappear
            // later therefore gets no duplicate, unlike the relation groups.
            if (!group || group->FID != groupId)
                group = relation->GroupById(groupId);
            if (!group) {
                auto added = std::make_unique<TFGroup>();
                added->FRelation = relation;
                added->FID = groupId;
                added->FGroupIndex = q.Field(9).AsInteger();
                added->FCaption = TrimmedText(q, 10);
                if (added->FCaption.isEmpty())
                    added->FCaption = QStringLiteral("Основное");
                group = added.get();
                relation->FFGroupList.push_back(std::move(added));
            }
            auto field = std::make_unique<TRField>();
            field->FFGroup = group;
            field->FFName = TrimmedText(q, 3);
            field->FFCaption = TrimmedText(q, 4);
            field->FFFlags = q.Field(5).AsInteger();
            field->FFTabIndex = q.Field(6).AsInteger();
            const QString isDefault = TrimmedText(q, 7);
            // After trimming, only "T" or "1" count as default.
            field->FFDefault = isDefault == u"T" || isDefault == u"1";
            field->FFieldType = q.Field(11).AsInteger();
            field->FKind = TrimmedText(q, 12);
            field->FMark = mark;
            // AddField takes ownership; the pointer it returns is the one the column links to.
            TRField* added = relation->AddField(std::move(field));
            // A column presented by several relations keeps the first one, the relation the
            // people functions use.
            if (!mark->FRField)
                mark->FRField = added;
        });
}

void TIBNList::LoadModules(TLoadBracket& bracket) {
    // Modules are attached in row order; a module whose relation is unknown is dropped.
    bracket.Read(kModulesSql, [&](const TFbStatement& q) {
        TRelation* relation = RelationById(q.Field(0).AsInteger());
        if (!relation)
            return;
        auto module = std::make_unique<TRModule>();
        module->FRelation = relation;
        module->FID = q.Field(1).AsInteger();
        module->FName = TrimmedText(q, 2);
        module->FFlags = q.Field(3).AsInteger();
        module->FCaption = TrimmedText(q, 4);
        module->FType = q.Field(5).AsInteger();
        relation->FModuleList.push_back(std::move(module));
    });
}

void TIBNList::LoadLogicRelations(TLoadBracket& bracket) {
    // A dependency needs both relations and both columns to resolve. It is stored on the master
    // relation only.
    bracket.Read(kLogicRelationsSql, [&](const TFbStatement& q) {
        TRelation* master = RelationById(q.Field(1).AsInteger());
        TRelation* slave = RelationById(q.Field(2).AsInteger());
        if (!master || !slave)
            return;
        TMark* masterField = master->FMarkType->GetMark(TrimmedText(q, 3));
        TMark* slaveField = slave->FMarkType->GetMark(TrimmedText(q, 4));
        if (!masterField || !slaveField)
            return;
        auto dependency = std::make_unique<TLogicRelation>();
        dependency->FID = q.Field(0).AsInteger();
        dependency->FMasterRelation = master;
        dependency->FSlaveRelation = slave;
        dependency->FMasterField = masterField;
        dependency->FSlaveField = slaveField;
        dependency->FDependType = q.Field(5).AsInteger();
        dependency->FPages = q.Field(6).AsInteger();
        dependency->FConditions = BlobLines(q, 7);
        // Any nonzero value counts as true, for both flags.
        dependency->FShowDefault = q.Field(8).AsInteger() != 0;
        dependency->FShowList = q.Field(9).AsInteger() != 0;
        master->FLogicRelations.push_back(std::move(dependency));
    });
}

// Relation fields in tab order, and the columns of every presented table in presentation order
// (each table once, however many relations present it).
void TIBNList::OrderFields() {
    // Passing 0 sorts the whole field list. Each table is reordered once, through the first
    // relation that presents it; FRelations is never empty here, because LoadRelations added this
    // relation to it.
    for (const auto& relation : FRList) {
        SortByTabIndex(relation->FFieldList, 0,
                       [](const std::unique_ptr<TRField>& field) { return field->FFTabIndex; });
        if (relation->FMarkType->FRelations.front() == relation.get())
            OrderMarks(*relation->FMarkType);
    }
}
