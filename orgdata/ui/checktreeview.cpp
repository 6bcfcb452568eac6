/*
 * Shows a TPeopleSelection's department index as a tree whose nodes carry drawn check-state
 * pictures. AddNode creates the nodes while the index is built into this sink and numbers each by
 * handle, its position in fNodes plus one. Bind then stores each node's index row in kRowRole by
 * matching the index's tree-node column against those handles. RefreshStates copies the
 * selection's per-row states into kStateRole, the icon and the accessible description. Mouse, key
 * and context-menu events become ChangeChecks or PopupNodeMenu calls on a node's row, and every
 * change redraws the pictures and emits ChecksChanged; AddNode must therefore run before Bind.
 */
#include "checktreeview.h"

#include "columns.h"
#include "uihelpers.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {

// kRowRole holds the node's index row, -1 until Bind ties it. kStateRole holds the state last
// drawn, which RefreshStates compares so it can skip unchanged nodes.
constexpr int kRowRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;

// The pictures are designed on this grid and scaled to any pixel size; StatePicture draws them at
// 16 and 32 pixels.
constexpr int kPictureSize = 16;

// One picture on a 16-unit grid: a box, empty, with a grey square for checked descendants, with
// a tick for a checked node, filled and ticked for a node checked with its whole subtree.
QPixmap DrawPicture(TDepartmentCheckState state, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale fits the 16-unit coordinates below into size pixels: for size 32 the scale is 2,
    // and the 13-unit box becomes 26 pixels.
    painter.scale(size / double(kPictureSize), size / double(kPictureSize));

    // Only dcsCheckedAll gets the dark outline and the blue fill; the other states share the grey
    // outline and the white box.
    const bool all = state == dcsCheckedAll;
    painter.setPen(QPen(all ? QColor(0x1d, 0x4a, 0x85) : QColor(0x50, 0x50, 0x50), 1));
    painter.setBrush(all ? QColor(0x2f, 0x6f, 0xc0) : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);

    // dcsUnchecked matches neither branch and keeps the empty box.
    if (state == dcsUncheckedPartly) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x7a, 0x7a, 0x7a));
        painter.drawRect(QRectF(5, 5, 6, 6));
    } else if (state == dcsCheckedPartly || all) {
        QPainterPath tick;
        tick.moveTo(4, 8.2);
        tick.lineTo(6.8, 11);
        tick.lineTo(12, 4.8);
        painter.setPen(
            QPen(all ? QColor(Qt::white) : QColor(Qt::black), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    return pixmap;
}

} // namespace

TCheckTreeView::TCheckTreeView(QWidget* parent) : QTreeWidget(parent), fMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("DepartmentsTree"));
    setAccessibleName(Tr("Подразделения"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(kPictureSize, kPictureSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this, a double click would also toggle expansion on top of the menu a click opens.
    setExpandsOnDoubleClick(false); // a click on the text opens the menu instead
    BuildMenu();
}

void TCheckTreeView::BuildMenu() {
    fMenu->setObjectName(QStringLiteral("DepartmentMenu"));
    fMenu->setAccessibleName(Tr("Действия с подразделением"));
    const auto add = [this](const char* name, const char* text) {
        QAction* action = fMenu->addAction(Tr(text));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    fCheck = add("CheckSubtree", "Выделить подразделения");
    fUncheck = add("UncheckSubtree", "Убрать выделение подразделений");
    fInvert = add("InvertSubtree", "Инвертировать выделение подразделений");
    fMenu->addSeparator();
    fExpand = add("ExpandSubtree", "Развернуть");
    fCollapse = add("CollapseSubtree", "Свернуть");

    connect(fCheck, &QAction::triggered, this,
            [this] { ChangeChecks(&TPeopleSelection::CheckSubtree, fMenuRow); });
    connect(fUncheck, &QAction::triggered, this,
            [this] { ChangeChecks(&TPeopleSelection::UncheckSubtree, fMenuRow); });
    connect(fInvert, &QAction::triggered, this,
            [this] { ChangeChecks(&TPeopleSelection::InvertSubtree, fMenuRow); });
    connect(fExpand, &QAction::triggered, this, [this] { SetSubtreeExpanded(ItemOfRow(fMenuRow), true); });
    connect(fCollapse, &QAction::triggered, this, [this] { SetSubtreeExpanded(ItemOfRow(fMenuRow), false); });
}

void TCheckTreeView::Bind(TPeopleSelection* selection) {
    fSelection = selection;
    // Every node is untied first, so nodes the new index does not name, or all nodes when
    // unbinding, report row -1.
    for (QTreeWidgetItem* node : fNodes)
        node->setData(0, kRowRole, -1);
    const TPhisicalTable* index = selection ? selection->DepartmentsIndex() : nullptr;
    if (!index)
        return;
    // The dicTreeNode column holds each row's node handle as AddNode returned it. The dynamic_cast
    // on a reference throws std::bad_cast if that column is not an integer column.
    const auto& handles = dynamic_cast<const TIntegerColumn&>(index->Columns(dicTreeNode));
    for (int row = 0; row < index->RowCount(); ++row) {
        const auto handle = static_cast<std::size_t>(handles.GetInteger(row));
        // Handles outside 1 to the node count are ignored; handle 3, for example, ties fNodes[2]
        // to the row.
        if (handle >= 1 && handle <= fNodes.size())
            fNodes[handle - 1]->setData(0, kRowRole, row);
    }
    RefreshStates();
}

void TCheckTreeView::RefreshStates() {
    if (!fSelection)
        return;
    const std::vector<TDepartmentCheckState> states = fSelection->CheckStates();
    for (QTreeWidgetItem* node : fNodes) {
        const int row = RowOfItem(node);
        // Nodes without a row, or with a row beyond the selection's states, keep their current
        // picture.
        if (row < 0 || static_cast<std::size_t>(row) >= states.size())
            continue;
        const TDepartmentCheckState state = states[static_cast<std::size_t>(row)];
        // An unset kStateRole reads as 0, which could equal a real state, so the null-icon test
        // makes the first pass draw every tied node.
        if (node->data(0, kStateRole).toInt() == state && !node->icon(0).isNull())
            continue;
        node->setIcon(0, StatePicture(state));
        node->setData(0, kStateRole, state);
        node->setData(0, Qt::AccessibleDescriptionRole, StateDescription(state));
    }
}

int TCheckTreeView::RowOfItem(const QTreeWidgetItem* item) const {
    if (!item)
        return -1;
    bool ok = false;
    // A node without the role, or whose value is not an integer, counts as having no row.
    const int row = item->data(0, kRowRole).toInt(&ok);
    return ok ? row : -1;
}

QTreeWidgetItem* TCheckTreeView::ItemOfRow(int row) const {
    if (row < 0)
        return nullptr;
    // This is a linear search over all nodes; untied nodes never match because negative rows
    // returned earlier.
    for (QTreeWidgetItem* node : fNodes)
        if (RowOfItem(node) == row)
            return node;
    return nullptr;
}

int TCheckTreeView::CurrentRow() const {
    return RowOfItem(currentItem());
}

TDepartmentCheckState TCheckTreeView::ShownState(int row) const {
    const QTreeWidgetItem* item = ItemOfRow(row);
    // A row with no node reads as dcsUnchecked.
    return item ? static_cast<TDepartmentCheckState>(item->data(0, kStateRole).toInt()) : dcsUnchecked;
}

QRect TCheckTreeView::PictureRect(const QTreeWidgetItem* item) const {
    // The style option is rebuilt as the view would paint the item, with icon, text and decoration
    // size, so the style returns the same decoration rectangle it draws in.
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.icon = item->icon(0);
    option.text = item->text(0);
    option.decorationSize = iconSize();
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

QIcon TCheckTreeView::StatePicture(TDepartmentCheckState state) {
    // The pictures are drawn once, on the first call. Each icon holds a 16- and a 32-pixel
    // version, and the state's value indexes the array, so it has to lie in 0 to 3.
    static const std::array<QIcon, 4> pictures = [] {
        std::array<QIcon, 4> icons;
        for (const TDepartmentCheckState each :
             {dcsUnchecked, dcsUncheckedPartly, dcsCheckedPartly, dcsCheckedAll}) {
            QIcon& icon = icons[static_cast<std::size_t>(each)];
            icon.addPixmap(DrawPicture(each, kPictureSize));
            icon.addPixmap(DrawPicture(each, 2 * kPictureSize));
        }
        return icons;
    }();
    return pictures[static_cast<std::size_t>(state)];
}

QString TCheckTreeView::StateDescription(TDepartmentCheckState state) {
    switch (state) {
    case dcsUncheckedPartly:
        return Tr("не отмечено, есть отмеченные вложенные");
    case dcsCheckedPartly:
        return Tr("отмечено");
    case dcsCheckedAll:
        return Tr("отмечено со всеми вложенными");
    case dcsUnchecked:
        break;
    }
    // dcsUnchecked, and any value outside the switch, gives "не отмечено".
    return Tr("не отмечено");
}

void TCheckTreeView::PopupNodeMenu(int row, const QPoint& globalPos) {
    // Rows out of range, including -1 for untied nodes, open no menu.
    if (!fSelection || row < 0 || row >= fSelection->RowCount())
        return;
    // The row is remembered because the menu's actions fire later and act on fMenuRow.
    fMenuRow = row;
    const bool children = fSelection->HasChildren(row);
    // Only Expand and Collapse depend on children; the three check actions are always enabled.
    fExpand->setEnabled(children);
    fCollapse->setEnabled(children);
    fMenu->popup(globalPos);
}

// change is a TPeopleSelection member taking a row, such as ToggleChecked or CheckSubtree. After
// it runs, the pictures are redrawn from the selection and listeners are told.
void TCheckTreeView::ChangeChecks(void (TPeopleSelection::*change)(int), int row) {
    if (!fSelection || row < 0 || row >= fSelection->RowCount())
        return;
    (fSelection->*change)(row);
    RefreshStates();
    emit ChecksChanged();
}

void TCheckTreeView::SetSubtreeExpanded(QTreeWidgetItem* item, bool expanded) {
    if (!item)
        return;
    // expandRecursively opens the item and all its descendants.
    if (expanded) {
        expandRecursively(indexFromItem(item));
        return;
    }
    // Collapsing closes the descendants first and then the item, so reopening the item later shows
    // its descendants closed.
    for (int child = 0; child < item->childCount(); ++child)
        SetSubtreeExpanded(item->child(child), false);
    item->setExpanded(false);
}

void TCheckTreeView::BeginUpdate() {
    // BeginUpdate and EndUpdate bracket the building of the index, so the tree is not repainted
    // for each added node.
    setUpdatesEnabled(false);
}

void TCheckTreeView::EndUpdate() {
    setUpdatesEnabled(true);
}

void TCheckTreeView::Clear() {
    clear();
    // fNodes is emptied with the items because clear deletes them and new handles start again from
    // 1. The menu row is dropped because it may name a row that no longer exists.
    fNodes.clear();
    fMenuRow = -1;
}

// The node's record is not kept: Bind ties each node to its index row, which holds the same.
int TCheckTreeView::AddNode(int parent, const QString& text, const TDepartmentNodeData&) {
    // A parent handle of 0, or one outside 1 to the node count, puts the node at the top level.
    // The returned handle is the new node count: the first node returns 1, and a node given parent
    // 1 hangs under fNodes[0].
    QTreeWidgetItem* node = parent > 0 && static_cast<std::size_t>(parent) <= fNodes.size()
                                ? new QTreeWidgetItem(fNodes[static_cast<std::size_t>(parent) - 1])
                                : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, kRowRole, -1);
    fNodes.push_back(node);
    return static_cast<int>(fNodes.size());
}

void TCheckTreeView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    const bool onNode = item && visualItemRect(item).contains(pos);
    // The base handler runs first, so a press sets the current item as usual. Only a left press on
    // a node then goes on to check it or open the menu.
    QTreeWidget::mousePressEvent(event);
    if (!onNode || event->button() != Qt::LeftButton)
        return;
    const int row = RowOfItem(item);
    const QRect picture = PictureRect(item);
    // Only the horizontal range is compared, since the press already lies on the node's row; a
    // press elsewhere on the node opens the menu at the pointer.
    if (pos.x() >= picture.left() && pos.x() <= picture.right())
        ChangeChecks(&TPeopleSelection::ToggleChecked, row);
    else
        PopupNodeMenu(row, viewport()->mapToGlobal(pos));
}

void TCheckTreeView::keyPressEvent(QKeyEvent* event) {
    // Space without modifiers toggles the current node instead of reaching QTreeWidget; all other
    // keys keep their usual handling.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentItem()) {
        ChangeChecks(&TPeopleSelection::ToggleChecked, CurrentRow());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TCheckTreeView::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    // A mouse request uses the node under the pointer; a keyboard request uses the current node
    // and places the menu at its lower-left corner.
    QTreeWidgetItem* item = byMouse ? itemAt(event->pos()) : currentItem();
    if (!item)
        return;
    // The node is made current so that the node the menu acts on is the highlighted one.
    setCurrentItem(item);
    const QPoint pos =
        byMouse ? event->globalPos() : viewport()->mapToGlobal(visualItemRect(item).bottomLeft());
    PopupNodeMenu(RowOfItem(item), pos);
}
