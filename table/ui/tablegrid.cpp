#include "tablegrid.h"

#include "tablemodel.h"
#include "uihelpers.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMultiHash>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <algorithm>
#include <utility>

namespace {

const QColor kHighlight(0, 0, 128);
constexpr int kTextOffset = 2;
constexpr int kCellMargin = 4;
constexpr int kSortedCaptionRoom = 40;
constexpr int kCaptionRoom = 16;
constexpr int kDragScrollMs = 50;
constexpr int kSeparatorDarker = 125;

// Paints a cell as the report grids always have: its background (or navy when highlighted), the
// text 2 pixels right of and below the corner, clipped to the cell, and a dotted focus rectangle.
// A faint line at the right edge keeps neighbouring texts apart ("08:14 - 17:38  08:22" has
// spaces of its own); lines need none, their colours alternate.
class TCellPainter : public QAbstractItemDelegate {
public:
    explicit TCellPainter(THeaderedTableGrid& grid) : QAbstractItemDelegate(&grid), fGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool highlighted = fGrid.Highlighted(index);
        const QColor text = highlighted ? QColor(Qt::white) : QColor(Qt::black);
        const QColor background = highlighted ? kHighlight : index.data(Qt::BackgroundRole).value<QColor>();
        painter->fillRect(option.rect, background);
        painter->setPen(background.darker(kSeparatorDarker));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->setPen(text);
        painter->drawText(option.rect.adjusted(kTextOffset, kTextOffset, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            painter->setPen(QPen(text, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {option.fontMetrics.horizontalAdvance(index.data().toString()) + kCellMargin,
                fGrid.LineHeight()};
    }

private:
    THeaderedTableGrid& fGrid;
};

// The header with the arrow users of the program know: pointing up for an ascending order
// (Qt's styles point it down, from the order of values down the column).
class TSortHeader : public QHeaderView {
public:
    explicit TSortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (option->sortIndicator == QStyleOptionHeader::SortDown)
            option->sortIndicator = QStyleOptionHeader::SortUp;
        else if (option->sortIndicator == QStyleOptionHeader::SortUp)
            option->sortIndicator = QStyleOptionHeader::SortDown;
    }
};

// Texts of one shape have one width. Report columns repeat few shapes ("08:55 - 18:03  09:08",
// "001234"), so a column is measured once per shape instead of once per line. With digitsAlike
// (a font whose ten digits have one advance) every digit counts as '0'; otherwise a shape is the
// text itself.
class TTextShapes {
public:
    explicit TTextShapes(bool digitsAlike) : fDigitsAlike(digitsAlike) {}

    // True the first time a shape is met. The text must outlive this object.
    bool Add(const QString& text) {
        const size_t key = Hash(text);
        for (auto it = fShapes.find(key); it != fShapes.end() && it.key() == key; ++it)
            if (Same(**it, text))
                return false;
        fShapes.insert(key, &text);
        return true;
    }

private:
    char16_t Unit(QChar c) const { return fDigitsAlike && c >= u'0' && c <= u'9' ? u'0' : c.unicode(); }
    size_t Hash(const QString& text) const {
        size_t hash = 0;
        for (QChar c : text)
            hash = hash * 31 + Unit(c);
        return hash;
    }
    bool Same(const QString& a, const QString& b) const {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [this](QChar x, QChar y) { return Unit(x) == Unit(y); });
    }

    bool fDigitsAlike;
    QMultiHash<size_t, const QString*> fShapes;
};

bool DigitsAlike(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) != zero)
            return false;
    return true;
}

