#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableView;
class TTable;

// The search bar above a people grid: a text with its history, "в столбце" (the view's column
// captions), "От начала строки", "искать" and "искать далее...".
//   - "искать" (or Enter in the text) upper-cases the text, puts it at the top of the history and
//     collects the rows whose cell in the chosen column contains it, case-insensitively ("От начала
//     строки": begins with it); the grid moves to the first. "искать далее..." (enabled when more
//     than one row matched) steps through the others.
//   - Nothing found, or nothing further, is reported as "Фрагмент "…" в колонке "…" не найден.".
//   - A click on a cell of the grid chooses its column.
// The grid's model must show the view's rows and columns in the view's order.
//
//   auto* bar = new TfrColumnSearchBar(Tr("Текст"), page);
//   bar->Attach(grid, view);
//   ... after every new model or new data: bar->Reset();
class TfrColumnSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit TfrColumnSearchBar(const QString& textCaption, QWidget* parent = nullptr);

    // The grid moved by the search and the view searched (neither owned).
    void Attach(QTableView* grid, const TTable* view);
    // The view's rows or columns were read again: the captions are offered again (the chosen one
    // kept when it is still there) and the last search is forgotten.
    void Reset();

    // "искать" and "искать далее...".
    void Search();
    void SearchNext();

    QComboBox* TextBox() const { return fText; }
    QComboBox* ColumnBox() const { return fColumn; }
    // The last control of the bar, for the tab order of the page around it.
    QPushButton* FindNextButton() const { return fFindNext; }

private:
    void ShowRow(int row, int column);
    void ShowNotFound();

    QTableView* fGrid = nullptr;
    const TTable* fView = nullptr;
    QComboBox* fText;
    QComboBox* fColumn;
    QCheckBox* fFromStart;
    QPushButton* fFind;
    QPushButton* fFindNext;
    // The rows the last search found, the next one to show, and what was searched.
    std::vector<int> fFound;
    std::size_t fNextFound = 0;
    QString fSearchedText;
    QString fSearchedColumn;
};
