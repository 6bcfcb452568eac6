/*
 * Writes persons' work groups to OWNER and mirrors them into the shared people table's cells. It
 * also patches those cells when a group is renamed or deleted elsewhere. TPeopleGroupAssignment
 * finds the owner ID, group ID and group name columns once, at construction. Assign writes through
 * Write inside the conflict wrapper and changes the cells only after the write succeeds. Write
 * splits the rows into chunks of kChunk, one UPDATE each.
 */
#include "peoplegroups.h"

#include "columns.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "metadataerror.h"
#include "peopletable.h"
#include "phisicaltable.h"
#include "translation.h"

#include <algorithm>

namespace {
// Persons per UPDATE: one prepared statement with this many ID parameters serves every full
// chunk, well under the server's limit on the members of an IN list.
constexpr int kChunk = 100;

// Where the fixed SELECT of the people table puts the group's name and ID.
constexpr int kGroupNameColumn = 3; // WORKGROUPS.WG_NAME
constexpr int kGroupIDColumn = 7;   // OWNER.OW_WG_ID

// Example: count 3 gives "in (?,?,?)". Parameter 0 is then the group ID and parameters 1 to count
// are the owner IDs.
QString UpdateSQL(int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("update OWNER set OW_WG_ID= ? where OWNER.OW_ID in (%1)").arg(marks.join(u','));
}
} // namespace

std::vector<TWorkGroupChoice> LoadWorkGroupChoices(TFbStatement& statement) {
    std::vector<TWorkGroupChoice> groups;
    statement.Close();
    statement.SetSQL(QStringLiteral("SELECT WG_ID, WG_NAME FROM WORKGROUPS order by 2"));
    statement.ExecQuery();
    for (; !statement.Eof(); statement.Next())
        groups.push_back({statement.Field(0).AsInteger(), statement.Field(1).AsString()});
    statement.Close();
    return groups;
}

TPeopleGroupAssignment::TPeopleGroupAssignment(TPhisicalTable& people) : fPeople(people) {
    // The people table is only built when the OWNER relation's columns line up with its fixed
    // SELECT, so a whole table has the group's columns where the SELECT puts them.
    if (people.ColumnCount() < pcPeopleColumnCount)
        throw EMetadataError(TranslateText(
            QStringLiteral("Не найдены необходимые поля в Relation. Обратитесь к разработчикам.")));
    fOwnerID = &people.Columns(pcOwnerID);
    fGroupID = &people.Columns(kGroupIDColumn);
    fGroupName = &people.Columns(kGroupNameColumn);
}

std::optional<int> TPeopleGroupAssignment::GroupOf(int phisicalRow) const {
    const QVariant value = fGroupID->GetData(phisicalRow);
    // A NULL cell and 0 both mean no group; 0 is what Assign and GroupDeleted store.
    if (value.isNull() || value.toInt() == 0)
        return std::nullopt;
    return value.toInt();
}

int TPeopleGroupAssignment::OwnerID(int phisicalRow) const {
    return fOwnerID->GetData(phisicalRow).toInt();
}

bool TPeopleGroupAssignment::Assign(TFbStatement& statement, std::span<const int> phisicalRows,
                                    const std::optional<TWorkGroupChoice>& group,
                                    const TReloadAfterConflict& reload) {
    const std::optional<int> groupID = group ? std::optional<int>(group->ID) : std::nullopt;
    if (!WriteOrReloadOnConflict(
            statement, [&] { Write(statement, phisicalRows, groupID); }, reload))
        return false;
    // The cells change only after a successful write. Without a group the ID cell gets 0 and the
    // name cell gets an empty string.
    for (const int row : phisicalRows) {
        fGroupID->SetData(row, groupID.value_or(0));
        fGroupName->SetString(row, group ? group->Name : QString());
    }
    return true;
}

std::vector<int> TPeopleGroupAssignment::RowsOfGroup(int groupID) const {
    std::vector<int> rows;
    // Every physical row is scanned. An empty GroupOf never equals an ID, so RowsOfGroup(0) finds
    // no rows.
    for (int row = 0; row < fPeople.RowCount(); ++row)
        if (GroupOf(row) == groupID)
            rows.push_back(row);
    return rows;
}

void TPeopleGroupAssignment::GroupRenamed(int groupID, const QString& name) {
    for (const int row : RowsOfGroup(groupID))
        fGroupName->SetString(row, name);
}

void TPeopleGroupAssignment::GroupDeleted(int groupID) {
    for (const int row : RowsOfGroup(groupID)) {
        fGroupID->SetData(row, 0);
        fGroupName->SetString(row, QString());
    }
}

void PeopleTableGroupRenamed(int groupID, const QString& name) {
    // Nothing happens while the people table is unread. The temporary assignment throws if the
    // table lacks the needed columns.
    if (TPhisicalTable* people = LoadedPeopleTable())
        TPeopleGroupAssignment(*people).GroupRenamed(groupID, name);
}

void PeopleTableGroupDeleted(int groupID) {
    if (TPhisicalTable* people = LoadedPeopleTable())
        TPeopleGroupAssignment(*people).GroupDeleted(groupID);
}

void TPeopleGroupAssignment::Write(TFbStatement& statement, std::span<const int> phisicalRows,
                                   const std::optional<int>& groupID) const {
    TFbTransaction* transaction = statement.Transaction();
    // All chunks run in one transaction and are committed together by CommitRetaining at the end.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    statement.Close();
    // Example: 250 rows give chunks of 100, 100 and 50. SetSQL runs only when the text changes, so
    // the second chunk of 100 reuses the statement and only the chunk of 50 sets new SQL.
    for (std::size_t first = 0; first < phisicalRows.size(); first += kChunk) {
        const int count = static_cast<int>(std::min<std::size_t>(kChunk, phisicalRows.size() - first));
        const QString sql = UpdateSQL(count);
        if (statement.SQL() != sql)
            statement.SetSQL(sql);
        if (groupID)
            statement.Param(0).SetInteger(*groupID);
        else
            statement.Param(0).SetNull();
        for (int i = 0; i < count; ++i)
            statement.Param(i + 1).SetInteger(OwnerID(phisicalRows[first + static_cast<std::size_t>(i)]));
        statement.ExecQuery();
        statement.Close();
    }
    transaction->CommitRetaining();
}
