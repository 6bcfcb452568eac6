/*
 * Builds the department index table from the database and mirrors it into a tree.
 * BuildDepartmentIndex writes the root row, then one row per work site, and then, when departments
 * exist, the departments outside any work site followed by those of each work site. All of this
 * goes through one reused statement, and the tree is filled only after every read has succeeded.
 * MirrorDepartmentIndex relies on DepartmentTreeParents, which builds on ParentDepartmentRows, so
 * each row's parent row is known before its node is added.
 */
#include "departmentindex.h"

#include "columns.h"
#include "fbstatement.h"
#include "zentroperror.h"

#include <QHash>

#include <array>

namespace {

const QString kWorksitesSQL = QStringLiteral("select WS_ID,WS_NAME from WORKSITE order by 2");

// Departments outside every work site, and those of one work site (:WS_ID): each tree from its
// root down, by depth and name.
const QString kFreeDepartmentsSQL =
    QStringLiteral("Select t.MINORID, t.MAJORID, t.MINORLEVEL, s.SDV_NAME, s.SDV_PARENT\r\n"
                   "from SDVTREE t, SUBDIVISIONS s where (MAJORID IN (select SDV_ID from SUBDIVISIONS where "
                   "(SDV_WS_ID is NULL) and (SDV_ID=SDV_PARENT))) and (s.SDV_ID = t.MINORID) ORDER BY 3,4;");
const QString kWorksiteDepartmentsSQL = QStringLiteral(
    "Select t.MINORID, t.MAJORID, t.MINORLEVEL, s.SDV_NAME, s.SDV_PARENT\r\n"
    "from SDVTREE t, SUBDIVISIONS s where (MAJORID IN (select SDV_ID from SUBDIVISIONS\r\n"
    "where (SDV_WS_ID = :WS_ID) and (SDV_ID=SDV_PARENT))) and (s.SDV_ID = t.MINORID) ORDER BY 3,4;");

// Drops trailing characters at or below the space code (blanks, tabs, line breaks, other control
// characters). It returns the input unchanged when nothing is dropped, so "Store  " becomes
// "Store".
QString TrimRight(const QString& text) {
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1) <= u' ')
        --length;
    return length == text.size() ? text : text.left(length);
}

// Columns are added in the order of TDepartmentIndexColumn, because the rest of the code reaches
// them by those numbers.
std::unique_ptr<TPhisicalTable> NewDepartmentIndex() {
    auto index = std::make_unique<TPhisicalTable>();
    const auto add = [&index](std::unique_ptr<TColumn> column, const char* name) {
        index->AddColumn(std::move(column))->Name = QString::fromLatin1(name);
    };
    add(std::make_unique<TIntegerColumn>(), "DEPARTMENTID");
    add(std::make_unique<TIntegerColumn>(), "SUBDEPARTMENTID");
    add(std::make_unique<TColumn>(), "NODENAME");
    add(std::make_unique<TOnlyIntegerColumn>(), "TREENODE");
    add(std::make_unique<TIntegerColumn>(), "PARENTID");
    return index;
}

void AddIndexRow(TPhisicalTable& index, int worksite, int department, const QString& name, int parent) {
    // TREENODE starts at 0 (no node) until MirrorDepartmentIndex stores the real handle.
    const std::array<QVariant, 5> row{worksite, department, name, 0, parent};
    index.AddRow(row);
}

// Appends the departments the executed statement returns, all of work site worksite.
void AddDepartments(TPhisicalTable& index, TFbStatement& statement, int worksite) {
    // ExecQuery runs whatever SQL and parameters the statement holds at that moment, so callers
    // set them first.
    for (statement.ExecQuery(); !statement.Eof(); statement.Next())
        AddIndexRow(index, worksite, statement.Field(0).AsInteger(), TrimRight(statement.Field(3).AsString()),
                    statement.Field(4).AsInteger());
}

// Throws instead of returning null, so the lookups below never work on a column of another type.
TIntegerColumn& IntegerColumn(const TCustomPhisicalTable& index, int column) {
    auto* integers = dynamic_cast<TIntegerColumn*>(&index.Columns(column));
    if (!integers)
        throw EZentropError(QStringLiteral("Таблица подразделений: столбец %1 не целочисленный").arg(column));
    return *integers;
}

// EndUpdate also when filling fails.
class TTreeUpdate {
public:
    // The update bracket opens here and closes in the destructor, so an exception from Clear,
    // AddNode or a column access still reaches EndUpdate.
    explicit TTreeUpdate(TDepartmentTreeSink& tree) : fTree(tree) { fTree.BeginUpdate(); }
    ~TTreeUpdate() { fTree.EndUpdate(); }
    TTreeUpdate(const TTreeUpdate&) = delete;
    TTreeUpdate& operator=(const TTreeUpdate&) = delete;

private:
    TDepartmentTreeSink& fTree;
};

} // namespace

