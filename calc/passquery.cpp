/*
 * Reads the pass rows of a report's people in runs of consecutive IDs and hands them out person by
 * person. Open splits the ascending ID list into runs of fPeoplePerRun and reads the first run
 * into fRows. RowsOf finds each person's rows by binary search and reads a later run when asked
 * for a person beyond the current one. With the people in a table, one statement is prepared and
 * only its ID range is rebound per run; otherwise each run prepares its own query from its IDs.
 */
#include "passquery.h"

#include "fbstatement.h"

#include <algorithm>

void TPassQuery::Open(const TReportPeople& people, std::span<const qint32> ids, const TReportPeriod& period,
                      bool intSysPresent) {
    Close();
    fPeriod = period;
    fIntSysPresent = intSysPresent;
    fPeopleTable = people.InTable();
    fIds.assign(ids.begin(), ids.end());
    fRunStarts.clear();
    // Example: 3000 IDs at 1499 per run give starts 0, 1499 and 2998; the last run holds two
    // people.
    for (std::size_t start = 0; start < fIds.size(); start += fPeoplePerRun)
        fRunStarts.push_back(start);
    fRun = 0;
    // Zero or one run, an empty ID list included, reads everything at once and needs no ID range.
    if (fRunStarts.size() <= 1) {
        // One run: the people's own query.
        PreparePassesQuery(people, fStatement, period, PassesQuerySql(people, intSysPresent));
        fStatement.ExecQuery();
        ReadPassRows(fStatement, fRows);
        fStatement.Close();
        return;
    }
    // The table holds every person; the runs pick theirs by the range of IDs, with one prepared
    // statement. Literal lists carry each run's own IDs (the engine takes at most 1500 of them).
    if (fPeopleTable)
        PreparePassesQuery(people, fStatement, period, PassesQuerySql(people, intSysPresent, true));
    ReadRun(0);
}

void TPassQuery::ReadRun(std::size_t run) {
    fRun = run;
    const std::size_t first = fRunStarts[run];
    const std::size_t end = run + 1 < fRunStarts.size() ? fRunStarts[run + 1] : fIds.size();
    if (fPeopleTable) {
        fStatement.ParamByName(QStringLiteral("FIRSTID")).SetInteger(fIds[first]);
        // The range from the run's first to its last ID picks the run's people only because fIds
        // is ascending.
        fStatement.ParamByName(QStringLiteral("LASTID")).SetInteger(fIds[end - 1]);
    } else {
        TReportPeople runPeople;
        runPeople.AssignList(std::span<const qint32>(fIds).subspan(first, end - first));
        PreparePassesQuery(runPeople, fStatement, fPeriod, PassesQuerySql(runPeople, fIntSysPresent));
    }
    fStatement.ExecQuery();
    ReadPassRows(fStatement, fRows);
    fStatement.Close();
}

std::span<const TPassRow> TPassQuery::RowsOf(int personID) {
    // Example: runs beginning at IDs 10, 500 and 900, current run 0, person 950: upper_bound past
    // 900 lands at the end, so run 2 is read and run 1 is skipped.
    if (fRunStarts.size() > 1 && fRun + 1 < fRunStarts.size() && personID >= fIds[fRunStarts[fRun + 1]]) {
        // The last run whose first ID is not above the person.
        const auto next =
            std::upper_bound(fRunStarts.begin() + static_cast<std::ptrdiff_t>(fRun + 1), fRunStarts.end(),
                             personID, [this](int id, std::size_t start) { return id < fIds[start]; });
        ReadRun(static_cast<std::size_t>(next - fRunStarts.begin()) - 1);
    }
    const auto first = std::lower_bound(fRows.begin(), fRows.end(), personID,
                                        [](const TPassRow& row, int id) { return row.Person < id; });
    const auto last = std::upper_bound(first, fRows.end(), personID,
                                       [](int id, const TPassRow& row) { return id < row.Person; });
    return {first, last};
}

void TPassQuery::Close() {
    fStatement.Close();
    fRows.clear();
}
