// Selecting people by ticked units, and the selection state the people-selection frame shows:
// subtree actions, the departments text, saved selections and the checks of the host's OK.
#include "chinifile.h"
#include "columns.h"
#include "departmentindex.h"
#include "departmentpeople.h"
#include "peopleselection.h"
#include "test_departmentfixture.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace DepartmentRows;

// Conditions for every unit but Приемка, one per index row in row order. The root needs both ids
// null, a work site needs its id with no department, and a department needs only its own id. Tests
// append Приемка's (ow_sdv_id=30) or wrap this text as each case requires.
const QString kConditionsOfAll =
    "((ow_ws_id is NULL)and(ow_sdv_id is NULL))or((ow_ws_id=1)and(ow_sdv_id is NULL))or"
    "((ow_ws_id=0)and(ow_sdv_id is NULL))or((ow_ws_id=3)and(ow_sdv_id is "
    "NULL))or(ow_sdv_id=20)or(ow_sdv_id=21)or"
    "(ow_sdv_id=10)or(ow_sdv_id=11)or(ow_sdv_id=12)or(ow_sdv_id=13)";
// What RelationFilter gives for kOwnerSelectAll: each line after the WHERE line, each one ended by
// "\r".
const QString kFilter = "OW_ARCHIVE=0\rAND\r((OW_TYPE<>2) or (OW_TYPE is NULL))\r";

// Builds two indexes from one database: fIndex with a root caption, passed to the SQL functions,
// and the one fSelection keeps. Both have Count rows in DepartmentRows order, so the row constants
// address either.
class DepartmentSelectionTest : public DepartmentTest {
protected:
    void SetUp() override {
        DepartmentTest::SetUp();
        fIndex = BuildDepartmentIndex(nullptr, fStatement, QStringLiteral("<без подразделения>"), true);
        fSelection.BuildIndex(fStatement, true);
    }
    // Ticked rows in ascending row order, which is why expectations list Склад before A.
    std::vector<int> Checked() const {
        std::vector<int> rows;
        for (int row = 0; row < fSelection.RowCount(); ++row)
            if (fSelection.Checked(row))
                rows.push_back(row);
        return rows;
    }

    std::unique_ptr<TPhisicalTable> fIndex;
    TPeopleSelection fSelection;
};

} // namespace

// Only a line exactly equal to "WHERE" starts the filter, and everything after the first such line
// is kept, later WHERE lines included. With no such line, or nothing after it, the filter is
// empty.
TEST(RelationFilter, LinesAfterTheLineWhere) {
    struct TCase {
        QStringList Lines;
        QString Filter;
    };
    const TCase cases[] = {
        {kOwnerSelectAll, kFilter},
        {{"SELECT", "OW_ID", "FROM OWNER"}, ""},
        {{"SELECT", "FROM OWNER", "WHERE"}, ""},
        {{"SELECT", "FROM OWNER", "WHERE OW_ARCHIVE=0"}, ""}, // not a line of its own
        {{"SELECT", "FROM OWNER", "where", "1=1"}, ""},       // compared exactly
        {{"WHERE", "1=1", "WHERE", "2=2"}, "1=1\rWHERE\r2=2\r"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RelationFilter(c.Lines), c.Filter) << c.Lines.join(u'|').toStdString();
}

// With every unit ticked, the OR-joined conditions stay unparenthesised and the relation filter is
// dropped, so even the archived person 107 is returned.
TEST_F(DepartmentSelectionTest, EveryUnitTickedSelectsEverybodyWithoutTheRelationFilter) {
    const TBooleanList all =
        CheckedRows(Count, {Root, S, Admin, Sklad, Okhrana, Post, A, B, Alfa, C, Priemka});
    EXPECT_EQ(PeopleByDepartmentsSQL(*fIndex, all, kOwnerSelectAll, true),
              "select ow_id from owner where " + kConditionsOfAll + "or(ow_sdv_id=30)");

    TIntegerList people;
    SelectPeopleByDepartments(people, *fIndex, all, fStatement, kOwnerSelectAll, true);
    std::vector<int> ids = ToVector(people);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107})); // the archived one too
}

TEST_F(DepartmentSelectionTest, OneUnitUntickedAddsTheRelationFilter) {
    const TBooleanList allButPriemka =
        CheckedRows(Count, {Root, S, Admin, Sklad, Okhrana, Post, A, B, Alfa, C});
    // Any unticked unit puts the conditions in parentheses and ANDs the relation filter. Select
    // lines without a WHERE line give an empty filter, leaving only the parenthesised conditions.
    EXPECT_EQ(PeopleByDepartmentsSQL(*fIndex, allButPriemka, kOwnerSelectAll, true),
              "select ow_id from owner where (" + kConditionsOfAll + ") and (" + kFilter + ")");
    EXPECT_EQ(PeopleByDepartmentsSQL(*fIndex, allButPriemka, {"SELECT", "FROM OWNER"}, true),
              "select ow_id from owner where (" + kConditionsOfAll + ")");

    TIntegerList people;
    SelectPeopleByDepartments(people, *fIndex, allButPriemka, fStatement, kOwnerSelectAll, true);
    std::vector<int> ids = ToVector(people);
    std::sort(ids.begin(), ids.end());
    // 107 is archived, so the added filter excludes it.
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 103, 104, 106}));
}