int WidestText(const TColumn& column, int rows, const QFont& font) {
    const QFontMetrics metrics(font);
    TTextShapes shapes(DigitsAlike(font));
    int widest = 0;
    for (int row = 0; row < rows; ++row) {
        const QString& text = column.GetString(row);
        if (!text.isEmpty() && shapes.Add(text))
            widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

} // namespace

THeaderedTableGrid::THeaderedTableGrid(QWidget* parent)
    : QTableView(parent), fView(std::make_unique<TTable>()), fModel(new TTableModel(this)) {
    BuildView();
    BuildHeader();
}

// The model still points at the view: let go of it before the view goes.
THeaderedTableGrid::~THeaderedTableGrid() {
    fModel->SetTable(nullptr);
}

void THeaderedTableGrid::BuildView() {
    setObjectName(QStringLiteral("tableGrid"));
    setAccessibleName(Tr("Таблица"));
    fModel->SetTable(fView.get());
    setModel(fModel);
    setItemDelegate(new TCellPainter(*this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the grid for the window's next control.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ApplyLineHeight();
    fDragScroll.setInterval(kDragScrollMs);
    connect(&fDragScroll, &QTimer::timeout, this, [this] { DragTo(fDragPosition); });
}

void THeaderedTableGrid::BuildHeader() {
    setHorizontalHeader(new TSortHeader(this));
    QHeaderView* header = horizontalHeader();
    header->setObjectName(QStringLiteral("tableGridHeader"));
    header->setAccessibleName(Tr("Заголовки столбцов"));
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setMinimumSectionSize(kCellMargin);
    // The table view's own reactions go: a press on a section would make its column current on
    // the top line, and a double-click on a divider would fit the column its own way.
    disconnect(header, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(header, &QHeaderView::sectionEntered, this, nullptr);
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int column) { AutoWidthColumn(column, true); });
    connect(header, &QHeaderView::sectionClicked, this, &THeaderedTableGrid::HeaderClicked);
}

int THeaderedTableGrid::LineHeight() const {
    return fontMetrics().size(Qt::TextSingleLine, QStringLiteral("ЙЩ")).height() + kCellMargin;
}

void THeaderedTableGrid::ApplyLineHeight() {
    verticalHeader()->setMinimumSectionSize(LineHeight());
    verticalHeader()->setDefaultSectionSize(LineHeight());
}

void THeaderedTableGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ApplyLineHeight();
}

// ---- Binding

void THeaderedTableGrid::SetTable(TCustomPhisicalTable* table) {
    Rebind([this, table] { fView->SetData(table); });
}

void THeaderedTableGrid::UpdateData() {
    // The columns are re-read with the rows: a report that rebuilt its columns must not leave the
    // view pointing at freed ones.
    Rebind([this] { fView->UpdatePhisicalData(); });
}

void THeaderedTableGrid::Rebind(const std::function<void()>& changeTheView) {
    try {
        fModel->Refill(changeTheView);
    } catch (...) {
        // The view has changed all the same (only the colour check failed): show it as it is.
        Rebound();
        throw;
    }
    Rebound();
}

void THeaderedTableGrid::Rebound() {
    fSortColumn = fView->SortingColumnIndex();
    fSortAscending = fView->SortAscending();
    ShowSortArrow();
    if (fModel->rowCount() > 0) {
        const QScopedValueRollback quiet(fQuiet, true);
        setCurrentIndex(fModel->index(0, 0));
    }
    fSelection.SetView(fView.get(), RealRow());
    scrollToTop();
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    ReportCurrentRow();
}

void THeaderedTableGrid::ReportCurrentRow() {
    emit CurrentRowChanged(Row());
}

void THeaderedTableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    fSelection.Follow(current.row());
    // Highlighted lines span the whole width; the base repaints only the two cells.
    viewport()->update();
    if (!fQuiet && current.row() != previous.row())
        ReportCurrentRow();
}

int THeaderedTableGrid::RealRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int THeaderedTableGrid::Row() const {
    const int line = RealRow();
    return line >= 0 ? GetRealIndex(line) : -1;
}

void THeaderedTableGrid::SetRealRow(int line) {
    setCurrentIndex(fModel->index(line, std::max(currentIndex().column(), 0)));
}

// ---- Options and selection

void THeaderedTableGrid::SetOptions(TTableGridOptions options) {
    const bool rangeOff = RangeSelect() && !options.testFlag(tgoRangeSelect);
    fOptions = options;
    fModel->SetTwoColor(options.testFlag(tgoTwoColor));
    fSelection.Reset(RealRow());
    viewport()->update();
    if (rangeOff)
        ClearAll();
}

