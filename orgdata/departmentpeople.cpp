/*
 * Builds and runs the SQL that selects people (ow_id from owner) for the checked rows of a
 * department index. PeopleByDepartmentsSQL joins one condition per checked row with "or". Unless
 * every row is checked, it also ANDs in the relation's filter, which RelationFilter takes from the
 * select-all statement. SelectPeopleByDepartments executes the statement and replaces the caller's
 * list only when the result is not empty.
 */
#include "departmentpeople.h"

#include "departmentindex.h"
#include "fbstatement.h"

QString RelationFilter(const QStringList& selectAllSQL) {
    QString filter;
    // indexOf compares whole entries, so a lowercase or indented "where" line yields no filter.
    const qsizetype where = selectAllSQL.indexOf(QStringLiteral("WHERE"));
    if (where < 0)
        return filter;
    for (qsizetype line = where + 1; line < selectAllSQL.size(); ++line) {
        filter += selectAllSQL.at(line);
        filter += u'\r';
    }
    return filter;
}

QString PeopleByDepartmentsSQL(const TCustomPhisicalTable& index, const TBooleanList& checked,
                               const QStringList& selectAllSQL, bool hasSubdivisions) {
    const TColumn& worksites = index.Columns(dicDepartmentID);
    const TColumn& departments = index.Columns(dicSubDepartmentID);
    QString conditions;
    bool allChecked = true;
    for (int row = 0; row < index.RowCount(); ++row) {
        if (!checked.Get(row)) {
            allChecked = false;
            continue;
        }
        if (!conditions.isEmpty())
            conditions += QLatin1String("or");
        const int department = departments.GetData(row).toInt();
        const int worksite = worksites.GetData(row).toInt();
        if (department >= 0) {
            conditions += QLatin1String("(ow_sdv_id=");
            conditions += QString::number(department);
            conditions += u')';
        } else if (worksite < 0) {
            conditions += hasSubdivisions ? QLatin1String("((ow_ws_id is NULL)and(ow_sdv_id is NULL))")
                                          : QLatin1String("(ow_ws_id is NULL)");
        } else {
            conditions += hasSubdivisions ? QLatin1String("((ow_ws_id=") : QLatin1String("(ow_ws_id=");
            conditions += QString::number(worksite);
            conditions += hasSubdivisions ? QLatin1String(")and(ow_sdv_id is NULL))") : QLatin1String(")");
        }
    }
    if (conditions.isEmpty())
        throw EPeopleSelectionError(QStringLiteral("Необходимо отметить хотя бы одно подразделение."));

    const QString select = QStringLiteral("select ow_id from owner where ");
    // With every row checked, the conditions go in unbracketed and without the filter.
    if (allChecked)
        return select + conditions;
    const QString filter = RelationFilter(selectAllSQL);
    // A statement without a "WHERE" line still gets bracketed conditions, just no filter.
    if (filter.isEmpty())
        return select + u'(' + conditions + u')';
    return select + u'(' + conditions + QLatin1String(") and (") + filter + u')';
}

void SelectPeopleByDepartments(TIntegerList& list, const TCustomPhisicalTable& index,
                               const TBooleanList& checked, TFbStatement& statement,
                               const QStringList& selectAllSQL, bool hasSubdivisions) {
    statement.SetSQL(PeopleByDepartmentsSQL(index, checked, selectAllSQL, hasSubdivisions));
    TIntegerList found;
    for (statement.ExecQuery(); !statement.Eof(); statement.Next())
        found.Add(statement.Field(0).AsInteger());
    statement.Close();
    if (found.Count() == 0)
        throw EPeopleSelectionError(
            QStringLiteral("В отмеченные подразделения не входит ни одного человека."));
    // Results gather in a local list, so a throwing query or an empty result leaves the caller's
    // list untouched.
    list = std::move(found);
}