// A ticked unit matches only people recorded directly against it; ticking a parent does not reach
// the people of its descendants.
TEST_F(DepartmentSelectionTest, EachUnitCoversOnlyItsDirectPeople) {
    struct TCase {
        std::vector<int> Rows;
        std::vector<int> People;
    };
    const TCase cases[] = {
        {{Root}, {100}}, // neither work site nor department: not 104 of Пост, not 101 of S
        {{S}, {101}},    // the work site without its departments
        {{A}, {}},       // nobody directly in A
        {{B}, {102}},    // 107 is archived
        {{B, C, Post}, {102, 103, 104}},
        {{Admin}, {106}}, // work site 0
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rows " << testing::PrintToString(c.Rows));
        TBooleanList checked;
        checked.SetCount(Count);
        for (const int row : c.Rows)
            checked.Put(row, true);
        // Seeded with 7 so the failing case can show the list is left as it was.
        TIntegerList people{7};
        if (c.People.empty()) {
            // An empty result raises this message instead of returning an empty list.
            EXPECT_EQ(ErrorText([&] {
                          SelectPeopleByDepartments(people, *fIndex, checked, fStatement, kOwnerSelectAll,
                                                    true);
                      }),
                      "В отмеченные подразделения не входит ни одного человека.");
            EXPECT_EQ(ToVector(people), std::vector<int>{7}); // kept
            continue;
        }
        SelectPeopleByDepartments(people, *fIndex, checked, fStatement, kOwnerSelectAll, true);
        std::vector<int> ids = ToVector(people);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.People);
    }
}

// Nothing ticked is rejected with its own message, and the list keeps its previous contents.
TEST_F(DepartmentSelectionTest, NothingTickedIsRefused) {
    TIntegerList people{7, 8};
    EXPECT_EQ(ErrorText([&] {
                  SelectPeopleByDepartments(people, *fIndex, CheckedRows(Count, {}), fStatement,
                                            kOwnerSelectAll, true);
              }),
              "Необходимо отметить хотя бы одно подразделение.");
    EXPECT_EQ(ToVector(people), (std::vector<int>{7, 8}));
}

TEST_F(DepartmentSelectionTest, WithoutDepartmentsWorksitesSelectAllTheirPeople) {
    TDepartmentSession session(NoDepartmentsFile());
    TFbStatement& statement = session.Statement;
    // Without departments the conditions test only ow_ws_id, with the root row matched as NULL.
    const auto index = BuildDepartmentIndex(nullptr, statement, QString(), false); // root, S, T

    EXPECT_EQ(PeopleByDepartmentsSQL(*index, CheckedRows(3, {0, 1, 2}), kOwnerSelectAll, false),
              "select ow_id from owner where (ow_ws_id is NULL)or(ow_ws_id=1)or(ow_ws_id=2)");
    TIntegerList people;
    // Ticking rows 0 and 2 but not 1 leaves a unit out, so the filter is added. The statement
    // keeps the SQL it last ran, which the next check reads.
    SelectPeopleByDepartments(people, *index, CheckedRows(3, {0, 2}), statement, kOwnerSelectAll, false);
    EXPECT_EQ(statement.SQL(),
              "select ow_id from owner where ((ow_ws_id is NULL)or(ow_ws_id=2)) and (" + kFilter + ")");
    std::vector<int> ids = ToVector(people);
    std::sort(ids.begin(), ids.end());
    // 200 belongs to no work site and 202 to T.
    EXPECT_EQ(ids, (std::vector<int>{200, 202}));
}

