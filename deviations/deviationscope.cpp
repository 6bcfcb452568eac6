/*
 * Picks the rows of a freshly read people table that the operator may see. It narrows by
 * subdivision subtree, else by work site, else keeps all rows. Only the subdivision case runs an
 * extra query, collecting person ids into a set that each table row is checked against.
 */
#include "deviationscope.h"

#include "fbstatement.h"
#include "peopletable.h"
#include "phisicaltable.h"

#include <unordered_set>

namespace {

// Where the fixed SELECT of the people table puts the person's work site.
constexpr int kWorksiteColumn = 6; // OWNER.OW_WS_ID

// The people whose department is the given one or lies below it, in one query.
std::unordered_set<int> PeopleOfSubtree(TFbStatement& statement, int subdivisionId) {
    // The set makes each row's membership test a lookup rather than a query per person.
    std::unordered_set<int> people;
    statement.Close();
    statement.SetSQL(QStringLiteral("select OWNER.OW_ID from OWNER\r\n"
                                    "join SDVTREE on (SDVTREE.MINORID=OWNER.OW_SDV_ID)\r\n"
                                    "where SDVTREE.MAJORID=:SDV_ID"));
    statement.ParamByName(QStringLiteral("SDV_ID")).SetInteger(subdivisionId);
    for (statement.ExecQuery(); !statement.Eof(); statement.Next())
        people.insert(statement.Field(0).AsInteger());
    statement.Close();
    return people;
}

} // namespace

TDeviationPeople LoadDeviationPeople(TFbStatement& statement, const TDeviationOperator& op) {
    TDeviationPeople result;
    result.People = GetPeopleTableWhere(&statement, QString(), QString());
    const TPhisicalTable& people = *result.People;
    const int count = people.RowCount();
    result.Rows.reserve(static_cast<std::size_t>(count));
    // A subdivision wins over a work site, so an operator with both sees the whole subtree,
    // whatever work site each of its people has.
    if (op.SubdivisionID != -1) {
        const std::unordered_set<int> inScope = PeopleOfSubtree(statement, op.SubdivisionID);
        const TColumn& ids = people.Columns(pcOwnerID);
        for (int row = 0; row < count; ++row)
            if (inScope.contains(ids.GetData(row).toInt()))
                result.Rows.push_back(row);
    } else if (op.WorksiteID != -1) {
        const TColumn& sites = people.Columns(kWorksiteColumn);
        for (int row = 0; row < count; ++row) {
            const QVariant site = sites.GetData(row);
            // A NULL work site never matches. toInt on a null value would give 0, so without the
            // null test a person with no site would match an operator whose site id is 0.
            if (!site.isNull() && site.toInt() == op.WorksiteID)
                result.Rows.push_back(row);
        }
    } else {
        // With neither limit, every physical row is kept in table order.
        for (int row = 0; row < count; ++row)
            result.Rows.push_back(row);
    }
    return result;
}
