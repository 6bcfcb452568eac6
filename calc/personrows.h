#pragma once

class TFbStatement;

// The report's deviation query comes ordered by person ID and is walked once, person
// after person, in ascending ID order. column is where the query has the person's ID.

// Passes over rows of lower IDs that nobody read and tells whether the current row is the person's.
bool SeekPersonRows(TFbStatement& query, int column, int personID);
