/*
 * Keeps the state of a department-selection tree and the person list that a report uses. SetIndex
 * derives each row's parent row and the display order from the department index, and it resets
 * every check flag. The subtree actions and CheckStates depend on a parent row always coming
 * before its children in the index. Load and save go through one INI section. PrepareSelectList
 * then either refills the person list from the checked units or insists that the list is not
 * empty, depending on the mode.
 */
#include "peopleselection.h"

#include "chinifile.h"
#include "departmentindex.h"
#include "departmentpeople.h"
#include "translation.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

// Each node followed by its subtree, siblings in index order. Parents precede their children in
// the index, so one pass sizes the subtrees (backwards) and one places the rows (forwards).
std::vector<int> TreeOrderOf(const std::vector<int>& parents) {
    // Example: parents [-1,0,0,1] give sizes [4,2,1,1], positions [0,1,3,2] and order [0,1,3,2],
    // so row 3 is shown under row 1 and before row 2.
    const std::size_t count = parents.size();
    std::vector<int> size(count, 1);
    // The pass runs backwards. Because a child's index is above its parent's, each child's size is
    // already complete when it is added to its parent.
    for (std::size_t row = count; row-- > 0;)
        if (parents[row] >= 0)
            size[static_cast<std::size_t>(parents[row])] += size[row];
    // next[r]: where the next child of r goes; reused as the position of r itself first.
    std::vector<int> position(count), next(count);
    int top = 0;
    for (std::size_t row = 0; row < count; ++row) {
        const int parent = parents[row];
        // Top-level rows are packed from position 0 through top. A child takes its parent's
        // cursor, which then moves past that child's whole subtree.
        int& slot = parent < 0 ? top : next[static_cast<std::size_t>(parent)];
        position[row] = slot;
        slot += size[row];
        // A row's first child goes directly after the row.
        next[row] = position[row] + 1;
    }
    std::vector<int> order(count);
    for (std::size_t row = 0; row < count; ++row)
        order[static_cast<std::size_t>(position[row])] = static_cast<int>(row);
    return order;
}

// The numbers of a comma-separated list; pieces that are not numbers are skipped.
template <typename Use> void ForEachNumber(const QString& text, Use use) {
    // Each piece is trimmed and passed to toInt. Pieces that fail to convert, such as a blank
    // piece between two commas, never reach use.
    for (const QStringView piece : QStringView(text).split(u',')) {
        bool ok = false;
        const int value = piece.trimmed().toInt(&ok);
        if (ok)
            use(value);
    }
}

} // namespace

TPeopleSelection::TPeopleSelection() = default;
TPeopleSelection::~TPeopleSelection() = default;

void TPeopleSelection::BuildIndex(TFbStatement& statement, bool hasSubdivisions, TDepartmentTreeSink* tree) {
    // The index is built completely before SetIndex runs, so if the build throws, the current
    // index, flags and list stay as they were.
    SetIndex(BuildDepartmentIndex(tree, statement, TranslateText(QStringLiteral("<без подразделения>")),
                                  hasSubdivisions),
             hasSubdivisions);
}

// The parents, the order and the new flag list are computed into locals before any member is
// assigned. A throw from DepartmentTreeParents or TreeOrderOf therefore leaves the old selection
// whole.
void TPeopleSelection::SetIndex(std::unique_ptr<TPhisicalTable> index, bool hasSubdivisions) {
    std::vector<int> parents = DepartmentTreeParents(*index);
    std::vector<int> order = TreeOrderOf(parents);
    TBooleanList checked;
    // There is one flag per index row, so row numbers in fChecked, fParents and fTreeOrder all
    // refer to the same index rows.
    checked.SetCount(index->RowCount());
    fDepartmentsIndex = std::move(index);
    fParents = std::move(parents);
    fTreeOrder = std::move(order);
    fChecked = std::move(checked);
    fSelectList.Clear();
    fHasSubdivisions = hasSubdivisions;
}

void TPeopleSelection::ToggleChecked(int row) {
    fChecked.Put(row, !fChecked.Get(row));
}

void TPeopleSelection::CheckSubtree(int row) {
    ChangeSubtree(row, saCheck);
}

void TPeopleSelection::UncheckSubtree(int row) {
    ChangeSubtree(row, saUncheck);
}

void TPeopleSelection::InvertSubtree(int row) {
    ChangeSubtree(row, saInvert);
}

