// The department index, the tree that mirrors it, its lookups, and the department names the
// reports print.
#include "columns.h"
#include "departmentindex.h"
#include "departmentnames.h"
#include "fberror.h"
#include "test_departmentfixture.h"

#include <string>

namespace {

using namespace DepartmentRows;

// One index row reduced to the four columns these tests compare; the defaulted equality lets
// EXPECT_EQ compare whole vectors of rows, and PrintTo below gives gtest a readable form of a row
// when they differ.
struct TIndexRow {
    int Worksite;
    int Department;
    QString Name;
    int Parent;
    bool operator==(const TIndexRow&) const = default;
};

void PrintTo(const TIndexRow& row, std::ostream* os) {
    *os << '(' << row.Worksite << ", " << row.Department << ", " << row.Name.toStdString() << ", "
        << row.Parent << ')';
}

// Reads every row in order; the column dicDepartmentID holds the work-site id and
// dicSubDepartmentID the department id, so row A reads (1, 10, "A", 10). TREENODE is left out
// because it stays null when no tree is given.
std::vector<TIndexRow> RowsOf(const TCustomPhisicalTable& index) {
    std::vector<TIndexRow> rows;
    for (int row = 0; row < index.RowCount(); ++row)
        rows.push_back({index.Columns(dicDepartmentID).GetData(row).toInt(),
                        index.Columns(dicSubDepartmentID).GetData(row).toInt(),
                        index.Columns(dicNodeName).GetString(row),
                        index.Columns(dicParentID).GetData(row).toInt()});
    return rows;
}

// Only the name column, in row order; the names tables keep the index's row order, so position i
// is index row i.
std::vector<QString> NamesOf(const TCustomPhisicalTable& table) {
    std::vector<QString> names;
    for (int row = 0; row < table.RowCount(); ++row)
        names.push_back(table.Columns(dicNodeName).GetString(row));
    return names;
}

// A tree that records what it is told; its handles are its own numbers (10, 20, ...).
class TRecordingTree : public TDepartmentTreeSink {
public:
    // Parent is the handle AddNode received, 0 for a top-level node, as the mirror test expects.
    struct TNode {
        int Parent;
        QString Text;
        TDepartmentNodeData Data;
    };

    void BeginUpdate() override { Calls.push_back("begin"); }
    void EndUpdate() override { Calls.push_back("end"); }
    // Clearing also drops the recorded nodes, so after a rebuild Nodes[i] lines up with index row
    // i.
    void Clear() override {
        Calls.push_back("clear");
        Nodes.clear();
    }
    int AddNode(int parent, const QString& text, const TDepartmentNodeData& data) override {
        // Consecutive additions are recorded as a single "add", so the expected call list does not
        // depend on how many nodes are added.
        if (Calls.back() != "add")
            Calls.push_back("add");
        Nodes.push_back({parent, text, data});
        // Handles count up in steps of ten: the first node added gets 10 and the third gets 30,
        // matching HandleOf for the row added in that position.
        return static_cast<int>(Nodes.size()) * 10;
    }

    std::vector<std::string> Calls;
    std::vector<TNode> Nodes;
};

// Handle expected for an index row when the tree is filled in row order: row 0 gives 10, row 7
// gives 80.
int HandleOf(int row) {
    return (row + 1) * 10;
}

} // namespace

TEST_F(DepartmentTest, IndexListsRootWorksitesThenDepartmentsByDepthAndName) {
    // A null sink means no tree; the caption names the root row, and true asks for departments as
    // well as work sites.
    const auto index = BuildDepartmentIndex(nullptr, fStatement, QStringLiteral("<корень>"), true);

    const std::vector<QString> columns{index->Columns(0).Name, index->Columns(1).Name, index->Columns(2).Name,
                                       index->Columns(3).Name, index->Columns(4).Name};
    EXPECT_EQ(columns,
              (std::vector<QString>{"DEPARTMENTID", "SUBDEPARTMENTID", "NODENAME", "TREENODE", "PARENTID"}));
    // Row 0 is the root with -1 everywhere, and work sites follow with department -1. A department
    // directly under its work site carries its own id as parent (A is 10 with parent 10). A deeper
    // one carries its parent's id (C, 13, under B, 11).
    const std::vector<TIndexRow> expected{
        {-1, -1, "<корень>", -1}, {1, -1, "S", -1},       {0, -1, "Администрация", -1},
        {3, -1, "Склад", -1},     {-1, 20, "Охрана", 20}, {-1, 21, "Пост", 20},
        {1, 10, "A", 10},         {1, 11, "B", 10},       {1, 12, "Альфа", 10},
        {1, 13, "C", 11},         {3, 30, "Приемка", 30}};
    EXPECT_EQ(RowsOf(*index), expected);
    // With no tree there is no handle to store in any row.
    for (int row = 0; row < index->RowCount(); ++row)
        EXPECT_TRUE(index->Columns(dicTreeNode).IsNull(row)) << row;
}

