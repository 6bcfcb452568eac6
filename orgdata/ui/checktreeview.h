#pragma once

#include "departmentindex.h"
#include "peopleselection.h"

#include <QIcon>
#include <QTreeWidget>

#include <vector>

class QAction;
class QMenu;

// The department tree of the people-selection frame: the rows of a TPeopleSelection's department
// index, each node with a picture of its check state. A node's check never changes its children;
// only the menu acts on a whole subtree.
//   - a click on the picture, or Space on the current node, toggles the node;
//   - a left click on the text (or the context-menu key, or a right click) opens the node menu:
//     "Выделить подразделения", "Убрать выделение подразделений", "Инвертировать выделение
//     подразделений" on the node and all its descendants, "Развернуть" and "Свернуть" on its
//     whole subtree (these two only for nodes with children).
// The tree is the sink the index is built into (TPeopleSelection::BuildIndex); Bind then ties
// the nodes to the selection's rows.
class TCheckTreeView : public QTreeWidget, public TDepartmentTreeSink {
    Q_OBJECT
public:
    explicit TCheckTreeView(QWidget* parent = nullptr);

    // The selection shown and changed (not owned; nullptr unbinds). Call after its index was
    // built into this tree; the pictures are drawn at once.
    void Bind(TPeopleSelection* selection);
    // Redraws every picture from the selection, after its flags changed elsewhere.
    void RefreshStates();

    // The index row of a node, -1 for none; the node of a row, nullptr for none.
    int RowOfItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOfRow(int row) const;
    int CurrentRow() const;
    // The picture a row's node shows.
    TDepartmentCheckState ShownState(int row) const;
    // Where the node's picture lies, in viewport coordinates.
    QRect PictureRect(const QTreeWidgetItem* item) const;

    // The four pictures, drawn in code, and the words a screen reader says for them.
    static QIcon StatePicture(TDepartmentCheckState state);
    static QString StateDescription(TDepartmentCheckState state);

    // The node menu, set up for the row last opened on.
    QMenu* NodeMenu() const { return fMenu; }
    QAction* CheckAction() const { return fCheck; }
    QAction* UncheckAction() const { return fUncheck; }
    QAction* InvertAction() const { return fInvert; }
    QAction* ExpandAction() const { return fExpand; }
    QAction* CollapseAction() const { return fCollapse; }
    // Opens the node menu for a row at a global position.
    void PopupNodeMenu(int row, const QPoint& globalPos);

    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    int AddNode(int parent, const QString& text, const TDepartmentNodeData& data) override;

signals:
    // The user changed the checks: a picture, Space or the menu.
    void ChecksChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildMenu();
    void ChangeChecks(void (TPeopleSelection::*change)(int), int row);
    void SetSubtreeExpanded(QTreeWidgetItem* item, bool expanded);

    TPeopleSelection* fSelection = nullptr;
    // The nodes by handle - 1, in the order they were added.
    std::vector<QTreeWidgetItem*> fNodes;
    QMenu* fMenu;
    QAction* fCheck;
    QAction* fUncheck;
    QAction* fInvert;
    QAction* fExpand;
    QAction* fCollapse;
    int fMenuRow = -1;
};