// ParentRow follows the tree rather than the parent column: S is top level, so -1. TreeOrder walks
// the tree depth first, each node before its children, siblings in row order. For example, B's
// child C comes before A's later child Альфа.
TEST_F(DepartmentSelectionTest, SubtreeActionsFollowTheTree) {
    EXPECT_EQ(fSelection.ParentRow(C), B);
    EXPECT_EQ(fSelection.ParentRow(Post), Okhrana);
    EXPECT_EQ(fSelection.ParentRow(Okhrana), Root);
    EXPECT_EQ(fSelection.ParentRow(S), -1);
    EXPECT_TRUE(fSelection.HasChildren(Root));
    EXPECT_FALSE(fSelection.HasChildren(Admin));
    EXPECT_EQ(fSelection.TreeOrder(),
              (std::vector<int>{Root, Okhrana, Post, S, A, B, C, Alfa, Admin, Sklad, Priemka}));

    fSelection.SetChecked(Sklad, true);
    // Ticks A and everything below it: B, Альфа and C.
    fSelection.CheckSubtree(A);
    EXPECT_EQ(Checked(), (std::vector<int>{Sklad, A, B, Alfa, C}));
    // Flips B and its child C, leaving A and Альфа ticked.
    fSelection.InvertSubtree(B);
    EXPECT_EQ(Checked(), (std::vector<int>{Sklad, A, Alfa}));
    // Flips S and all its departments: S, B and C turn on while A and Альфа turn off.
    fSelection.InvertSubtree(S);
    EXPECT_EQ(Checked(), (std::vector<int>{S, Sklad, B, C}));
    fSelection.UncheckSubtree(Root); // Охрана and Пост hang under the root, S does not
    fSelection.ToggleChecked(Post);
    EXPECT_EQ(Checked(), (std::vector<int>{S, Sklad, Post, B, C}));
    // Clears S, B and C; Склад and Пост stay ticked.
    fSelection.UncheckSubtree(S);
    EXPECT_EQ(Checked(), (std::vector<int>{Sklad, Post}));

    // The root is unticked with a ticked descendant, so UncheckedPartly. Склад is ticked with its
    // child Приемка unticked, so CheckedPartly. A ticked leaf such as Пост also reads
    // CheckedPartly. S has nothing ticked under it, so Unchecked. Ticking Склад's whole subtree
    // makes it CheckedAll.
    const std::vector<TDepartmentCheckState> states = fSelection.CheckStates();
    EXPECT_EQ(states[Root], dcsUncheckedPartly);
    EXPECT_EQ(states[Post], dcsCheckedPartly); // a checked leaf
    EXPECT_EQ(states[S], dcsUnchecked);
    EXPECT_EQ(states[Sklad], dcsCheckedPartly);
    fSelection.CheckSubtree(Sklad);
    EXPECT_EQ(fSelection.CheckStates()[Sklad], dcsCheckedAll);
}

TEST_F(DepartmentSelectionTest, DepartmentsStringNamesTheTickedUnitsInTreeOrder) {
    for (const int row : {Root, Alfa, C})
        fSelection.SetChecked(row, true);
    // Ticked names in tree order, so C before Альфа, joined by ", ", with the root named by its
    // caption.
    EXPECT_EQ(fSelection.GetDepartmentsString(), "<без подразделения>, C, Альфа");
    fSelection.SetEasyState(estPeople);
    // In people mode the text is empty whatever is ticked.
    EXPECT_EQ(fSelection.GetDepartmentsString(), "");
    fSelection.SetEasyState(estDepartment);
    for (const int row : {S, Admin, Sklad, Okhrana, Post, A, B, Priemka})
        fSelection.SetChecked(row, true);
    // All units ticked collapse to "<все>".
    EXPECT_EQ(fSelection.GetDepartmentsString(), "<все>");
    fSelection.UncheckAll();
    EXPECT_EQ(fSelection.GetDepartmentsString(), "");
}

TEST_F(DepartmentSelectionTest, SavedDepartsSkipWhatIsNoUnit) {
    QTemporaryDir dir;
    TChINIFile ini(dir.filePath("NoPresent.ini"));
    // A positive saved id names a work site and a negative one a department, so 3 ticks Склад and
    // -12 ticks Альфа. "x" and the ids no row has, 99 and -98, are skipped. In Owners, 5 and 7 are
    // kept and the empty and unreadable entries are dropped.
    ini.WriteString("Scheme_1", "Departs", "3,-12,x, 99,-98");
    ini.WriteString("Scheme_1", "Owners", "5,,x,7");
    // A false State selects people mode.
    ini.WriteBool("Scheme_1", "State", false);
    fSelection.SetChecked(S, true); // loading starts from nothing checked

    fSelection.LoadDepartments("Scheme_1", "State", "Owners", "Departs", "NullDepart", "0Depart", ini);
    EXPECT_EQ(Checked(), (std::vector<int>{Sklad, Alfa}));
    EXPECT_EQ(ToVector(fSelection.SelectList()), (std::vector<int>{5, 7}));
    EXPECT_EQ(fSelection.EasyState(), estPeople);

    // NullDepart ticks the root and 0Depart ticks work site 0, Администрация. With State missing,
    // the mode falls back to departments.
    ini.WriteBool("Scheme_1", "0Depart", true);
    ini.WriteBool("Scheme_1", "NullDepart", true);
    ini.WriteString("Scheme_1", "Departs", "");
    ini.DeleteKey("Scheme_1", "State");
    fSelection.LoadDepartments("Scheme_1", "State", "Owners", "Departs", "NullDepart", "0Depart", ini);
    EXPECT_EQ(Checked(), (std::vector<int>{Root, Admin}));
    EXPECT_EQ(fSelection.EasyState(), estDepartment);
}