void TPeopleSelection::ChangeSubtree(int row, TSubtreeAction action) {
    // Get is called only for its range check, because the loop below writes through the raw array
    // without checks.
    fChecked.Get(row); // range check
    // Descendants follow their ancestors in the index: one forward pass finds them all.
    std::vector<char> inside(fParents.size(), 0);
    inside[static_cast<std::size_t>(row)] = 1;
    bool* flags = fChecked.Data();
    // The scan starts at row, since no descendant can come before it.
    for (std::size_t i = static_cast<std::size_t>(row); i < fParents.size(); ++i) {
        if (i != static_cast<std::size_t>(row)) {
            const int parent = fParents[i];
            // A parent below row lies outside the subtree; this includes -1 for top-level rows.
            // Otherwise inside[parent] was already decided, because parent < i. Example: parents
            // [-1,0,0,1] and row 1 mark rows 1 and 3 but not row 2.
            if (parent < row || !inside[static_cast<std::size_t>(parent)])
                continue;
            inside[i] = 1;
        }
        // saCheck sets the flag, saUncheck clears it and saInvert flips it.
        flags[i] = action == saInvert ? !flags[i] : action == saCheck;
    }
}

void TPeopleSelection::UncheckAll() {
    // Only the flags are cleared. The row count, the person list and the mode stay.
    std::fill(fChecked.Data(), fChecked.Data() + fChecked.Count(), false);
}

bool TPeopleSelection::AllChecked() const {
    // An empty index counts as not all checked.
    return fChecked.Count() > 0 && fChecked.IndexOf(false) < 0;
}

int TPeopleSelection::ParentRow(int row) const {
    fChecked.Get(row); // range check
    return fParents[static_cast<std::size_t>(row)];
}

bool TPeopleSelection::HasChildren(int row) const {
    fChecked.Get(row); // range check
    // This is a linear scan of every row's parent.
    return std::find(fParents.begin(), fParents.end(), row) != fParents.end();
}

std::vector<TDepartmentCheckState> TPeopleSelection::CheckStates() const {
    const std::size_t count = fParents.size();
    const bool* checked = fChecked.Data();
    // Per row: how many descendants it has and how many of them are checked.
    std::vector<int> descendants(count, 0), checkedDescendants(count, 0);
    // The pass runs backwards so that a row's own totals are complete before they are added to its
    // parent. Example: parents [-1,0,0,1] with flags [T,F,T,T] give row 0 three descendants, two
    // of them checked.
    for (std::size_t row = count; row-- > 0;) {
        const int parent = fParents[row];
        if (parent < 0)
            continue;
        descendants[static_cast<std::size_t>(parent)] += descendants[row] + 1;
        checkedDescendants[static_cast<std::size_t>(parent)] +=
            checkedDescendants[row] + (checked[row] ? 1 : 0);
    }
    std::vector<TDepartmentCheckState> states(count);
    for (std::size_t row = 0; row < count; ++row) {
        if (!checked[row])
            states[row] = checkedDescendants[row] > 0 ? dcsUncheckedPartly : dcsUnchecked;
        else
            states[row] = descendants[row] > 0 && checkedDescendants[row] == descendants[row]
                              ? dcsCheckedAll
                              : dcsCheckedPartly;
    }
    return states;
}

void TPeopleSelection::FillSelectListbyWorksites(TFbStatement& statement, const QStringList& selectAllSQL) {
    // Before any index has been built, no unit can be checked.
    if (!fDepartmentsIndex)
        throw EPeopleSelectionError(QStringLiteral("Необходимо отметить хотя бы одно подразделение."));
    SelectPeopleByDepartments(fSelectList, *fDepartmentsIndex, fChecked, statement, selectAllSQL,
                              fHasSubdivisions);
}

void TPeopleSelection::PrepareSelectList(TFbStatement& statement, const QStringList& selectAllSQL) {
    // In department mode the list is always rebuilt from the checked units. In people mode the
    // list the host set is kept and only has to be non-empty.
    if (fEasyState == estDepartment)
        FillSelectListbyWorksites(statement, selectAllSQL);
    else if (fSelectList.Count() == 0)
        throw EPeopleSelectionError(QStringLiteral("Необходимо выбрать хотя бы одного человека."));
}

