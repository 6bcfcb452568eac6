#pragma once

#include "phisicaltable.h"

#include <QString>

#include <memory>

class TFbStatement;
class TRelation;

// The people table: the active persons (not archived, not visitors) with the 19 columns of a
// fixed SELECT, in the order of the OWNER relation's "all" SELECT. Hidden columns are those the
// relation does not show by default; the others carry Russian captions. Other code relies on
// these positions:
enum TPeopleColumn : int {
    pcLastName = 0,         // OW_LASTNAME
    pcOwnerID = 9,          // OW_ID
    pcDepartment = 10,      // SUBDIVISIONS.SDV_NAME; NULL and hidden in a database without departments
    pcPersonnelNumber = 11, // OW_IDENT2
    pcPeopleColumnCount = 19
};

// The fixed SELECT, lines separated by CR LF, the WHERE condition on the last line. Without
// departments the department column is a NULL text and the department join is left out.
QString PeopleSelectSQL(bool withDepartments);

// Whether the relation's table has the department column OW_SDV_ID.
bool OwnerHasDepartments(const TRelation& owner);

// The shared people table, built through the statement on first use (the OWNER relation is
// loaded then, see GetOwnerRelation) and cached; the caller does not own it. Raises
// EMetadataError "Не найдены необходимые поля в Relation. Обратитесь к разработчикам." without an
// OWNER relation, and a message naming the column when the relation's columns do not line up
// with the fixed SELECT.
TPhisicalTable* GetPeopleTable(TFbStatement* statement);
// Drops the people table and the catalogue and builds both again; earlier pointers to them
// become invalid.
TPhisicalTable* RefreshPeopleTable(TFbStatement* statement);
// A fresh people table of the persons whose field is one of values ("OW_ID", "1,2,3"); an empty
// field gives every person. field and values go into the SQL text as they are, so field must be a
// plain column name ("OW_ID" or "OWNER.OW_ID") and values whole numbers separated by commas; any
// other text raises EZentropError before anything is read.
std::unique_ptr<TPhisicalTable> GetPeopleTableWhere(TFbStatement* statement, const QString& field,
                                                    const QString& values);
// Frees the shared people table.
void FreePeopleTable();
// The shared people table when it has been built, else nullptr (nothing is read).
TPhisicalTable* LoadedPeopleTable();
