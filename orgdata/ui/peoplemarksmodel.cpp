/*
 * Adds mark drawing to the table model. For marked rows, data answers the background, font and
 * accessible-description roles itself and leaves every other role, and every unmarked row, to
 * TTableModel. MarksChanged makes views re-query just those three roles over the whole table.
 */
#include "peoplemarksmodel.h"

#include "rowmarks.h"
#include "uihelpers.h"

#include <QApplication>
#include <QFont>

TPeopleMarksModel::TPeopleMarksModel(const TRowMarks& marks, QObject* parent)
    : TTableModel(parent), fMarks(marks) {}

void TPeopleMarksModel::MarksChanged() {
    // Guards the empty table, where index(rowCount() - 1, …) would not be a valid cell.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::FontRole, Qt::AccessibleDescriptionRole});
}

QVariant TPeopleMarksModel::data(const QModelIndex& index, int role) const {
    const bool markRole =
        role == Qt::BackgroundRole || role == Qt::FontRole || role == Qt::AccessibleDescriptionRole;
    if (!markRole || !index.isValid() || !fMarks.Marked(index.row()))
        return TTableModel::data(index, role);
    switch (role) {
    case Qt::BackgroundRole:
        return MarkColor();
    case Qt::FontRole: { // not by colour alone
        QFont bold = QApplication::font();
        bold.setBold(true);
        return bold;
    }
    default:
        // Only AccessibleDescriptionRole gets here.
        return Tr("отмечен");
    }
}
