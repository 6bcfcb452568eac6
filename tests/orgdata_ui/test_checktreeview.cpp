// The department check tree: the index in tree order, the four pictures after every kind of
// change, and the node menu.
#include "checktreeview.h"
#include "test_orgdatauifixture.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace DepartmentRows;

// Each test builds the department index into the selection and binds the tree to it. The selection
// holds the checks and the tree draws them, so every picture asserted below is read back through
// ShownState.
class CheckTreeTest : public OrgdataUiTest {
protected:
    void SetUp() override {
        OrgdataUiTest::SetUp();
        // BuildIndex fills the tree it is given, and Bind then ties those nodes to the selection.
        // The rebuild test below repeats the same pair in the same order.
        fSelection.BuildIndex(fStatement, true, &fTree);
        fTree.Bind(&fSelection);
        fTree.resize(320, 420);
        fTree.show();
        // The clicks below land at computed pixel positions, so the tree must be laid out and on
        // screen before any test runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fTree));
    }
    // A click on a node's text opens the node menu as a popup, so it is hidden here in case a test
    // leaves it open.
    void TearDown() override { fTree.NodeMenu()->hide(); }

    // Every node depth first, indented by two blanks per level.
    QStringList Lines() const {
        QStringList lines;
        // The walk is a std::function rather than a plain lambda so that it can call itself for
        // each child.
        const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines << QString(depth * 2, u' ') + item->text(0);
            for (int child = 0; child < item->childCount(); ++child)
                walk(item->child(child), depth + 1);
        };
        for (int top = 0; top < fTree.topLevelItemCount(); ++top)
            walk(fTree.topLevelItem(top), 0);
        return lines;
    }
    // The picture of each row, as a digit: 0 unchecked, 1 unchecked with checked descendants,
    // 2 checked (with unchecked descendants or a leaf), 3 checked with the whole subtree.
    QString Pictures() const {
        QString digits;
        // The digits go by row number from 0 to Count - 1, not by tree order. ShownState's 0..3 is
        // added to '0' to give one character per row.
        for (int row = 0; row < Count; ++row)
            digits += QChar(u'0' + fTree.ShownState(row));
        return digits;
    }
    void ClickPicture(int row) {
        QTreeWidgetItem* item = fTree.ItemOfRow(row);
        fTree.scrollToItem(item);
        // A click on the picture toggles that row's check; the row is scrolled into view first so
        // that the rectangle lies inside the viewport.
        QTest::mouseClick(fTree.viewport(), Qt::LeftButton, {}, fTree.PictureRect(item).center());
    }
    void ClickText(int row) {
        QTreeWidgetItem* item = fTree.ItemOfRow(row);
        fTree.scrollToItem(item);
        const QRect text = fTree.visualItemRect(item);
        // Twelve pixels right of the picture is on the text. A click there makes the row current
        // and opens the node menu instead of toggling the check.
        QTest::mouseClick(fTree.viewport(), Qt::LeftButton, {},
                          QPoint(fTree.PictureRect(item).right() + 12, text.center().y()));
    }

    TPeopleSelection fSelection;
    TCheckTreeView fTree;
};

} // namespace

TEST_F(CheckTreeTest, ShowsTheIndexInTreeOrder) {
    EXPECT_EQ(Lines(), QStringList({"<без подразделения>", "  Охрана", "    Пост", "S", "  A", "    B",
                                    "      C", "    Альфа", "Администрация", "Склад", "  Приемка"}));
    std::vector<int> shown;
    for (QTreeWidgetItemIterator it(&fTree); *it; ++it)
        shown.push_back(fTree.RowOfItem(*it));
    // The iterator walks the widget in display order, so this checks that the tree inserts nodes
    // exactly as the selection orders them.
    EXPECT_EQ(shown, fSelection.TreeOrder());
    EXPECT_EQ(fTree.ItemOfRow(Sklad)->text(0), "Склад");
    EXPECT_EQ(Pictures(), "00000000000");
    EXPECT_EQ(fTree.ItemOfRow(B)->data(0, Qt::AccessibleDescriptionRole).toString(), "не отмечено");
}