TEST_F(DepartmentSelectionTest, SaveAndLoadRoundTrip) {
    QTemporaryDir dir;
    TChINIFile ini(dir.filePath("StdReport.ini"));
    for (const int row : {Root, Admin, S, Okhrana, C, Priemka})
        fSelection.SetChecked(row, true);
    fSelection.SetSelectList(TIntegerList{102, 100});
    fSelection.SetEasyState(estPeople);
    fSelection.SaveDepartments("Scheme_2", "State", "Owners", "Departs", "NullDepart", "0Depart", ini);

    // Saving uses the same encoding: S as 1, Охрана -20, C -13, Приемка -30. The root and work
    // site 0 go to their own flags rather than into Departs.
    EXPECT_EQ(ini.ReadString("Scheme_2", "Departs", "?"), "1,-20,-13,-30");
    EXPECT_EQ(ini.ReadString("Scheme_2", "NullDepart", "?"), "1");
    EXPECT_EQ(ini.ReadString("Scheme_2", "0Depart", "?"), "1");
    EXPECT_EQ(ini.ReadString("Scheme_2", "State", "?"), "0");
    EXPECT_EQ(ini.ReadString("Scheme_2", "Owners", "?"), "102,100");

    TPeopleSelection loaded;
    loaded.BuildIndex(fStatement, true);
    // A fresh selection on the same index loads back the same ticks, list and mode.
    loaded.LoadDepartments("Scheme_2", "State", "Owners", "Departs", "NullDepart", "0Depart", ini);
    for (int row = 0; row < Count; ++row)
        EXPECT_EQ(loaded.Checked(row), fSelection.Checked(row)) << row;
    EXPECT_EQ(ToVector(loaded.SelectList()), (std::vector<int>{102, 100}));
    EXPECT_EQ(loaded.EasyState(), estPeople);

    // LoadDefault resets to department mode, an empty list and nothing ticked.
    loaded.LoadDefault();
    EXPECT_EQ(loaded.EasyState(), estDepartment);
    EXPECT_EQ(loaded.SelectList().Count(), 0);
    EXPECT_FALSE(loaded.CheckedRows().IndexOf(true) >= 0);
}

TEST_F(DepartmentSelectionTest, HostOkFillsOrChecksTheList) {
    EXPECT_EQ(fSelection.SelectCountText(), "Не выбрано.");

    // By departments the list is filled and the mode stays, for the report's departments text.
    fSelection.SetChecked(B, true);
    fSelection.SetChecked(C, true);
    // In department mode the list is filled from the ticked units through the database: B and C
    // give 102 and 103.
    fSelection.PrepareSelectList(fStatement, kOwnerSelectAll);
    EXPECT_EQ(fSelection.EasyState(), estDepartment);
    std::vector<int> ids = ToVector(fSelection.SelectList());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{102, 103}));
    EXPECT_EQ(fSelection.SelectCountText(), "Выбрано человек: 2.");
    EXPECT_EQ(fSelection.GetDepartmentsString(), "B, C");

    fSelection.UncheckAll();
    EXPECT_EQ(ErrorText([&] { fSelection.PrepareSelectList(fStatement, kOwnerSelectAll); }),
              "Необходимо отметить хотя бы одно подразделение.");

    // By people an empty list is refused; a chosen one passes as it is.
    fSelection.LoadDefault();
    fSelection.SetEasyState(estPeople);
    // In people mode an empty list is refused with a message of its own.
    EXPECT_EQ(ErrorText([&] { fSelection.PrepareSelectList(fStatement, kOwnerSelectAll); }),
              "Необходимо выбрать хотя бы одного человека.");
    fSelection.SetSelectList(TIntegerList{42});
    fSelection.PrepareSelectList(fStatement, kOwnerSelectAll);
    EXPECT_EQ(ToVector(fSelection.SelectList()), std::vector<int>{42});
}

// Rebuilding the index drops the ticks and the chosen list, leaving Count unticked rows.
TEST_F(DepartmentSelectionTest, RebuildingTheIndexStartsAfresh) {
    fSelection.SetChecked(B, true);
    fSelection.SetSelectList(TIntegerList{1, 2});
    fSelection.BuildIndex(fStatement, true);
    EXPECT_EQ(fSelection.RowCount(), int(Count));
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(fSelection.SelectList().Count(), 0);
}