TEST_F(DepartmentTest, TreeMirrorsIndexInOneUpdateBracket) {
    TRecordingTree tree;
    // This first fill leaves nodes in the tree that the second build has to clear inside its own
    // bracket.
    BuildDepartmentIndex(&tree, fStatement, QString(), true); // a first fill, to be cleared
    tree.Calls.clear();
    const auto index = BuildDepartmentIndex(&tree, fStatement, QStringLiteral("<корень>"), true);

    EXPECT_EQ(tree.Calls, (std::vector<std::string>{"begin", "clear", "add", "end"}));
    ASSERT_EQ(tree.Nodes.size(), std::size_t(Count));
    // Index row of each node's expected parent, -1 meaning top level. The root and the work sites
    // are top level. A self-parented department hangs under its work-site row: A under S, and
    // Охрана under the root for work site -1. A deeper department hangs under its parent
    // department's row.
    const int parentRows[Count] = {-1, -1, -1, -1, Root, Okhrana, S, A, A, B, Sklad};
    for (int row = 0; row < Count; ++row) {
        SCOPED_TRACE(row);
        const TRecordingTree::TNode& node = tree.Nodes[std::size_t(row)];
        // Top-level nodes get parent handle 0; any other node gets its parent row's handle, e.g.
        // C's parent B is row 7, so 80.
        EXPECT_EQ(node.Parent, parentRows[row] < 0 ? 0 : HandleOf(parentRows[row]));
        EXPECT_EQ(node.Text, index->Columns(dicNodeName).GetString(row));
        // The index stores each node's handle in its TREENODE column.
        EXPECT_EQ(index->Columns(dicTreeNode).GetData(row).toInt(), HandleOf(row));
    }
    const auto record = [&tree](int row) {
        const TDepartmentNodeData& data = tree.Nodes[std::size_t(row)].Data;
        // Node data as work site, parent department, department: the root is all -1, a work site
        // has only its own id, and C is (1, 11, 13).
        return std::vector<int>{data.WorksiteID, data.ParentID, data.DepartmentID};
    };
    EXPECT_EQ(record(Root), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(record(Admin), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(record(C), (std::vector<int>{1, 11, 13}));
    EXPECT_EQ(record(Post), (std::vector<int>{-1, 20, 21}));
}

TEST_F(DepartmentTest, DatabaseWithoutDepartmentsHasWorksitesOnly) {
    TDepartmentSession session(NoDepartmentsFile());
    TFbStatement& statement = session.Statement;

    const auto index = BuildDepartmentIndex(nullptr, statement, QString(), false);
    // An empty caption gives the root an empty name; with departments not asked for, only work
    // sites S and T follow it.
    EXPECT_EQ(RowsOf(*index), (std::vector<TIndexRow>{{-1, -1, "", -1}, {1, -1, "S", -1}, {2, -1, "T", -1}}));

    // Asking it for departments fails before the tree is touched.
    TRecordingTree tree;
    // Asking for departments from a database without them throws EFbError; the tree recorded no
    // call at all, so the failure comes before BeginUpdate.
    EXPECT_THROW(BuildDepartmentIndex(&tree, statement, QString(), true), EFbError);
    EXPECT_TRUE(tree.Calls.empty());
}

TEST_F(DepartmentTest, LookupsByWorksiteAndByDepartment) {
    const auto index = BuildDepartmentIndex(nullptr, fStatement, QStringLiteral("<корень>"), true);
    struct TCase {
        int Worksite, WorksiteRow, Department, DepartmentRow;
    };
    // Both tested negative ids, -1 and -7, resolve to the root row; an id the index lacks, 99,
    // gives -1 for either lookup.
    const TCase cases[] = {
        {-1, Root, -1, Root}, {-7, Root, -7, Root}, {1, S, 10, A},
        {0, Admin, 13, C},    {3, Sklad, 21, Post}, {99, -1, 99, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Worksite << ' ' << c.Department);
        EXPECT_EQ(FindWorksiteRow(*index, c.Worksite), c.WorksiteRow);
        EXPECT_EQ(FindDepartmentRow(*index, c.Department), c.DepartmentRow);
    }
    // Row -1 yields an empty name rather than failing.
    EXPECT_EQ(DepartmentRowName(*index, FindDepartmentRow(*index, 99)), QString());
    EXPECT_EQ(DepartmentRowName(*index, FindWorksiteRow(*index, 3)), "Склад");
}

// Modes 0 and 2 give each row its own name. Mode 1 puts the work site's name and the separator in
// front. Mode 3 puts the whole chain of parent departments in front as well. An unknown mode such
// as 7 acts like 0. Departments of work site -1 start with "/" because the root's name is empty
// here.
TEST_F(DepartmentTest, NamesInEachMode) {
    struct TCase {
        int Mode;
        std::vector<QString> Names;
    };
    const std::vector<QString> own{"",  "S", "Администрация", "Склад", "Охрана", "Пост",
                                   "A", "B", "Альфа",         "C",     "Приемка"};
    const TCase cases[] = {
        {0, own},
        {1,
         {"", "S", "Администрация", "Склад", "/Охрана", "/Пост", "S/A", "S/B", "S/Альфа", "S/C",
          "Склад/Приемка"}},
        {2, own},
        {3,
         {"", "S", "Администрация", "Склад", "/Охрана", "/Охрана/Пост", "S/A", "S/A/B", "S/A/Альфа",
          "S/A/B/C", "Склад/Приемка"}},
        {7, own}, // read as 0
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        const auto names = BuildDepartmentNames(fStatement, QString(), {c.Mode, QStringLiteral("/"), true});
        EXPECT_EQ(NamesOf(*names), c.Names);
        // The names table has three columns and keeps the index's work-site and department ids in
        // the same row order, so row C still holds 1 and 13.
        ASSERT_EQ(names->ColumnCount(), 3);
        EXPECT_EQ(names->Columns(dicDepartmentID).GetData(C).toInt(), 1);
        EXPECT_EQ(names->Columns(dicSubDepartmentID).GetData(C).toInt(), 13);
    }
}

TEST_F(DepartmentTest, NamesOfAnIndexMissingAWorksiteOrAParent) {
    const TDepartmentOptions slash{0, QStringLiteral("/"), true};
    const auto withMode = [&slash](int mode) {
        TDepartmentOptions options = slash;
        options.DepStringMode = mode;
        return options;
    };
    const auto withoutS = BuildDepartmentIndex(nullptr, fStatement, QString(), true);
    // DeleteRow shifts every later row up by one, so the departments A..C now sit at rows
    // A-1..C-1.
    withoutS->DeleteRow(S); // rows of A..C now refer to a work site the index lacks
    const auto sub = [](const std::vector<QString>& names) {
        // Picks the four departments of S from their shifted rows, the range [A-1, C).
        return std::vector<QString>(names.begin() + A - 1, names.begin() + C);
    };
    // In mode 0 the placeholder replaces the whole name when the work site is missing; modes 1 and
    // 3 keep the department part after it.
    EXPECT_EQ(sub(NamesOf(*DepartmentNamesFromIndex(*withoutS, withMode(0)))),
              (std::vector<QString>{"<неизвестно>", "<неизвестно>", "<неизвестно>", "<неизвестно>"}));
    EXPECT_EQ(
        sub(NamesOf(*DepartmentNamesFromIndex(*withoutS, withMode(1)))),
        (std::vector<QString>{"<неизвестно>/A", "<неизвестно>/B", "<неизвестно>/Альфа", "<неизвестно>/C"}));
    EXPECT_EQ(sub(NamesOf(*DepartmentNamesFromIndex(*withoutS, withMode(3)))),
              (std::vector<QString>{"<неизвестно>/A", "<неизвестно>/A/B", "<неизвестно>/A/Альфа",
                                    "<неизвестно>/A/B/C"}));

    const auto withoutA = BuildDepartmentIndex(nullptr, fStatement, QString(), true);
    // B and Альфа now name a parent, 10, that no row holds; after the shift they sit at rows A and
    // A+1, so the names from row A onward are B, Альфа and C.
    withoutA->DeleteRow(A);
    const std::vector<QString> names = NamesOf(*DepartmentNamesFromIndex(*withoutA, withMode(3)));
    EXPECT_EQ(std::vector<QString>(names.begin() + A, names.begin() + C),
              (std::vector<QString>{"<неизвесно>/B", "<неизвесно>/Альфа", "<неизвесно>/B/C"}));
}

// In mode 3 the pair is the department's full path and the path below the work site. In the other
// modes it is the work site's name and the department's name as that mode prints it. Units the
// table lacks and the root give two empty strings.
TEST_F(DepartmentTest, PersonDepartmentPair) {
    struct TCase {
        int Mode, Worksite, Department;
        QString First, Second;
    };
    const TCase cases[] = {
        {3, 1, 11, "S/A/B", "A/B"}, // the full path, and the path below the work site
        {3, 1, 13, "S/A/B/C", "A/B/C"},
        {3, 1, 10, "S/A", "A"},
        {3, 1, -1, "S", ""}, // no department: nothing to rebuild
        {3, -1, 21, "/Охрана/Пост", "Охрана/Пост"},
        {0, 1, 11, "S", "B"},
        {1, 1, 11, "S", "S/B"},
        {2, 3, 30, "Склад", "Приемка"},
        {0, 99, 98, "", ""}, // units the names table does not know
        {0, -1, -1, "", ""}, // the root, captioned "" by the reports
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Mode << ' ' << c.Worksite << ' ' << c.Department);
        const TDepartmentOptions options{c.Mode, QStringLiteral("/"), true};
        // The names are built with the same options the pair receives, since the pair reads its
        // names from this table.
        const auto names = BuildDepartmentNames(fStatement, QString(), options);
        const TDepartmentPair pair = PersonDepartmentPair(*names, c.Worksite, c.Department, options);
        EXPECT_EQ(pair.WorkSite, c.First);
        EXPECT_EQ(pair.WorkSubSite, c.Second);
    }
}
