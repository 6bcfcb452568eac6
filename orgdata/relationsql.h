#pragma once

class TRelation;

// Builds the SQL texts of a relation whose lookups are known: the "all", "one" and "super"
// SELECTs with their column lists, INSERT, UPDATE and DELETE.
void BuildRelationSql(TRelation& relation);
