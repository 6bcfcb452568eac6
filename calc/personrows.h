#pragma once

class TFbStatement;

// The report's pass and deviation queries come ordered by person ID and are walked once, person
// after person, in ascending ID order. column is where the query has the person's ID.

// Passes over rows of lower IDs that nobody read and tells whether the current row is the person's.
bool SeekPersonRows(TFbStatement& query, int column, int personID);
// Moves past the rows of the person and of any lower ID.
void SkipPersonRows(TFbStatement& query, int column, int personID);
