#pragma once

#include "deviationinput.h"
#include "deviationoperator.h"
#include "updateconflict.h"

#include <QString>

#include <span>
#include <vector>

class TFbStatement;

// A person of the group entry, with the name the report of the entry uses.
struct TGroupPerson {
    int Id = 0;
    QString Name;
};

// How a group entry ended.
struct TGroupEntryResult {
    std::vector<TGroupPerson> Entered;    // written and committed, in list order
    std::vector<TGroupPerson> NotEntered; // the one that failed and those after it
    bool Conflict = false;                // the failure was an update conflict (message shown)
    QString Error;                        // the failure's user text, empty when none failed

    // Empty when everyone was entered; else the error and which people were and were not entered:
    // "Отклонение внесено для: …" and "Отклонение не внесено для: …" (names joined by ", ").
    QString Report() const;
};

// "Ввод отклонения для группы сотрудников": without orEditDeviations nothing happens (an empty
// result); the input is checked once (EDeviationError); then for every person in list order the
// transaction is committed and started again, the deviation inserted, committed, started again. A
// failure stops the loop: an update conflict shows its message and runs reload; any other failure
// is rolled back and recorded with its text (a database exception through FormatServerException).
// People already written stay written.
TGroupEntryResult EnterDeviationForGroup(TFbStatement& statement, const TDeviationOperator& op,
                                         std::span<const TGroupPerson> people, const TDeviationInput& input,
                                         const TReloadAfterConflict& reload = {});
