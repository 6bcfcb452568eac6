/*
 * Groups deviation ids by the person each belongs to. It runs one single-row query per id on a
 * single statement text, keeps the people in the order they are first met and drops repeated ids.
 */
#include "deviationowners.h"

#include "deviationoperator.h"
#include "fbstatement.h"
#include "translation.h"

#include <algorithm>

std::vector<TPersonDeviationIds> DeviationIdsByPerson(TFbStatement& statement, std::span<const int> ids) {
    std::vector<TPersonDeviationIds> result;
    statement.Close();
    statement.SetSQL(QStringLiteral("select OD_OW_ID from OWNERDEVIATIONS where OD_ID=?"));
    for (const int id : ids) {
        statement.Param(0).SetInteger(id);
        statement.ExecQuery();
        if (statement.Eof()) {
            statement.Close();
            throw EDeviationError(TranslateText(QStringLiteral("Отклонение %1 не найдено.")).arg(id));
        }
        const int person = statement.Field(0).AsInteger();
        statement.Close();
        // A linear search keeps that order. For example, ids 7, 3, 7, where 7 and 3 both belong to
        // person 12, give one entry: 12 with [7, 3].
        auto entry = std::find_if(result.begin(), result.end(),
                                  [&](const TPersonDeviationIds& e) { return e.PersonId == person; });
        if (entry == result.end())
            entry = result.insert(result.end(), {person, {}});
        if (std::find(entry->Ids.begin(), entry->Ids.end(), id) == entry->Ids.end())
            entry->Ids.push_back(id);
    }
    return result;
}