std::unique_ptr<TPhisicalTable> BuildDepartmentIndex(TDepartmentTreeSink* tree, TFbStatement& statement,
                                                     const QString& rootCaption, bool hasSubdivisions) {
    auto index = NewDepartmentIndex();
    // Row 0 is the root, and the lookups return it for any negative ID.
    AddIndexRow(*index, -1, -1, TrimRight(rootCaption), -1);

    // The work-site IDs are kept so that the department query can run once per work site after the
    // work-site result has been read.
    std::vector<int> worksites;
    statement.SetSQL(kWorksitesSQL);
    for (statement.ExecQuery(); !statement.Eof(); statement.Next()) {
        const int worksite = statement.Field(0).AsInteger();
        worksites.push_back(worksite);
        AddIndexRow(*index, worksite, -1, TrimRight(statement.Field(1).AsString()), -1);
    }
    if (hasSubdivisions) {
        statement.SetSQL(kFreeDepartmentsSQL);
        AddDepartments(*index, statement, -1);
        // The SQL is set once; each pass only rebinds :WS_ID before AddDepartments runs it again.
        statement.SetSQL(kWorksiteDepartmentsSQL);
        for (const int worksite : worksites) {
            statement.ParamByName(QStringLiteral("WS_ID")).SetInteger(worksite);
            AddDepartments(*index, statement, worksite);
        }
    }
    statement.Close();

    // This is reached only when every read above succeeded, so a throwing query leaves the tree
    // unchanged.
    if (tree)
        MirrorDepartmentIndex(*tree, *index);
    return index;
}

void MirrorDepartmentIndex(TDepartmentTreeSink& tree, TCustomPhisicalTable& index) {
    // The parents and columns are resolved before the update bracket opens, so a failure here
    // leaves the tree untouched.
    const std::vector<int> parents = DepartmentTreeParents(index);
    const TIntegerColumn& worksites = IntegerColumn(index, dicDepartmentID);
    const TIntegerColumn& departments = IntegerColumn(index, dicSubDepartmentID);
    const TIntegerColumn& parentIDs = IntegerColumn(index, dicParentID);
    TIntegerColumn& nodes = IntegerColumn(index, dicTreeNode);
    const TColumn& names = index.Columns(dicNodeName);

    TTreeUpdate update(tree);
    tree.Clear();
    // Rows are visited in order and a parent row always precedes its child, so
    // nodes.GetInteger(parent) already holds the parent's handle. A parent of -1 adds the node at
    // the top level (0).
    for (int row = 0; row < index.RowCount(); ++row) {
        const int parent = parents[static_cast<std::size_t>(row)];
        const TDepartmentNodeData data{worksites.GetInteger(row), parentIDs.GetInteger(row),
                                       departments.GetInteger(row)};
        nodes.SetInteger(row,
                         tree.AddNode(parent < 0 ? 0 : nodes.GetInteger(parent), names.GetString(row), data));
    }
}

int FindWorksiteRow(const TCustomPhisicalTable& index, int worksiteID) {
    // A negative ID means the root, which is row 0 whenever the table has rows.
    if (worksiteID < 0)
        return index.RowCount() > 0 ? 0 : -1;
    // The work-site rows come first, so this ends early; departments of a work site the index
    // lacks do not stand in for it.
    const TIntegerColumn& worksites = IntegerColumn(index, dicDepartmentID);
    const TIntegerColumn& departments = IntegerColumn(index, dicSubDepartmentID);
    for (int row = 0; row < index.RowCount(); ++row)
        if (worksites.GetInteger(row) == worksiteID && departments.GetInteger(row) < 0)
            return row;
    return -1;
}

int FindDepartmentRow(const TCustomPhisicalTable& index, int departmentID) {
    if (departmentID < 0)
        return index.RowCount() > 0 ? 0 : -1;
    return IntegerColumn(index, dicSubDepartmentID).IndexOfInteger(departmentID);
}

QString DepartmentRowName(const TCustomPhisicalTable& index, int row) {
    return row < 0 ? QString() : index.Columns(dicNodeName).GetString(row);
}

std::vector<int> ParentDepartmentRows(const TCustomPhisicalTable& index) {
    const TIntegerColumn& departments = IntegerColumn(index, dicSubDepartmentID);
    const TIntegerColumn& parentIDs = IntegerColumn(index, dicParentID);
    const int count = index.RowCount();
    std::vector<int> parents(static_cast<std::size_t>(count), -1);
    // Department ID -> its first row; filled as the rows go by, so only earlier rows are found
    // and a parent always precedes its child even in a damaged tree.
    QHash<qint32, int> rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        const qint32 department = departments.GetInteger(row);
        if (department < 0)
            continue;
        const qint32 parent = parentIDs.GetInteger(row);
        // A department whose PARENTID equals its own ID is a tree root and keeps -1.
        if (parent != department)
            parents[static_cast<std::size_t>(row)] = rows.value(parent, -1);
        // With duplicate department IDs only the first row is registered, so later children link
        // to it.
        if (!rows.contains(department))
            rows.insert(department, row);
    }
    return parents;
}

std::vector<int> DepartmentTreeParents(const TCustomPhisicalTable& index) {
    std::vector<int> parents = ParentDepartmentRows(index);
    const TIntegerColumn& worksites = IntegerColumn(index, dicDepartmentID);
    const TIntegerColumn& departments = IntegerColumn(index, dicSubDepartmentID);
    for (int row = 0; row < index.RowCount(); ++row) {
        int& parent = parents[static_cast<std::size_t>(row)];
        // The root and work-site rows (negative department) stay at the top level with -1.
        if (parent < 0 && departments.GetInteger(row) >= 0) {
            // Depth 0, or the parent is missing: under the work site. The work-site row (or the
            // root) precedes every department, but a work site may be missing from a damaged
            // index: the department then stands at the top.
            const int anchor = FindWorksiteRow(index, worksites.GetInteger(row));
            // A free department has work site -1, for which FindWorksiteRow returns the root row
            // 0. If a department at row 5 has its work site at row 2, it gets parent 2. If the
            // work site is absent, the anchor is -1 and the department stays at the top. An anchor
            // at or after the row is also rejected.
            parent = anchor < row ? anchor : -1;
        }
    }
    return parents;
}