void TPeopleSelection::LoadDepartments(const QString& SectionName, const QString& iniState,
                                       const QString& iniPeoples, const QString& iniDeparts,
                                       const QString& iniNoDepart, const QString& ini0Depart,
                                       const TChINIFile& INI) {
    // Everything is read first, so that a failing read changes nothing.
    const bool byDepartments = INI.ReadBool(SectionName, iniState, true);
    TBooleanList checked;
    // The new flags match the current row count and start unchecked, so the loaded units replace
    // the earlier checks instead of adding to them.
    checked.SetCount(fChecked.Count());
    // A negative row means the unit was not found, and it is skipped.
    const auto check = [&checked](int row) {
        if (row >= 0)
            checked.Put(row, true);
    };
    // Without an index no rows get checked, but the mode and person IDs are still loaded.
    if (fDepartmentsIndex) {
        const TPhisicalTable& index = *fDepartmentsIndex;
        if (INI.ReadBool(SectionName, ini0Depart, false))
            check(FindWorksiteRow(index, 0));
        // Row 0 is the root, stored under its own key.
        if (INI.ReadBool(SectionName, iniNoDepart, false))
            check(0);
        // A positive number is a work site ID and any other number is a negated department ID. For
        // example, "3,-5" checks work site 3 and department 5. INT_MIN is skipped because its
        // negation overflows int.
        ForEachNumber(INI.ReadString(SectionName, iniDeparts, QString()), [&](int unit) {
            if (unit > 0)
                check(FindWorksiteRow(index, unit));
            else if (unit != INT_MIN)
                check(FindDepartmentRow(index, -unit));
        });
    }
    TIntegerList people;
    ForEachNumber(INI.ReadString(SectionName, iniPeoples, QString()), [&people](int id) { people.Add(id); });

    // Members are assigned only after every read has finished.
    fEasyState = byDepartments ? estDepartment : estPeople;
    fChecked = std::move(checked);
    fSelectList = std::move(people);
}

void TPeopleSelection::SaveDepartments(const QString& SectionName, const QString& iniState,
                                       const QString& iniPeoples, const QString& iniDeparts,
                                       const QString& iniNoDepart, const QString& ini0Depart,
                                       TChINIFile& INI) const {
    QStringList units;
    bool worksite0 = false;
    if (fDepartmentsIndex) {
        const TColumn& worksites = fDepartmentsIndex->Columns(dicDepartmentID);
        const TColumn& departments = fDepartmentsIndex->Columns(dicSubDepartmentID);
        // The loop starts at row 1 because the root is written separately under iniNoDepart.
        for (int row = 1; row < RowCount(); ++row) {
            if (!fChecked[row])
                continue;
            const int department = departments.GetData(row).toInt();
            const int worksite = worksites.GetData(row).toInt();
            // A department ID of 0 or more marks a department row, saved negated. Otherwise a
            // positive work site ID is saved as it is, and work site 0 only sets its own flag.
            if (department >= 0)
                units.append(QString::number(-department));
            else if (worksite > 0)
                units.append(QString::number(worksite));
            else if (worksite == 0)
                worksite0 = true;
        }
    }
    QStringList people;
    people.reserve(fSelectList.Count());
    for (const qint32 id : fSelectList)
        people.append(QString::number(id));

    INI.WriteBool(SectionName, iniState, fEasyState == estDepartment);
    INI.WriteString(SectionName, iniDeparts, units.join(u','));
    // The RowCount guard keeps fChecked[0] from being read on an empty selection.
    INI.WriteBool(SectionName, iniNoDepart, RowCount() > 0 && fChecked[0]);
    INI.WriteBool(SectionName, ini0Depart, worksite0);
    INI.WriteString(SectionName, iniPeoples, people.join(u','));
}

void TPeopleSelection::LoadDefault() {
    // The index and its rows stay; only the flags, the list and the mode are reset.
    UncheckAll();
    fSelectList.Clear();
    fEasyState = estDepartment;
}

QString TPeopleSelection::GetDepartmentsString() const {
    if (fEasyState == estPeople)
        return QString();
    // Before any index exists, AllChecked is false and fTreeOrder is empty, so the result is an
    // empty string.
    if (AllChecked())
        return TranslateText(QStringLiteral("<все>"));
    QString text;
    // Names are joined in fTreeOrder rather than index order, so they follow the tree as it is
    // displayed.
    for (const int row : fTreeOrder) {
        if (!fChecked[row])
            continue;
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += DepartmentRowName(*fDepartmentsIndex, row);
    }
    return text;
}

QString TPeopleSelection::SelectCountText() const {
    if (fSelectList.Count() == 0)
        return TranslateText(QStringLiteral("Не выбрано."));
    return TranslateText(QStringLiteral("Выбрано человек: ")) + QString::number(fSelectList.Count()) + u'.';
}
