#pragma once

#include "typedlists.h"

#include <QString>

#include <cstddef>
#include <vector>

class TCliArgs;
class TFbStatement;

// The people of a report on the command line, as the setup's people-selection frame gives them:
// a list of persons (--people ID,...), ticked units in the saved-selection form (--departments:
// a work site as its WS_ID, a department as minus its SDV_ID, "+N" for work site N including 0,
// "none" for the people without a work site; a number followed by "*" ticks the unit with all
// the units below it in the tree, as the tree's "Выделить подразделения" does), or, with neither,
// every unit ticked.
struct TCliPeopleChoice {
    enum TSource { psAllUnits, psPeople, psUnits } Source = psAllUnits;
    TIntegerList People;
    // Units in the form above; ID -1 stands for "none".
    struct TUnit {
        bool WorkSite = true;
        int ID = -1;
        bool WithSubtree = false;
    };
    std::vector<TUnit> Units;
};

// Reads --people and --departments; a piece that is not a number, a department whose SDV_ID an int
// cannot hold (-2147483648), or both options at once, is a usage error.
TCliPeopleChoice ParsePeopleChoice(const TCliArgs& cli);

// What the frame hands to the report: the person IDs and the departments text of the heading.
struct TCliPeople {
    TIntegerList IDs;
    QString Departments;
};

// Makes the selection on the statement as OK in the setup dialog does; a unit the database does
// not have, no unit, or units without people raise the frame's refusal.
TCliPeople SelectCliPeople(TFbStatement& statement, const TCliPeopleChoice& choice, bool hasSubdivisions);

// Once the report is computed: --people that named nobody the report takes (no such OW_ID, or
// people in the archive) is refused in words, instead of an empty report. computedPeople is the
// number of people the calculation loaded.
void CheckNamedPeopleFound(const TCliPeopleChoice& choice, std::size_t computedPeople);
