/*
 * Prepares a relation once from the loaded catalogue. Prepare gathers the lookup relations
 * (relations of tables its columns reference) and the pointing relations (relations of tables
 * referencing its table) from the columns' reference lists. It then narrows them by the
 * foreign-key and page lines and hands the relation to BuildRelationSql, which reads the results.
 * AddField indexes fields by upper-case name and by column, where the first field keeps a slot,
 * and appends each field to its group.
 */
#include "relation.h"

#include "relationsql.h"
#include "typelist.h"
#include "zentroperror.h"

#include <algorithm>

namespace {

// The comma-separated items of a catalogue line, blanks trimmed.
QStringList LineItems(const QString& line) {
    // Example: "NAME , 12,3" gives "NAME", "12" and "3".
    QStringList items = line.split(u',');
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

// An item read as a number; a missing or unreadable one is 0.
int ItemNumber(const QStringList& items, int index, bool* ok = nullptr) {
    // value() gives an empty string past the end, so *ok turns false there as well as for text
    // that is not a number.
    return items.value(index).toInt(ok);
}

// Stable, so lines with equal orders keep the order of the catalogue lines.
template <typename Entry> void StableSortByOrder(std::vector<Entry>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
}

} // namespace

TMark* TRelation::GetAllSelectedMark(int index) const {
    if (index < 0 || index >= GetAllSleectedMarkCount())
        throw ERangeError::InvalidIndex(index);
    return FAllSelectedMarkList[static_cast<std::size_t>(index)];
}

TRField* TRelation::FieldByName(const QString& name) const {
    // Trimmed and upper-cased to meet the keys AddField stores.
    return fFieldByName.value(name.trimmed().toUpper());
}

TFGroup* TRelation::GroupById(int id) const {
    for (const auto& group : FFGroupList)
        if (group->FID == id)
            return group.get();
    return nullptr;
}

TFGroup* TRelation::GetDefaultGroup() const {
    return FFGroupList.empty() ? nullptr : FFGroupList.front().get();
}

TRField* TRelation::AddField(std::unique_ptr<TRField> field) {
    // The pointer is taken before ownership moves into FFieldList; the object keeps its address
    // there, so the hashes and the group list stay valid.
    TRField* added = field.get();
    added->FRelation = this;
    const QString key = added->FFName.toUpper();
    // With duplicate names the first field keeps the name; later ones are reached only through
    // FFieldList.
    if (!fFieldByName.contains(key))
        fFieldByName.insert(key, added);
    if (added->FMark && !fFieldByMark.contains(added->FMark))
        fFieldByMark.insert(added->FMark, added);
    if (added->FFGroup)
        added->FFGroup->FFieldList.push_back(added);
    FFieldList.push_back(std::move(field));
    return added;
}

void TRelation::Prepare() {
    if (FPrepared)
        return;
    // The Apply steps filter what the Find steps collected, and BuildRelationSql reads the
    // filtered lists, so this order is required.
    FindLookups();
    FindPointingRelations();
    ApplyForeignKeyLines();
    ApplySuperLines();
    BuildRelationSql(*this);
    FPrepared = true;
}

// Every relation of every table one of the columns references, column by column.
void TRelation::FindLookups() {
    // One entry per column, reference and relation, duplicates included; order 0 and no group
    // until ApplyForeignKeyLines.
    FSubRelation.clear();
    for (TMark* mark : FMarkType->FMarkList)
        for (const TMarkRelation& link : mark->FMList)
            for (TRelation* relation : link.RMark->FMT->FRelations)
                FSubRelation.push_back({relation, mark, 0, nullptr});
}

// The relations of the tables that reference this table, each once, without those that never
// show as a page.
void TRelation::FindPointingRelations() {
    FSuperRelation.clear();
    for (const TMark* mark : FMarkType->FMarkList)
        for (const TMarkRelation& link : mark->FSList)
            for (TRelation* relation : link.RMark->FMT->FRelations) {
                if (relation->FFlags & 4)
                    continue;
                // Several columns or references can lead to the same relation; only the first is
                // kept.
                const bool known =
                    std::any_of(FSuperRelation.begin(), FSuperRelation.end(),
                                [relation](const TSuperRelation& s) { return s.Relation == relation; });
                if (!known)
                    FSuperRelation.push_back({relation, 0});
            }
}

// Foreign-key lines choose the lookups, their order and their field groups. Without lines each
// referenced table keeps one relation, its default one when it is among them.
void TRelation::ApplyForeignKeyLines() {
    if (!FForeignList.isEmpty()) {
        std::vector<TSubRelation> chosen;
        for (const QString& line : FForeignList) {
            const QStringList items = LineItems(line);
            // Lines naming an unknown column or holding an unreadable relation ID are skipped.
            TMark* field = FMarkType->GetMark(items.value(0));
            bool ok = false;
            const int relationId = ItemNumber(items, 1, &ok);
            if (!field || !ok)
                continue;
            // The first collected lookup with that ID supplies the relation; the column named on
            // the line becomes its referencing column.
            const auto lookup =
                std::find_if(FSubRelation.begin(), FSubRelation.end(),
                             [relationId](const TSubRelation& s) { return s.Relation->FID == relationId; });
            if (lookup == FSubRelation.end())
                continue;
            bool groupGiven = false;
            // Example "CLIENT_ID, 7, 2" has no group item, so groupGiven stays false and the
            // default group is used. An unknown group ID also falls back to it.
            TFGroup* group = GroupById(ItemNumber(items, 3, &groupGiven));
            chosen.push_back({lookup->Relation, field, ItemNumber(items, 2),
                              groupGiven && group ? group : GetDefaultGroup()});
        }
        StableSortByOrder(chosen);
        FSubRelation = std::move(chosen);
        return;
    }
    // One lookup per referenced table: the first one seen, whose relation is replaced by a later
    // default one when the first is not the default.
    std::vector<TSubRelation> reduced;
    for (const TSubRelation& lookup : FSubRelation) {
        const auto same = std::find_if(reduced.begin(), reduced.end(), [&lookup](const TSubRelation& s) {
            return s.Relation->FMarkType == lookup.Relation->FMarkType;
        });
        if (same == reduced.end())
            reduced.push_back({lookup.Relation, lookup.Field, 0, GetDefaultGroup()});
        else if (lookup.Relation->FDefault && !same->Relation->FDefault)
            same->Relation = lookup.Relation;
    }
    FSubRelation = std::move(reduced);
}

// Page lines restrict the pointing relations to those listed, in the order given.
void TRelation::ApplySuperLines() {
    // Without page lines every pointing relation stays, in the order found, each with order 0.
    if (FSuperList.isEmpty())
        return;
    std::vector<TSuperRelation> listed;
    for (const QString& line : FSuperList) {
        const QStringList items = LineItems(line);
        bool ok = false;
        const int relationId = ItemNumber(items, 0, &ok);
        if (!ok)
            continue;
        const auto pointing =
            std::find_if(FSuperRelation.begin(), FSuperRelation.end(),
                         [relationId](const TSuperRelation& s) { return s.Relation->FID == relationId; });
        const bool taken = std::any_of(listed.begin(), listed.end(), [relationId](const TSuperRelation& s) {
            return s.Relation->FID == relationId;
        });
        // IDs that are not pointing relations, including those skipped for flag bit 4, are
        // ignored; a repeated ID keeps its first line.
        if (pointing != FSuperRelation.end() && !taken)
            listed.push_back({pointing->Relation, ItemNumber(items, 1)});
    }
    StableSortByOrder(listed);
    FSuperRelation = std::move(listed);
}
