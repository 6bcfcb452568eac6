/*
 * Decides how a report's queries select its people. Once per object it checks whether the people
 * table can be prepared, then either writes the sorted, deduplicated IDs into that table or builds
 * a comma-separated literal list. Join and Condition return matching fragments, and exactly one of
 * them is non-empty after an assignment, so a query text can join both. Assign must run before the
 * queries that use these fragments, in the transaction of the statement it fills.
 */
#include "reportpeople.h"

#include "fberror.h"
#include "fbstatement.h"

#include <algorithm>
#include <vector>

// Only preparing the select is tried; nothing is executed. A Firebird error means no table, and
// either outcome is remembered, so later calls ask nothing.
bool TReportPeople::TableExists(TFbStatement& statement) {
    if (!fTableExists) {
        try {
            statement.SetSQL(QStringLiteral("select RP_OW_ID from %1").arg(QLatin1String(kTable)));
            statement.Prepare();
            fTableExists = true;
        } catch (const EFbError&) {
            // An access-control database that was not extended: the literal lists still work.
            fTableExists = false;
        }
        // The probe's text is cleared on both outcomes, so the statement does not keep it.
        statement.SetSQL(QString());
    }
    return *fTableExists;
}

void TReportPeople::Assign(TFbStatement& statement, std::span<const qint32> ids) {
    if (!TableExists(statement)) {
        AssignList(ids);
        return;
    }
    // The key of the table refuses repeated IDs; a literal list would simply match them once.
    std::vector<qint32> unique(ids.begin(), ids.end());
    // Sorting lets std::unique drop the repeats. For example, {7,3,7} becomes {3,7} and fCount is
    // 2, where AssignList would count 3.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());

    // A report before this one in the same transaction may have left its people.
    statement.SetSQL(QStringLiteral("delete from %1").arg(QLatin1String(kTable)));
    statement.ExecQuery();
    statement.SetSQL(QStringLiteral("insert into %1 (RP_OW_ID) values (:ID)").arg(QLatin1String(kTable)));
    // The ID parameter is bound again for each insert, one execution per person.
    for (const qint32 id : unique) {
        statement.ParamByName(QStringLiteral("ID")).SetInteger(id);
        statement.ExecQuery();
    }
    statement.SetSQL(QString());
    fInTable = true;
    fCount = static_cast<int>(unique.size());
    // With the table, InList holds a subselect, so "in (...)" still works for a report's own
    // queries.
    fInList = QStringLiteral("select RP_OW_ID from %1").arg(QLatin1String(kTable));
}

void TReportPeople::AssignList(std::span<const qint32> ids) {
    fInTable = false;
    fCount = static_cast<int>(ids.size());
    fInList.clear();
    // The given order and any repeats are kept; the reserve of 8 characters per ID is only an
    // estimate.
    fInList.reserve(static_cast<qsizetype>(ids.size()) * 8);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            fInList += u',';
        fInList += QString::number(ids[i]);
    }
}

QString TReportPeople::Join(const QString& personColumn) const {
    if (!fInTable)
        return QString();
    return QStringLiteral("JOIN %1 ON (%1.RP_OW_ID=%2) ").arg(QLatin1String(kTable), personColumn);
}

QString TReportPeople::Condition(const QString& personColumn) const {
    if (fInTable)
        return QString();
    // For example, "EVENTS.EV_OW_ID" with the list "12,5" gives "(EVENTS.EV_OW_ID in (12,5)) and
    // ", which is meant to come before the query's other conditions.
    return QStringLiteral("(%1 in (%2)) and ").arg(personColumn, fInList);
}
