#pragma once

#include <QAbstractTableModel>
#include <QColor>

class TTable;

// A report table as a Qt model: one row per row of the view (TTable) in the view's order, one column
// per visible column, cells as the columns' texts, headers as the column names. The model is read-
// only and keeps nothing of its own: sorting calls the view's own sort, so the grid, the print, the
// export and the command line all see one order.
//
// Backgrounds: with two colours, odd lines RGB(255, 255, 200) and even lines RGB(243, 243, 243);
// with a colour column, each line takes the integer of that physical column as 0x00BBGGRR.
class TTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTableModel(QObject* parent = nullptr);

    // The view shown (not owned); nullptr shows nothing. Resets the model and checks the colour
    // column against the new table as Refill does.
    void SetTable(TTable* view);
    TTable* Table() const { return fView; }
    // Changes the view's rows or columns (UpdatePhisicalData, UpdateContents, another table) inside
    // a model reset. Afterwards the colour column is checked against the table now shown: one that
    // no longer holds integers is dropped and the error "Column must be TIntegerColumn type" raised.
    template <typename F> void Refill(F&& changeTheView) {
        beginResetModel();
        try {
            changeTheView();
        } catch (...) {
            endResetModel();
            throw;
        }
        EndRefill();
    }

    bool TwoColor() const { return fTwoColor; }
    void SetTwoColor(bool value);
    // A physical column of integers giving each line its background; -1 for none.
    int ColorColumn() const { return fColorColumn; }
    // Raises EZentropError "Column must be TIntegerColumn type" for a column of the bound table that
    // holds no integers (or is not there); without a table the check waits for the binding.
    void SetColorColumn(int phisicalColumn);

    // Sorts the view by a model column (a negative column restores the insertion order) and keeps
    // every persistent index on its physical row, so the current person stays current.
    void Sort(int column, bool ascending);
    // Runs a sort of the view's own (SetUserSort and the like) with the same care.
    template <typename F> void Reorder(F&& sortTheView) {
        BeginReorder();
        try {
            sortTheView();
        } catch (...) {
            EndReorder();
            throw;
        }
        EndReorder();
    }

    // The physical row shown at a model row, -1 outside the rows.
    int PhisicalRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QColor OddLineColor() { return {255, 255, 200}; }
    static QColor EvenLineColor() { return {243, 243, 243}; }

private:
    void BeginReorder();
    void EndReorder();
    void EndRefill();
    void CheckColorColumn(int phisicalColumn) const;

    TTable* fView = nullptr;
    bool fTwoColor = true;
    int fColorColumn = -1;
    // Physical rows of the persistent indexes while a reorder runs.
    QModelIndexList fPersistentBefore;
    std::vector<int> fPersistentRows;
};