TEST_F(CheckTreeTest, PicturesFollowEveryChange) {
    QSignalSpy changes(&fTree, &TCheckTreeView::ChecksChanged);
    fTree.expandAll();
    // Digits by row: root, S, Администрация, Склад, Охрана, Пост, A, B, Альфа, C, Приемка.
    ClickPicture(B);
    EXPECT_EQ(Pictures(), "01000012000") << "B checked, C not: ancestors show a checked descendant";
    fTree.setCurrentItem(fTree.ItemOfRow(C));
    QTest::keyClick(&fTree, Qt::Key_Space);
    EXPECT_EQ(Pictures(), "01000013020") << "C checked: a checked leaf, B with its whole subtree";
    ClickPicture(B);
    EXPECT_EQ(Pictures(), "01000011020") << "unchecking B leaves C alone";

    ClickText(S);
    // Checking S checks its whole subtree. S, A and B become 3, and the leaves Альфа and C become
    // 2, giving "03000033220".
    fTree.CheckAction()->trigger();
    EXPECT_EQ(Pictures(), "03000033220");
    ClickText(A);
    // Inverting A flips A, B, Альфа and C from checked to unchecked. S keeps its own check but now
    // has no checked descendants, so it shows 2.
    fTree.InvertAction()->trigger();
    EXPECT_EQ(Pictures(), "02000000000");
    ClickText(Root);
    // S is a separate top-level node, so inverting the root touches only the root, Охрана and
    // Пост, and S stays at 2.
    fTree.InvertAction()->trigger();
    EXPECT_EQ(Pictures(), "32003200000") << "the root's subtree: Охрана and Пост";
    ClickText(Root);
    fTree.UncheckAction()->trigger();
    EXPECT_EQ(Pictures(), "02000000000");
    // Three clicks or keys and four menu actions make seven changes, and each one emits
    // ChecksChanged exactly once.
    EXPECT_EQ(changes.count(), 7);
    EXPECT_EQ(fTree.ItemOfRow(S)->data(0, Qt::AccessibleDescriptionRole).toString(), "отмечено");
}

TEST_F(CheckTreeTest, AClickOnTheTextOpensTheMenuWithExpandOnlyForParents) {
    struct TCase {
        int Row;
        bool Children;
    };
    fTree.expandAll();
    // The rows with children (S and the root) enable Expand and Collapse; leaves from different
    // branches keep them disabled. Check stays enabled for every row.
    for (const TCase c :
         {TCase{S, true}, TCase{C, false}, TCase{Root, true}, TCase{Admin, false}, TCase{Priemka, false}}) {
        ClickText(c.Row);
        EXPECT_TRUE(fTree.NodeMenu()->isVisible()) << c.Row;
        EXPECT_EQ(fTree.CurrentRow(), c.Row);
        EXPECT_EQ(fTree.ExpandAction()->isEnabled(), c.Children) << c.Row;
        EXPECT_EQ(fTree.CollapseAction()->isEnabled(), c.Children) << c.Row;
        EXPECT_TRUE(fTree.CheckAction()->isEnabled());
        fTree.NodeMenu()->hide();
    }
    EXPECT_EQ(Pictures(), "00000000000") << "a click on the text changes no check";
}

TEST_F(CheckTreeTest, ExpandAndCollapseTheWholeSubtree) {
    fTree.collapseAll();
    ClickText(S);
    fTree.ExpandAction()->trigger();
    for (const int row : {S, A, B})
        EXPECT_TRUE(fTree.ItemOfRow(row)->isExpanded()) << row;
    EXPECT_FALSE(fTree.ItemOfRow(Sklad)->isExpanded());
    ClickText(S);
    fTree.CollapseAction()->trigger();
    for (const int row : {S, A, B})
        EXPECT_FALSE(fTree.ItemOfRow(row)->isExpanded()) << row;
}

TEST_F(CheckTreeTest, RebuildingTheIndexRebindsTheNodes) {
    fSelection.CheckSubtree(S);
    fTree.RefreshStates();
    // Rebuilding drops the checks set by CheckSubtree, as the all-zero pictures show. Clicking
    // Admin then proves the new nodes reach the same selection.
    fSelection.BuildIndex(fStatement, true, &fTree);
    fTree.Bind(&fSelection);
    EXPECT_EQ(fTree.topLevelItemCount(), 4);
    EXPECT_EQ(Pictures(), "00000000000");
    ClickPicture(Admin);
    EXPECT_TRUE(fSelection.Checked(Admin));
}
