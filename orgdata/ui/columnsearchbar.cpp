/*
 * Builds a search row for a table grid and finds the rows whose cell in a chosen column holds the
 * typed text. Attach ties the bar to a grid and the TTable behind it, then calls Reset, which
 * refills the column list from that table. Search collects every matching row into fFound at once
 * and shows the first; SearchNext steps through the rest using fNextFound. SearchNext finds the
 * searched column again by its remembered name.
 */
#include "columnsearchbar.h"

#include "messagebox.h"
#include "table.h"
#include "uihelpers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {

// The label goes before its buddy in the row, and its accelerator focuses the buddy.
QLabel* AddLabelled(QHBoxLayout* row, QWidget* bar, const QString& caption, QWidget* buddy,
                    const char* name) {
    auto* label = new QLabel(caption, bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(caption);
    label->setBuddy(buddy);
    row->addWidget(label);
    row->addWidget(buddy);
    return label;
}

} // namespace

TfrColumnSearchBar::TfrColumnSearchBar(const QString& textCaption, QWidget* parent)
    : QWidget(parent), fText(new QComboBox(this)), fColumn(new QComboBox(this)),
      fFromStart(new QCheckBox(Tr("От начала строки"), this)), fFind(new QPushButton(Tr("искать"), this)),
      fFindNext(new QPushButton(Tr("искать далее..."), this)) {
    setObjectName(QStringLiteral("SearchBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 0);

    fText->setObjectName(QStringLiteral("SearchText"));
    fText->setAccessibleName(textCaption);
    fText->view()->setAccessibleName(textCaption);
    fText->setEditable(true);
    // With NoInsert, Return adds no entry by itself; Search keeps the history.
    fText->setInsertPolicy(QComboBox::NoInsert);
    fText->setMinimumContentsLength(20);
    fText->lineEdit()->setObjectName(QStringLiteral("SearchTextEdit"));
    fText->lineEdit()->setAccessibleName(textCaption);
    AddLabelled(row, this, textCaption, fText, "SearchTextLabel");

    const QString columnCaption = Tr("в столбце");
    fColumn->setObjectName(QStringLiteral("SearchColumn"));
    fColumn->setAccessibleName(columnCaption);
    fColumn->view()->setAccessibleName(columnCaption);
    fColumn->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AddLabelled(row, this, columnCaption, fColumn, "SearchColumnLabel");

    fFromStart->setObjectName(QStringLiteral("FromStart"));
    fFromStart->setAccessibleName(fFromStart->text());
    row->addWidget(fFromStart);
    fFind->setObjectName(QStringLiteral("Find"));
    fFind->setAccessibleName(fFind->text());
    // With autoDefault off, neither button becomes a dialog's default; Return in the text runs
    // Search through its own connection.
    fFind->setAutoDefault(false);
    fFindNext->setObjectName(QStringLiteral("FindNext"));
    fFindNext->setAccessibleName(fFindNext->text());
    fFindNext->setAutoDefault(false);
    // Search enables Find-next only when it found more than one row.
    fFindNext->setEnabled(false);
    row->addWidget(fFind);
    row->addWidget(fFindNext);
    row->addStretch(1);

    setTabOrder(fText, fColumn);
    setTabOrder(fColumn, fFromStart);
    setTabOrder(fFromStart, fFind);
    setTabOrder(fFind, fFindNext);

    connect(fFind, &QPushButton::clicked, this, &TfrColumnSearchBar::Search);
    connect(fFindNext, &QPushButton::clicked, this, &TfrColumnSearchBar::SearchNext);
    connect(fText->lineEdit(), &QLineEdit::returnPressed, this, &TfrColumnSearchBar::Search);
}

void TfrColumnSearchBar::Attach(QTableView* grid, const TTable* view) {
    if (fGrid)
        disconnect(fGrid, nullptr, this, nullptr);
    fGrid = grid;
    fView = view;
    // A click on a cell chooses its column for the search.
    connect(fGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            fColumn->setCurrentIndex(index.column());
    });
    Reset();
}

void TfrColumnSearchBar::Reset() {
    // The chosen column is kept by name across the refill; when that name is gone, findText gives
    // -1 and the first column is chosen.
    const QString chosen = fColumn->currentText();
    fColumn->clear();
    for (int column = 0; fView && column < fView->ColumnCount(); ++column)
        fColumn->addItem(fView->Columns(column).Name());
    fColumn->setCurrentIndex(std::max(0, fColumn->findText(chosen)));
    // The old results point into the previous table, so they are dropped.
    fFound.clear();
    fNextFound = 0;
    fFindNext->setEnabled(false);
}

void TfrColumnSearchBar::Search() {
    const QString typed = fText->currentText();
    // Matching ignores letter case and outer blanks, while the history and the message keep the
    // text as typed.
    const QString text = typed.trimmed().toUpper();
    if (text.isEmpty() || !fView)
        return;
    // The history keeps each text once, the newest first.
    if (const int old = fText->findText(typed); old != 0) {
        if (old > 0)
            fText->removeItem(old);
        fText->insertItem(0, typed);
        fText->setCurrentIndex(0);
    }
    fSearchedText = typed;
    fSearchedColumn = fColumn->currentText();
    fFound.clear();
    fNextFound = 0;
    const int column = fColumn->currentIndex();
    if (column >= 0 && column < fView->ColumnCount()) {
        const TIndexColumn& cells = fView->Columns(column);
        const bool fromStart = fFromStart->isChecked();
        for (int row = 0; row < fView->RowCount(); ++row) {
            const QString cell = cells.GetString(row).toUpper();
            // With "От начала строки" the upper-cased cell must start with the text, otherwise it
            // may contain it anywhere; "ИВ" finds "Иванов" either way, "АН" only without the box
            // checked.
            if (fromStart ? cell.startsWith(text) : cell.contains(text))
                fFound.push_back(row);
        }
    }
    if (fFound.empty()) {
        fFindNext->setEnabled(false);
        ShowNotFound();
        return;
    }
    ShowRow(fFound[0], column);
    // The next result is index 1, and Find-next stays enabled only while more than one row was
    // found.
    fNextFound = 1;
    fFindNext->setEnabled(fFound.size() > 1);
}

void TfrColumnSearchBar::SearchNext() {
    // After the last found row, Find-next disables itself and reports the text as not found.
    if (fNextFound >= fFound.size()) {
        fFindNext->setEnabled(false);
        ShowNotFound();
        return;
    }
    // If the searched column's name is gone from the list, findText gives -1 and ShowRow falls
    // back to the grid's current column.
    ShowRow(fFound[fNextFound++], fColumn->findText(fSearchedColumn));
}

void TfrColumnSearchBar::ShowRow(int row, int column) {
    // Rows are checked against the grid's own model, since it and fView are attached separately.
    if (!fGrid || !fGrid->model() || row < 0 || row >= fGrid->model()->rowCount())
        return;
    // A negative column falls back to the grid's current column, or to 0 when there is none.
    const int col = column >= 0 ? column : std::max(0, fGrid->currentIndex().column());
    const QModelIndex index = fGrid->model()->index(row, col);
    fGrid->setCurrentIndex(index);
    fGrid->scrollTo(index);
    fGrid->setFocus();
}

void TfrColumnSearchBar::ShowNotFound() {
    // The message uses the remembered text and column name, not what the fields hold now.
    AppMessageBox(Tr("Фрагмент ") + u'"' + fSearchedText + u'"' + Tr(" в колонке ") + u'"' + fSearchedColumn +
                      u'"' + Tr(" не найден."),
                  mbOK);
}
