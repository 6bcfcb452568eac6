/*
 * Turns --people and --departments into a TCliPeopleChoice and then applies that choice to a
 * TPeopleSelection on the database statement. ParsePeopleChoice only reads the command line.
 * SelectCliPeople needs the statement: it builds the unit index first, ticks rows, and then
 * prepares the list of person IDs and the heading text. CheckNamedPeopleFound runs last, after the
 * calculation, with the number of people it loaded.
 */
#include "clipeople.h"

#include "cliargs.h"
#include "departmentindex.h"
#include "departmentpeople.h"
#include "metadatacache.h"
#include "peopleselection.h"
#include "relation.h"

#include <climits>

namespace {

// Empty and blank pieces are dropped, so " 5, ,7," gives "5" and "7".
QStringList Pieces(const QString& list) {
    QStringList pieces;
    for (const QString& piece : list.split(u',', Qt::SkipEmptyParts))
        if (!piece.trimmed().isEmpty())
            pieces << piece.trimmed();
    return pieces;
}

// The number of a piece; text is the number's part of it ("12" of "12*").
int Number(const QString& piece, const char* option, const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw EUsageError(QStringLiteral("В --%1 не число: %2").arg(QLatin1String(option), piece));
    return value;
}

int Number(const QString& piece, const char* option) {
    return Number(piece, option, piece);
}

} // namespace

TCliPeopleChoice ParsePeopleChoice(const TCliArgs& cli) {
    const bool people = cli.Has(QStringLiteral("people"));
    const bool units = cli.Has(QStringLiteral("departments"));
    if (people && units)
        throw EUsageError(QStringLiteral("--people и --departments не задаются вместе"));
    TCliPeopleChoice choice;
    if (people) {
        choice.Source = TCliPeopleChoice::psPeople;
        for (const QString& piece : Pieces(cli.Value(QStringLiteral("people"))))
            choice.People.Add(Number(piece, "people"));
    } else if (units) {
        choice.Source = TCliPeopleChoice::psUnits;
        for (const QString& piece : Pieces(cli.Value(QStringLiteral("departments")))) {
            // "none" in any letter case becomes the entry with ID -1; its WithSubtree stays false.
            if (piece.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
                choice.Units.push_back({true, -1});
            } else {
                const bool withSubtree = piece.endsWith(u'*');
                // For "-7*", withSubtree is set, the number text is "-7" and id is -7, so the unit
                // is department 7 with its subtree; "+0" gives work site 0, and a plain "0" gives
                // department 0.
                const int id = Number(piece, "departments", withSubtree ? piece.chopped(1) : piece);
                // The saved form: a positive number is a work site, zero or a negative one a
                // department; "+N" names a work site explicitly (work site 0 has no other form).
                const bool workSite = id > 0 || piece.startsWith(u'+');
                // A department's SDV_ID is the number's negation, which INT_MIN has not.
                if (!workSite && id == INT_MIN)
                    throw EUsageError(
                        QStringLiteral("В --departments нет подразделения с таким номером: %1").arg(piece));
                choice.Units.push_back({workSite, workSite ? id : -id, withSubtree});
            }
        }
    }
    return choice;
}

TCliPeople SelectCliPeople(TFbStatement& statement, const TCliPeopleChoice& choice, bool hasSubdivisions) {
    TPeopleSelection selection;
    if (choice.Source == TCliPeopleChoice::psPeople) {
        selection.SetEasyState(estPeople);
        selection.SetSelectList(choice.People);
        selection.PrepareSelectList(statement, {});
        return {selection.SelectList(), selection.GetDepartmentsString()};
    }
    // The index must exist before any row is ticked or looked up; with psUnits and an empty list,
    // no row is ticked here.
    selection.BuildIndex(statement, hasSubdivisions);
    const TPhisicalTable& index = *selection.DepartmentsIndex();
    // With neither option, Units is empty, so ticking every row is the whole choice.
    if (choice.Source == TCliPeopleChoice::psAllUnits) {
        for (int row = 0; row < selection.RowCount(); ++row)
            selection.SetChecked(row, true);
    }
    for (const TCliPeopleChoice::TUnit& unit : choice.Units) {
        // ID -1 ("none") always maps to row 0; the lookups return a negative row for a unit the
        // index lacks.
        const int row = unit.ID < 0     ? 0
                        : unit.WorkSite ? FindWorksiteRow(index, unit.ID)
                                        : FindDepartmentRow(index, unit.ID);
        if (row < 0)
            throw EPeopleSelectionError(
                unit.WorkSite ? QStringLiteral("В базе нет подразделения с WS_ID=%1").arg(unit.ID)
                              : QStringLiteral("В базе нет подразделения с SDV_ID=%1").arg(unit.ID));
        if (unit.WithSubtree)
            selection.CheckSubtree(row);
        else
            selection.SetChecked(row, true);
    }
    // The relation's filter only applies when some unit is left out.
    QStringList selectAll;
    // selectAll stays empty when every unit is ticked or when the statement has no owner relation.
    if (!selection.AllChecked())
        if (const TRelation* owner = GetOwnerRelation(&statement))
            selectAll = owner->FSelectAllSQL;
    selection.PrepareSelectList(statement, selectAll);
    return {selection.SelectList(), selection.GetDepartmentsString()};
}

void CheckNamedPeopleFound(const TCliPeopleChoice& choice, std::size_t computedPeople) {
    // Only a --people choice is checked; a units choice that yields nobody is not refused here.
    if (choice.Source == TCliPeopleChoice::psPeople && computedPeople == 0)
        throw EPeopleSelectionError(QStringLiteral("Среди указанных людей нет ни одного действующего "
                                                   "сотрудника: таких людей нет в базе или они в архиве."));
}
