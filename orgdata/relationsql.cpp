#include "relationsql.h"

#include "relation.h"
#include "tabordering.h"
#include "typelist.h"

#include <algorithm>

namespace {

// One column line of a SELECT with what moves along with it when the columns are sorted.
struct TSelectEntry {
    QString Line;
    TMark* Mark = nullptr;
    int Key = 0; // tab index of an own column, lookup order of a lookup column
    TFGroup* Group = nullptr;
};

using TSelectEntries = std::vector<TSelectEntry>;

QString ColumnLine(const QString& table, const QString& field) {
    return QStringLiteral("   ") + table + u'.' + field + u',';
}

// The list's last line, whose final "," gives way to a blank.
void BlankLastComma(QStringList& lines) {
    QString& last = lines.last();
    if (last.endsWith(u','))
        last[last.size() - 1] = u' ';
}

// Negative tab indexes go right after "SELECT", the others at the end; the sort then decides.
void Place(TSelectEntries& entries, TSelectEntry entry, const TRField* field) {
    if (field && field->FFTabIndex < 0)
        entries.insert(entries.begin(), std::move(entry));
    else
        entries.push_back(std::move(entry));
}

// The shown columns of each lookup relation, keyed by the lookup's order; each lookup that gives
// columns is recorded once.
void AddLookupColumns(const TRelation& relation, TSelectEntries& entries, std::vector<TRelation*>* used) {
    for (const TSubRelation& lookup : relation.FSubRelation) {
        bool gave = false;
        for (const auto& field : lookup.Relation->FFieldList) {
            if (!field->FFDefault)
                continue;
            entries.push_back({ColumnLine(field->FMark->FMT->FName, field->FMark->FName), field->FMark,
                               lookup.Order, lookup.Group});
            gave = true;
        }
        if (used && gave && std::find(used->begin(), used->end(), lookup.Relation) == used->end())
            used->push_back(lookup.Relation);
    }
}

bool ReferencesLookup(const TRelation& relation, const TMark& mark) {
    return std::any_of(mark.FMList.begin(), mark.FMList.end(), [&relation](const TMarkRelation& link) {
        return std::any_of(
            relation.FSubRelation.begin(), relation.FSubRelation.end(),
            [&link](const TSubRelation& lookup) { return lookup.Relation->FMarkType == link.RMark->FMT; });
    });
}

// The relation's own columns in table order: key columns and columns joining a lookup always,
// the others when presented and selected (every presented one for the "one" SELECT).
void AddOwnColumns(const TRelation& relation, bool everyPresented, TSelectEntries& entries) {
    const TMarkType& table = *relation.FMarkType;
    for (TMark* mark : table.FMarkList) {
        const TRField* field = relation.FieldOfMark(mark);
        TSelectEntry entry{
            {}, mark, field ? field->FFTabIndex : 0, field ? field->FFGroup : relation.GetDefaultGroup()};
        if (mark->IsKey() || ReferencesLookup(relation, *mark))
            entry.Line = ColumnLine(table.FName, mark->FName);
        else if (field && (everyPresented || field->FFDefault || (field->FFFlags & 1)))
            entry.Line = ColumnLine(relation.FName, field->FFName);
        else
            continue;
        Place(entries, std::move(entry), field);
    }
}

// A join for every column referencing another presented table. With an archive column there
// the join leaves archived rows out, as an inner join when the referencing column is NOT NULL.
void AddJoins(const TRelation& relation, QStringList& lines) {
    const TMarkType* table = relation.FMarkType;
    for (const TMark* mark : table->FMarkList)
        for (const TMarkRelation& link : mark->FMList) {
            const TMarkType* target = link.RMark->FMT;
            const TRelation* presentation = target == table ? nullptr : target->DefaultRelation();
            if (!presentation)
                continue;
            const QString condition =
                table->FName + u'.' + mark->FName + u'=' + target->FName + u'.' + link.RMark->FName;
            if (presentation->FArcField) {
                lines << (mark->NotNull() ? QStringLiteral("   INNER JOIN ")
                                          : QStringLiteral("   LEFT OUTER JOIN ")) +
                             target->FName + QStringLiteral(" ON ");
                lines << QStringLiteral("   (") + condition + QStringLiteral(" and ") + target->FName + u'.' +
                             presentation->FArcField->FName + QStringLiteral("=0)");
            } else {
                lines << QStringLiteral("   LEFT OUTER JOIN ") + target->FName + QStringLiteral(" ON ") +
                             QStringLiteral("   (") + condition + u')';
            }
        }
}

// "SELECT", the sorted columns, "FROM", the table and the joins. The sorted entries stay behind
// for the caller to take the columns from.
QStringList SelectText(const TRelation& relation, TSelectEntries& entries) {
    SelectionSortAscending(entries, 0, [](const TSelectEntry& entry) { return entry.Key; });
    QStringList lines{QStringLiteral("SELECT")};
    for (const TSelectEntry& entry : entries)
        lines << entry.Line;
    if (!entries.empty())
        BlankLastComma(lines);
    lines << QStringLiteral("FROM") << u' ' + relation.FMarkType->FName;
    AddJoins(relation, lines);
    return lines;
}

std::vector<TMark*> MarksOf(const TSelectEntries& entries) {
    std::vector<TMark*> marks;
    marks.reserve(entries.size());
    for (const TSelectEntry& entry : entries)
        marks.push_back(entry.Mark);
    return marks;
}

// The "all" SELECT (selected columns) or the "one" SELECT (every presented column) up to its
// joins; lookups gets the lookup relations whose columns it takes.
QStringList SelectColumns(const TRelation& relation, bool everyPresented, TSelectEntries& entries,
                          std::vector<TRelation*>& lookups) {
    lookups.clear();
    AddLookupColumns(relation, entries, &lookups);
    AddOwnColumns(relation, everyPresented, entries);
    return SelectText(relation, entries);
}

void BuildSelectAll(TRelation& relation) {
    TSelectEntries entries;
    QStringList lines = SelectColumns(relation, false, entries, relation.FASubRelation);
    lines << QStringLiteral("WHERE")
          << (relation.FArcField ? relation.FArcField->FName + QStringLiteral("=0") : QStringLiteral("1=1"));
    if (!relation.FAllConditions.isEmpty())
        lines << QStringLiteral("AND") << relation.FAllConditions;
    relation.FSelectAllSQL = lines;
    relation.FAllSelectedMarkList = MarksOf(entries);
}

void BuildSelectOne(TRelation& relation) {
    TSelectEntries entries;
    QStringList lines = SelectColumns(relation, true, entries, relation.FOSubRelation);
    lines << QStringLiteral("WHERE");
    const std::vector<TMark*>& keys = relation.FMarkType->FKeyList;
    // One key condition a line; the lines are joined by " AND" at their ends.
    for (std::size_t i = 0; i < keys.size(); ++i)
        lines << relation.FMarkType->FName + u'.' + keys[i]->FName + QStringLiteral("= :") + keys[i]->FName +
                     (i + 1 < keys.size() ? QStringLiteral(" AND") : QString());
    if (keys.empty())
        lines << QStringLiteral("1=1");
    if (!relation.FOneConditions.isEmpty())
        lines << QStringLiteral("AND") << relation.FOneConditions;
    relation.FSelectOneSQL = lines;
    relation.FOneSelectedMarkList = MarksOf(entries);
    relation.FOneSelectedGroupList.clear();
    for (const TSelectEntry& entry : entries)
        relation.FOneSelectedGroupList.push_back(entry.Group);
}

// The lookup columns and the key when it is the table's first column, without WHERE.
void BuildSuper(TRelation& relation) {
    TSelectEntries entries;
    AddLookupColumns(relation, entries, nullptr);
    const std::vector<TMark*>& marks = relation.FMarkType->FMarkList;
    if (!marks.empty() && marks.front()->FKeyPosition == 1) {
        TMark* first = marks.front();
        const TRField* field = relation.FieldOfMark(first);
        Place(entries,
              {ColumnLine(relation.FMarkType->FName, first->FName), first, field ? field->FFTabIndex : 0,
               field ? field->FFGroup : relation.GetDefaultGroup()},
              field);
    }
    relation.FSuperSQL = SelectText(relation, entries);
}

// The key conditions "<blank>FIELD=:FIELD<suffix>" joined by " AND ".
QString KeyConditions(const TRelation& relation, const QString& suffix) {
    QStringList conditions;
    for (const TMark* key : relation.FMarkType->FKeyList)
        conditions << u' ' + key->FName + QStringLiteral("=:") + key->FName + suffix;
    return conditions.join(QStringLiteral(" AND "));
}

// How INSERT and UPDATE treat a column.
enum TWrite { wSkip, wWrite, wArchive, wImpossible };

// Presented columns and columns referencing another table are written, key columns only when
// presented. A NOT NULL column that the relation does not present cannot be given a value, so
// the relation cannot write rows at all.
TWrite WriteOf(const TRelation& relation, const TMark* mark) {
    const bool presented = relation.FieldOfMark(mark) != nullptr;
    if (mark == relation.FArcField)
        return wArchive;
    if (mark->IsKey())
        return presented ? wWrite : wSkip;
    if (presented || !mark->FMList.empty())
        return wWrite;
    return mark->NotNull() ? wImpossible : wSkip;
}

void BuildInsert(TRelation& relation) {
    relation.FInsertSQL.clear();
    QStringList fields, values;
    for (const TMark* mark : relation.FMarkType->FMarkList) {
        switch (WriteOf(relation, mark)) {
        case wImpossible:
            return;
        case wSkip:
            continue;
        case wArchive: // a new row is never archived
            values << QStringLiteral("0");
            break;
        case wWrite:
            values << u':' + mark->FName;
            break;
        }
        fields << mark->FName;
    }
    if (fields.isEmpty())
        return;
    relation.FInsertSQL = QStringList{QStringLiteral("INSERT INTO ") + relation.FMarkType->FName,
                                      QStringLiteral("    (") + fields.join(QStringLiteral(", ")) + u')',
                                      QStringLiteral("  VALUES "),
                                      QStringLiteral("    (") + values.join(QStringLiteral(", ")) + u')'};
}

// The archive column is left to the delete text; without a key no single row can be addressed.
void BuildUpdate(TRelation& relation) {
    relation.FUpdateSQL.clear();
    if (relation.FMarkType->FKeyList.empty())
        return;
    QStringList lines{QStringLiteral("UPDATE ") + relation.FMarkType->FName + QStringLiteral(" SET ")};
    for (const TMark* mark : relation.FMarkType->FMarkList) {
        const TWrite write = WriteOf(relation, mark);
        if (write == wImpossible)
            return;
        if (write == wWrite)
            lines << u' ' + mark->FName + QStringLiteral("=:") + mark->FName + u',';
    }
    if (lines.size() == 1)
        return;
    BlankLastComma(lines);
    lines << QStringLiteral("WHERE") << KeyConditions(relation, QStringLiteral("W"));
    relation.FUpdateSQL = lines;
}

// Archiving instead of deleting when the table has an archive column.
void BuildDelete(TRelation& relation) {
    relation.FDeleteSQL.clear();
    if (relation.FMarkType->FKeyList.empty())
        return;
    const QString& table = relation.FMarkType->FName;
    const QString conditions = KeyConditions(relation, {});
    if (relation.FArcField)
        relation.FDeleteSQL << QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                   relation.FArcField->FName + QStringLiteral("=1 WHERE ") + conditions;
    else
        relation.FDeleteSQL << QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                                   conditions;
}

} // namespace

void BuildRelationSql(TRelation& relation) {
    BuildSelectAll(relation);
    BuildSelectOne(relation);
    BuildSuper(relation);
    BuildInsert(relation);
    BuildUpdate(relation);
    BuildDelete(relation);
}
