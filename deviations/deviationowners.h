#pragma once

#include <span>
#include <vector>

class TFbStatement;

// Deviation ids of one person.
struct TPersonDeviationIds {
    int PersonId = 0;
    std::vector<int> Ids;
};

// The deviations by their person (OD_OW_ID), people in the order their first id is given, each id
// once. Raises EDeviationError "Отклонение N не найдено." for an id that is no row. The ids are
// bound as parameters.
std::vector<TPersonDeviationIds> DeviationIdsByPerson(TFbStatement& statement, std::span<const int> ids);
