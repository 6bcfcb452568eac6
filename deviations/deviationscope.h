#pragma once

#include "deviationoperator.h"

#include <memory>
#include <vector>

class TFbStatement;
class TPhisicalTable;

// The people of the deviations page: a fresh people table of the metadata layer (owned by the
// page, so reading it again never touches the shared people table) and the physical rows of the
// people the operator may see: with a subdivision, the people whose OW_SDV_ID lies in it or below
// it (SDVTREE); else, with a work site, the people of that OW_WS_ID; else everybody.
struct TDeviationPeople {
    std::unique_ptr<TPhisicalTable> People;
    std::vector<int> Rows; // physical rows in the table's order
};

TDeviationPeople LoadDeviationPeople(TFbStatement& statement, const TDeviationOperator& op);
