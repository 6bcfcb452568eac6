// Structure of the database tables: mark types, marks and the references between them.
#include "typelist.h"

#include "metadataload.h"
#include "relation.h"
#include "zentroperror.h"

#include <QSet>

#include <utility>

namespace {

// LoadColumns reads these columns by position: 0 table, 1 column, 2 source, 3 to 9 the numeric
// attributes.
const QString kColumnsSql = QStringLiteral("Select * from GET_RELATION");
const QString kReferencesSql = QStringLiteral("Select REF_RELATION, REF_FIELD, ORIG_RELATION, ORIG_FIELD,\r\n"
                                              "UPDATE_RULE, DELETE_RULE from GET_REFERENCES");
const QString kKeysSql = QStringLiteral("Select RELATION_NAME, FIELD_NAME, KEY_POSITION from GET_KEYS");

// The first letter of a rule such as "CASCADE" or "SET NULL"; none for an empty rule.
QChar RuleLetter(const TFbStatement& statement, int column) {
    // The rule is trimmed first and its letter upper-cased, so "cascade" gives 'C'.
    const QString rule = TrimmedText(statement, column);
    return rule.isEmpty() ? QChar() : rule.front().toUpper();
}

} // namespace

// ---- TMarkType ----------------------------------------------------------------------------------

TMark* TMarkType::GetMark(const QString& name) const {
    // Matches the upper-case keys written in LoadColumns; with duplicate names the first column is
    // found.
    return fMarksByName.value(name.trimmed().toUpper());
}

TMark* TMarkType::GetMark(int id) const {
    // Mark IDs are numbered across all tables, so an ID belonging to another table gives nullptr.
    for (TMark* mark : FMarkList)
        if (mark->FID == id)
            return mark;
    return nullptr;
}

TRelation* TMarkType::GetRelation(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FRelations.size())
        throw ERangeError::InvalidIndex(index);
    return FRelations[static_cast<std::size_t>(index)];
}

TRelation* TMarkType::DefaultRelation() const {
    // Falls back to the first relation when none is flagged default; nullptr for a table without
    // relations.
    for (TRelation* relation : FRelations)
        if (relation->FDefault)
            return relation;
    return FRelations.empty() ? nullptr : FRelations.front();
}

// ---- TTypeList ----------------------------------------------------------------------------------

std::unique_ptr<TTypeList> TTypeList::Initialize(TFbTransaction* transaction, QString& message) {
    return LoadOrMessage<TTypeList>(transaction, message, [](TTypeList& list, TLoadBracket& bracket) {
        // Columns must load first, because references and keys find their tables and columns by
        // name through FindMark.
        list.LoadColumns(bracket);
        list.LoadReferences(bracket);
        list.LoadKeys(bracket);
    });
}

TMarkType* TTypeList::GetMt(const QString& name) const {
    return fTypesByName.value(name.trimmed().toUpper());
}

TMarkType* TTypeList::GetMt(int id) const {
    // IDs are 1-based positions in FList, as set in LoadColumns: ID 1 is FList[0], and 0 or a
    // value past the end gives nullptr.
    if (id < 1 || static_cast<std::size_t>(id) > FList.size())
        return nullptr;
    return FList[static_cast<std::size_t>(id - 1)].get();
}

TMark* TTypeList::FindMark(const QString& table, const QString& field) const {
    const TMarkType* type = GetMt(table);
    return type ? type->GetMark(field) : nullptr;
}

// Rows come ordered by table; consecutive rows of one table make one mark type.
void TTypeList::LoadColumns(TLoadBracket& bracket) {
    TMarkType* current = nullptr;
    bracket.Read(kColumnsSql, [&](const TFbStatement& q) {
        const QString table = TrimmedText(q, 0);
        // Names are compared ignoring case. If a table's rows are not consecutive, a second type
        // with the same name is made, and the name index keeps the first.
        if (!current || current->FName.compare(table, Qt::CaseInsensitive) != 0) {
            auto type = std::make_unique<TMarkType>();
            // The third table read gets order 2 and ID 3.
            type->FOrder = static_cast<int>(FList.size());
            type->FID = type->FOrder + 1;
            type->FName = table;
            const QString key = table.toUpper();
            if (!fTypesByName.contains(key))
                fTypesByName.insert(key, type.get());
            current = type.get();
            FList.push_back(std::move(type));
        }
        auto mark = std::make_unique<TMark>();
        // Numbered across all tables, starting at 1.
        mark->FID = static_cast<int>(FMList.size()) + 1;
        mark->FMtID = current->FID;
        mark->FName = TrimmedText(q, 1);
        mark->FSource = TrimmedText(q, 2);
        mark->FType = q.Field(3).AsInteger();
        mark->FSubType = q.Field(4).AsInteger();
        mark->FScale = q.Field(5).AsInteger();
        mark->FPrecision = q.Field(6).AsInteger();
        mark->FChLength = q.Field(7).AsInteger();
        mark->FNullFlag = q.Field(8).AsInteger();
        mark->FLength = q.Field(9).AsInteger();
        mark->FBlob = mark->FType == 261;
        mark->FMT = current;
        current->FMarkList.push_back(mark.get());
        current->FSList.push_back(mark.get());
        current->FMNames.append(mark->FName);
        const QString key = mark->FName.toUpper();
        if (!current->fMarksByName.contains(key))
            current->fMarksByName.insert(key, mark.get());
        FMList.push_back(std::move(mark));
    });
}

void TTypeList::LoadReferences(TLoadBracket& bracket) {
    // Several references between the same two tables add the referenced table to FRelationList
    // only once.
    QSet<std::pair<const TMarkType*, const TMarkType*>> recorded; // (referencing, referenced) tables
    bracket.Read(kReferencesSql, [&](const TFbStatement& q) {
        TMark* referencing = FindMark(TrimmedText(q, 0), TrimmedText(q, 1));
        TMark* referenced = FindMark(TrimmedText(q, 2), TrimmedText(q, 3));
        // Rows naming an unknown table or column are ignored.
        if (!referencing || !referenced)
            return;
        const QChar updateRule = RuleLetter(q, 4);
        const QChar deleteRule = RuleLetter(q, 5);
        // Each reference is stored on both columns with the same rules; the update rule is read
        // from column 4 and the delete rule from column 5.
        referencing->FMList.push_back({mrReferences, referenced, deleteRule, updateRule});
        referenced->FSList.push_back({mrReferencedBy, referencing, deleteRule, updateRule});
        const std::pair<const TMarkType*, const TMarkType*> tables(referencing->FMT, referenced->FMT);
        if (!recorded.contains(tables)) {
            recorded.insert(tables);
            referencing->FMT->FRelationList.push_back(referenced->FMT);
        }
    });
}

void TTypeList::LoadKeys(TLoadBracket& bracket) {
    bracket.Read(kKeysSql, [&](const TFbStatement& q) {
        TMark* mark = FindMark(TrimmedText(q, 0), TrimmedText(q, 1));
        if (!mark)
            return;
        // FKeyList follows the order of the query rows, not the key position.
        mark->FKeyPosition = q.Field(2).AsInteger();
        mark->FMT->FKeyList.push_back(mark);
    });
}
