#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

class TFbStatement;

// How the queries of a report pick its people (the people, pass and deviation queries, with the
// same IDs). Their texts list the IDs in "in (...)", but Firebird checks every row of the period
// against such a list: for 1500 people the pass query runs about ten times longer than without
// it. So when the database has the temporary table W$REPORT_PEOPLE the IDs are written there, in
// the report's own transaction (its rows are private to it and vanish when it ends; writing them is
// allowed in a read-only transaction), and the queries join it. Without the table the IDs go into
// the text as before.
class TReportPeople {
public:
    static constexpr const char* kTable = "W$REPORT_PEOPLE";

    // The IDs in the table when the database has one, else as a literal list. The table is filled
    // in the statement's transaction, which the queries must then use as well; the statement's
    // text is replaced.
    void Assign(TFbStatement& statement, std::span<const qint32> ids);
    // The IDs as a literal list, whatever the database has.
    void AssignList(std::span<const qint32> ids);

    bool InTable() const { return fInTable; }
    int Count() const { return fCount; }
    // What goes between the brackets of "in (...)": the IDs joined with "," in the given order,
    // or a select of the table.
    const QString& InList() const { return fInList; }
    // A join of the table on the person column ("EVENTS.EV_OW_ID"), with a trailing blank; empty
    // for a literal list.
    QString Join(const QString& personColumn) const;
    // "(column in (...)) and " for a literal list; empty with the table (the join selects).
    QString Condition(const QString& personColumn) const;

    // Whether the database has the table (asked once per object).
    bool TableExists(TFbStatement& statement);

private:
    std::optional<bool> fTableExists;
    bool fInTable = false;
    int fCount = 0;
    QString fInList;
};
