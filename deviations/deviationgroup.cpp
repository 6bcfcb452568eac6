/*
 * Enters one deviation for a list of people one at a time through RunDeviationWrite, committing
 * around each insert, and collects who was and was not entered together with a text report of the
 * outcome.
 */
#include "deviationgroup.h"

#include "fbstatement.h"
#include "fbtransaction.h"
#include "persondeviations.h"
#include "translation.h"

#include <QStringList>

namespace {

QString Names(const std::vector<TGroupPerson>& people) {
    QStringList names;
    for (const TGroupPerson& person : people)
        names << person.Name;
    return names.join(QStringLiteral(", "));
}

// Ends the statement's transaction, when one runs, with a commit and starts the next.
void CommitAndRestart(TFbStatement& statement) {
    // The statement is closed before the commit so no open cursor belongs to the ending
    // transaction; a new transaction is started even when none was running.
    statement.Close();
    TFbTransaction* transaction = statement.Transaction();
    if (transaction->InTransaction())
        transaction->Commit();
    transaction->StartTransaction();
}

} // namespace

QString TGroupEntryResult::Report() const {
    if (Error.isEmpty() && NotEntered.empty())
        return {};
    QStringList lines;
    if (!Error.isEmpty())
        lines << Error;
    if (!Entered.empty())
        lines << TranslateText(QStringLiteral("Отклонение внесено для: ")) + Names(Entered);
    if (!NotEntered.empty())
        lines << TranslateText(QStringLiteral("Отклонение не внесено для: ")) + Names(NotEntered);
    return lines.join(u'\n');
}

TGroupEntryResult EnterDeviationForGroup(TFbStatement& statement, const TDeviationOperator& op,
                                         std::span<const TGroupPerson> people, const TDeviationInput& input,
                                         const TReloadAfterConflict& reload) {
    TGroupEntryResult result;
    // Without the right the result is empty, and so is its Report().
    if (!op.Can(orEditDeviations))
        return result;
    RequireEmployee(op);
    CheckDeviationInput(input);
    // Each person gets a transaction of its own, so those written before a failure stay written.
    std::size_t next = 0;
    // next is the index of the person being written: after a conflict or an exception it still
    // points at that person, and after the full loop it equals the count, so NotEntered gets the
    // failed person and everyone after, or nothing.
    try {
        for (; next < people.size(); ++next) {
            const bool written = RunDeviationWrite(
                statement,
                [&] {
                    CommitAndRestart(statement);
                    InsertDeviation(statement, people[next].Id, op, input);
                    CommitAndRestart(statement);
                },
                reload);
            if (!written) {
                result.Conflict = true;
                result.Error = UpdateConflictText();
                break;
            }
            result.Entered.push_back(people[next]);
        }
    } catch (const EZentropError& error) {
        result.Error = error.Message();
    }
    result.NotEntered.assign(people.begin() + static_cast<std::ptrdiff_t>(next), people.end());
    return result;
}
