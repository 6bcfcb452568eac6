#pragma once

#include "gridselection.h"
#include "table.h"

#include <QFlags>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

class QKeyEvent;
class TTableModel;

enum TTableGridOption { tgoRangeSelect = 0x1, tgoTwoColor = 0x2 };
Q_DECLARE_FLAGS(TTableGridOptions, TTableGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTableGridOptions)

// The grid every report window and list page shows its table in: a read-only table view over its
// own TTable view of one physical table, with a clickable header that sorts. Lines are the view's
// rows in its current order, columns its visible columns ("grid columns"); the physical row behind
// a line is GetRealIndex(line). The grid paints the cells itself: text 2 pixels right of and below
// the cell corner, lines in two alternating colours, highlighted lines navy with white text.
//
// With tgoRangeSelect the grid selects whole lines: the selection is the view's flags
// (TTable::Selected), changed by the mouse and keyboard gestures TGridSelection describes.
// Without it the current cell is the highlighted one.
class THeaderedTableGrid : public QTableView {
    Q_OBJECT
public:
    // Called before a header click sorts; allow false keeps the order and skips HeaderSectionClicked.
    using TSectionClickingHandler = std::function<void(int column, bool& allow)>;
    // Replaces the grid's own keyboard handling of the selection; true when it took the key, false
    // lets the grid move the current cell as a plain grid would.
    using TKeyHandler = std::function<bool(QKeyEvent& event)>;

    explicit THeaderedTableGrid(QWidget* parent = nullptr);
    ~THeaderedTableGrid() override;

    // Shows the table (not owned; nullptr shows nothing): one line per row, one column per visible
    // column, the first line current, the sort as the view has it. Raises the colour column's error
    // when a coloured grid's column does not fit the new table (the table is shown uncoloured).
    void SetTable(TCustomPhisicalTable* table);
    TCustomPhisicalTable* Table() const { return fView->Data(); }
    TTable& View() const { return *fView; }
    TTableModel& Model() const { return *fModel; }
    // Re-reads the table after its rows or columns changed: selection cleared, order reset (or the
    // last column sort repeated with KeepSort), the first line current.
    void UpdateData();
    bool KeepSort() const { return fView->KeepSort(); }
    void SetKeepSort(bool value) { fView->SetKeepSort(value); }

    // The physical row of the current line and the current line itself, -1 when there is none.
    int Row() const;
    int RealRow() const;
    // Makes a line current, keeping the current column; the grid scrolls to it.
    void SetRealRow(int line);
    // The physical row shown at a line.
    int GetRealIndex(int line) const { return fView->IndexedToReal(line); }
    // Height of every line: "ЙЩ" in the grid's font plus 4 pixels.
    int LineHeight() const;

    TTableGridOptions Options() const { return fOptions; }
    // Turning tgoRangeSelect off clears every flag and emits SelChange.
    void SetOptions(TTableGridOptions options);

    int SelCount() const { return fSelection.SelCount(); }
    bool GetSelected(int line) const { return fSelection.Selected(line); }
    void SetPhisSelected(int phisicalRow, bool value);
    // Each sets, inverts or clears every flag and emits SelChange.
    void SelectAll();
    void InvertAll();
    void ClearAll();
    void SetKeyHandler(TKeyHandler handler) { fKeyHandler = std::move(handler); }
    // Whether a cell is painted highlighted (navy, white text).
    bool Highlighted(const QModelIndex& index) const;

    // Sorts by a grid column (a negative one restores the insertion order) and shows its arrow.
    void SetSort(int column, bool ascending);
    // Only shows the arrow of an order the caller has already given the view.
    void SetPresort(int column, bool ascending);
    // Sorts with a comparison of physical rows; no arrow. A failing callback leaves the insertion
    // order and passes its error on.
    void SetCustomSort(const TCustomSortCallBack& sortCallback);
    // The column whose arrow the header shows, -1 for none, and its direction.
    int SortColumnIndex() const { return fSortColumn; }
    bool SortAscending() const { return fSortAscending; }
    void SetOnHeaderSectionClicking(TSectionClickingHandler handler) {
        fOnSectionClicking = std::move(handler);
    }

    // Fits every column to its widest text plus 4 pixels; with the header also to the caption plus
    // room for the arrow (40 pixels on the sorted column, 16 on the others), the larger winning.
    void AutoWidth(bool useHeader);
    void AutoWidthColumn(int column, bool useHeader);

    // Typing letters moves nowhere: the report grids have no type-ahead search.
    void keyboardSearch(const QString&) override {}

signals:
    // The current line moved to another line, or the table was bound or re-read; a sort keeps the
    // physical row and emits nothing. -1 when the grid has no lines.
    void CurrentRowChanged(int phisicalRow);
    // After each release of the mouse button, after Space, after a key release that moved the
    // current cell, after SelectAll, InvertAll, ClearAll and range selection turned off.
    void SelChange();
    // A double-click on a cell; gridColumn counts visible columns only.
    void CellDoubleClicked(int gridColumn, int line);
    // A header click that was allowed, after the sort.
    void HeaderSectionClicked(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildView();
    void BuildHeader();
    bool RangeSelect() const { return fOptions.testFlag(tgoRangeSelect); }
    // Changes the view inside a model reset, then Rebound.
    void Rebind(const std::function<void()>& changeTheView);
    // After the view's rows changed: the arrow from the view, the first line current.
    void Rebound();
    void ReorderView(const std::function<void(TTable&)>& sortTheView);
    void ShowSortArrow();
    void HeaderClicked(int column);
    void ApplyLineHeight();
    void ReportCurrentRow();
    // Range mode mouse: the line the drag has reached, scrolling one line when the mouse is above
    // or below the lines.
    void DragTo(QPoint position);
    int DragLine(int y) const;
    // The cell a navigation key moves to; invalid for other keys.
    QModelIndex NavigationTarget(const QKeyEvent& event);

    std::unique_ptr<TTable> fView;
    TTableModel* fModel;
    TGridSelection fSelection;
    TTableGridOptions fOptions = tgoTwoColor;
    int fSortColumn = -1;
    bool fSortAscending = true;
    TSectionClickingHandler fOnSectionClicking;
    TKeyHandler fKeyHandler;
    // Set while the grid moves the current line itself (binding, sorting): one report at the end.
    bool fQuiet = false;
    bool fMouseSelecting = false;
    QPersistentModelIndex fPressed;
    QPoint fDragPosition;
    QTimer fDragScroll;
    bool fKeyMoved = false;
};
