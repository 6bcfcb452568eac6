#pragma once

#include "apperror.h"
#include "phisicaltable.h"
#include "typedlists.h"

#include <QString>
#include <QStringList>

class TFbStatement;

// A people selection that cannot be made: the Russian text tells the user why.
class EPeopleSelectionError : public EAppError {
public:
    using EAppError::EAppError;
};

// The relation's filter: the lines of its select-all statement after the line that reads exactly
// "WHERE", each followed by "\r". Empty when there is no such line.
QString RelationFilter(const QStringList& selectAllSQL);

// The statement that selects the people of the checked rows of a department index (checked holds
// one flag per index row). A department row selects its department's people, a work-site row the
// people of the work site who have no department, the root the people with neither (without
// departments in the database: the people of the work site, or those without one). With every
// row checked the statement has no relation filter. Fails when no row is checked.
QString PeopleByDepartmentsSQL(const TCustomPhisicalTable& index, const TBooleanList& checked,
                               const QStringList& selectAllSQL, bool hasSubdivisions);

// Runs that statement and replaces list by the OW_IDs it returns, in result order. Fails, leaving
// list as it was, when no row is checked or nobody is found.
void SelectPeopleByDepartments(TIntegerList& list, const TCustomPhisicalTable& index,
                               const TBooleanList& checked, TFbStatement& statement,
                               const QStringList& selectAllSQL, bool hasSubdivisions);
