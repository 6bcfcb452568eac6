#pragma once

#include "updateconflict.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

class TColumn;
class TFbStatement;
class TPhisicalTable;

// A work group as the people page offers it in "Группа:".
struct TWorkGroupChoice {
    int ID = 0;
    QString Name;
};

// Keeps the shared people table, when it has been read, in step with a work group renamed or
// deleted on the work group page.
void PeopleTableGroupRenamed(int groupID, const QString& name);
void PeopleTableGroupDeleted(int groupID);

// All work groups by name ("SELECT WG_ID, WG_NAME FROM WORKGROUPS order by 2").
std::vector<TWorkGroupChoice> LoadWorkGroupChoices(TFbStatement& statement);

// Puts persons of the shared people table into a work group (OWNER.OW_WG_ID) and keeps the
// table's group cells in step with what was written.
class TPeopleGroupAssignment {
public:
    // people: the people table (GetPeopleTable), not owned. Raises EMetadataError "Не найдены
    // необходимые поля в Relation. Обратитесь к разработчикам." when the table lacks the columns
    // of OW_ID, WG_NAME or OW_WG_ID.
    explicit TPeopleGroupAssignment(TPhisicalTable& people);

    // The group of a physical row's person: its ID, or nothing without a group.
    std::optional<int> GroupOf(int phisicalRow) const;
    int OwnerID(int phisicalRow) const;

    // Writes the group (nothing = "<Без группы>", NULL) for the persons of the physical rows in
    // one transaction of the statement (started when not active, committed retaining), then sets
    // their group cells (ID, 0 for none; name, empty for none). The IDs go in as bound parameters.
    // On an update conflict the conflict message is shown, reload runs (a restart of the
    // transaction when none is given), the cells stay as they were and the result is false.
    // Any other database error propagates.
    bool Assign(TFbStatement& statement, std::span<const int> phisicalRows,
                const std::optional<TWorkGroupChoice>& group, const TReloadAfterConflict& reload = {});

    // A work group renamed or deleted elsewhere: the rows of its persons get the new name, or lose
    // both group cells (ID 0, empty name). Nothing is written to the database.
    void GroupRenamed(int groupID, const QString& name);
    void GroupDeleted(int groupID);

private:
    // The physical rows whose person belongs to the group.
    std::vector<int> RowsOfGroup(int groupID) const;
    void Write(TFbStatement& statement, std::span<const int> phisicalRows,
               const std::optional<int>& groupID) const;

    TPhisicalTable& fPeople;
    TColumn* fOwnerID;
    TColumn* fGroupID;
    TColumn* fGroupName;
};