bool THeaderedTableGrid::Highlighted(const QModelIndex& index) const {
    if (fModel->ColorColumn() >= 0)
        return false;
    return RangeSelect() ? fSelection.Highlighted(index.row()) : index == currentIndex();
}

void THeaderedTableGrid::SetPhisSelected(int phisicalRow, bool value) {
    fSelection.SetPhisSelected(phisicalRow, value);
    viewport()->update();
}

void THeaderedTableGrid::SelectAll() {
    fSelection.SelectAll();
    viewport()->update();
    emit SelChange();
}

void THeaderedTableGrid::InvertAll() {
    fSelection.InvertAll();
    viewport()->update();
    emit SelChange();
}

void THeaderedTableGrid::ClearAll() {
    fSelection.ClearAll();
    viewport()->update();
    emit SelChange();
}

// ---- Sorting

void THeaderedTableGrid::ShowSortArrow() {
    horizontalHeader()->setSortIndicator(fSortColumn,
                                         fSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void THeaderedTableGrid::ReorderView(const std::function<void(TTable&)>& sortTheView) {
    const int scroll = horizontalScrollBar()->value();
    {
        const QScopedValueRollback quiet(fQuiet, true);
        fModel->Reorder([this, &sortTheView] { sortTheView(*fView); });
    }
    // The current index followed its physical row to another line.
    fSelection.Follow(RealRow());
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    horizontalScrollBar()->setValue(scroll);
    viewport()->update();
}

void THeaderedTableGrid::SetSort(int column, bool ascending) {
    ReorderView([column, ascending](TTable& view) { view.SetSort(column, ascending); });
    fSortColumn = fView->SortingColumnIndex();
    fSortAscending = fView->SortAscending();
    ShowSortArrow();
}

void THeaderedTableGrid::SetPresort(int column, bool ascending) {
    fSortColumn = column < 0 ? -1 : column;
    fSortAscending = ascending;
    ShowSortArrow();
}

void THeaderedTableGrid::SetCustomSort(const TCustomSortCallBack& sortCallback) {
    // Whatever the callback does, the order is no longer that of a column.
    SetPresort(-1, true);
    ReorderView([&sortCallback](TTable& view) { view.SetUserSort(sortCallback); });
}

void THeaderedTableGrid::HeaderClicked(int column) {
    bool allow = true;
    if (fOnSectionClicking)
        fOnSectionClicking(column, allow);
    if (!allow) {
        // The header flips its own indicator on a click; it shows the grid's order, not the click.
        ShowSortArrow();
        return;
    }
    SetSort(column, column == fSortColumn ? !fSortAscending : true);
    emit HeaderSectionClicked(column);
}

// ---- Widths

void THeaderedTableGrid::AutoWidthColumn(int column, bool useHeader) {
    const TIndexColumn& cells = fView->Columns(column);
    int width = WidestText(cells.Column(), fView->RowCount(), font()) + kCellMargin;
    if (useHeader) {
        const int room = column == fSortColumn ? kSortedCaptionRoom : kCaptionRoom;
        width = std::max(width, horizontalHeader()->fontMetrics().horizontalAdvance(cells.Name()) + room);
    }
    setColumnWidth(column, width);
}

void THeaderedTableGrid::AutoWidth(bool useHeader) {
    for (int column = 0; column < fView->ColumnCount(); ++column)
        AutoWidthColumn(column, useHeader);
}

// ---- Mouse

int THeaderedTableGrid::DragLine(int y) const {
    const int height = viewport()->height();
    if (y >= 0 && y < height) {
        const int line = rowAt(y);
        return line >= 0 ? line : fModel->rowCount() - 1;
    }
    // Outside the viewport the range grows one line past the lines in full view.
    const int current = fSelection.Current();
    if (y < 0)
        return std::max(std::min(current, rowAt(0)) - 1, 0);
    int lastInView = rowAt(height - 1);
    if (lastInView >= 0 && rowViewportPosition(lastInView) + rowHeight(lastInView) > height)
        --lastInView;
    const int beyond = lastInView < 0 ? fModel->rowCount() : std::max(current, lastInView) + 1;
    return std::min(beyond, fModel->rowCount() - 1);
}

void THeaderedTableGrid::DragTo(QPoint position) {
    fDragPosition = position;
    const int line = DragLine(position.y());
    if (line != fSelection.Current()) {
        fSelection.MouseMove(line);
        // The range is of whole lines: the grid shows them from their first column.
        setCurrentIndex(fModel->index(line, 0));
        horizontalScrollBar()->setValue(0);
        viewport()->update();
    }
    const bool outside = position.y() < 0 || position.y() >= viewport()->height();
    if (outside && !fDragScroll.isActive())
        fDragScroll.start();
    else if (!outside)
        fDragScroll.stop();
}

void THeaderedTableGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (!RangeSelect()) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex pressed = indexAt(event->position().toPoint());
    fPressed = pressed;
    if (!pressed.isValid())
        return;
    fSelection.MousePress(pressed.row());
    setCurrentIndex(pressed);
    fMouseSelecting = true;
    fDragPosition = event->position().toPoint();
    viewport()->update();
}

void THeaderedTableGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!RangeSelect()) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    if (fMouseSelecting)
        DragTo(event->position().toPoint());
}

void THeaderedTableGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (!RangeSelect()) {
        QTableView::mouseReleaseEvent(event);
    } else if (event->button() == Qt::LeftButton && fMouseSelecting) {
        fDragScroll.stop();
        fMouseSelecting = false;
        // Lines scrolled out of sight below the viewport are not under the mouse.
        const QPoint position = event->position().toPoint();
        const QModelIndex released =
            viewport()->rect().contains(position) ? indexAt(position) : QModelIndex();
        const bool range = fSelection.Ranging();
        fSelection.MouseRelease(released.row(), event->modifiers().testFlag(Qt::ShiftModifier));
        if (range)
            setCurrentIndex(fModel->index(fSelection.Current(), 0));
        viewport()->update();
        if (released.isValid() && released == fPressed)
            emit clicked(released);
    }
    emit SelChange();
}

void THeaderedTableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is a press like any other.
    mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        emit doubleClicked(index);
        emit CellDoubleClicked(index.column(), index.row());
    }
}

// ---- Keyboard

QModelIndex THeaderedTableGrid::NavigationTarget(const QKeyEvent& event) {
    const auto modifiers = event.modifiers();
    switch (event.key()) {
    case Qt::Key_Up:
        return moveCursor(MoveUp, modifiers);
    case Qt::Key_Down:
        return moveCursor(MoveDown, modifiers);
    case Qt::Key_PageUp:
        return moveCursor(MovePageUp, modifiers);
    case Qt::Key_PageDown:
        return moveCursor(MovePageDown, modifiers);
    case Qt::Key_Home:
        return moveCursor(MoveHome, modifiers);
    case Qt::Key_End:
        return moveCursor(MoveEnd, modifiers);
    case Qt::Key_Left:
        return moveCursor(MoveLeft, modifiers);
    case Qt::Key_Right:
        return moveCursor(MoveRight, modifiers);
    default:
        return {};
    }
}

void THeaderedTableGrid::keyPressEvent(QKeyEvent* event) {
    if (fKeyHandler && fKeyHandler(*event))
        return;
    const bool ownRules = RangeSelect() && !fKeyHandler;
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    if (ownRules && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right))
        return;
    if (ownRules && event->key() == Qt::Key_Space) {
        fSelection.Space(shift);
        viewport()->update();
        emit SelChange();
        return;
    }
    const QModelIndex target = NavigationTarget(*event);
    if (!target.isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (target != currentIndex()) {
        if (ownRules && target.row() != currentIndex().row())
            fSelection.KeyMove(target.row(), shift);
        setCurrentIndex(target);
        fKeyMoved = true;
    }
}

void THeaderedTableGrid::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    bool changed = std::exchange(fKeyMoved, false);
    if (event->key() == Qt::Key_Shift && RangeSelect() && !fKeyHandler && fSelection.ShiftReleased()) {
        viewport()->update();
        changed = true;
    }
    if (changed)
        emit SelChange();
}
