/*
 * Moves an ascending-ID query forward to a person's first row, stopping at the first row of a
 * higher ID.
 */
#include "personrows.h"

#include "fbstatement.h"

bool SeekPersonRows(TFbStatement& query, int column, int personID) {
    while (!query.Eof()) {
        const int rowPerson = query.Field(column).AsInteger();
        if (rowPerson >= personID)
            return rowPerson == personID;
        query.Next();
    }
    return false;
}
