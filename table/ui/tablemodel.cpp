/*
 * Implements the read-only model over a bound TTable: cells, headers and backgrounds are read from
 * the view on every call and nothing is cached. SetTable and Refill wrap a change of the view in a
 * model reset, and EndRefill re-checks the colour column before ending it. Sort and Reorder
 * bracket a reordering of the view with layout-change signals. BeginReorder records the physical
 * row of every persistent index, and EndReorder maps each one back to its new position, so
 * selections and the current cell follow their rows.
 */
#include "tablemodel.h"

#include "columns.h"
#include "table.h"
#include "translation.h"
#include "zentroperror.h"

TTableModel::TTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TTableModel::SetTable(TTable* view) {
    Refill([this, view] { fView = view; });
}

void TTableModel::EndRefill() {
    if (fColorColumn >= 0 && fView && fView->Data()) {
        try {
            CheckColorColumn(fColorColumn);
        } catch (...) {
            fColorColumn = -1;
            endResetModel();
            throw;
        }
    }
    endResetModel();
}

void TTableModel::SetTwoColor(bool value) {
    if (fTwoColor == value)
        return;
    fTwoColor = value;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void TTableModel::CheckColorColumn(int phisicalColumn) const {
    const TCustomPhisicalTable* table = fView->Data();
    // The range test runs before Columns is called, so a column past the end raises the same error
    // as one of the wrong type.
    if (phisicalColumn >= table->ColumnCount() || table->Columns(phisicalColumn).ColType() != ctInteger)
        throw EZentropError(TranslateText(QStringLiteral("Column must be TIntegerColumn type")));
}

void TTableModel::SetColorColumn(int phisicalColumn) {
    // Without a table the column is checked when one is bound.
    if (phisicalColumn >= 0 && fView && fView->Data())
        CheckColorColumn(phisicalColumn);
    // Any negative value is stored as -1; for example, -5 becomes -1.
    fColorColumn = phisicalColumn < 0 ? -1 : phisicalColumn;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int TTableModel::PhisicalRow(int row) const {
    return fView && row >= 0 && row < fView->RowCount() ? fView->IndexedToReal(row) : -1;
}

int TTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !fView ? 0 : fView->RowCount();
}

int TTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !fView ? 0 : fView->ColumnCount();
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
    if (!fView || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return fView->Columns(index.column()).GetString(index.row());
    case Qt::BackgroundRole:
        if (fColorColumn >= 0) {
            const auto& colours = static_cast<const TIntegerColumn&>(fView->Data()->Columns(fColorColumn));
            // The colour is read at the physical row, so a line keeps its colour when the view is
            // sorted.
            const qint32 bgr = colours.GetInteger(fView->IndexedToReal(index.row()));
            // The integer is read as 0x00BBGGRR; for example, 0x0000FF gives RGB(255, 0, 0).
            return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        }
        if (fTwoColor)
            return index.row() % 2 ? OddLineColor() : EvenLineColor();
        return QColor(Qt::white);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !fView || section < 0 ||
        section >= fView->ColumnCount())
        return {};
    return fView->Columns(section).Name();
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

void TTableModel::Sort(int column, bool ascending) {
    Reorder([&] { fView->SetSort(column, ascending); });
}

void TTableModel::BeginReorder() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    fPersistentBefore = persistentIndexList();
    fPersistentRows.clear();
    fPersistentRows.reserve(fPersistentBefore.size());
    for (const QModelIndex& index : fPersistentBefore)
        fPersistentRows.push_back(PhisicalRow(index.row()));
}

void TTableModel::EndReorder() {
    QModelIndexList after;
    after.reserve(fPersistentBefore.size());
    for (qsizetype i = 0; i < fPersistentBefore.size(); ++i) {
        // A physical row the view no longer shows maps to a negative position and gives an invalid
        // index.
        const int row = fView ? fView->RealToIndex(fPersistentRows[i]) : -1;
        after << (row >= 0 ? index(row, fPersistentBefore[i].column()) : QModelIndex());
    }
    changePersistentIndexList(fPersistentBefore, after);
    fPersistentBefore.clear();
    fPersistentRows.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
