#pragma once

#include "cardno.h"
#include "findstring.h"
#include "helptopics.h"
#include "peoplesearch.h"
#include "rowmarks.h"
#include "table.h"
#include "typedlists.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QAction;
class QPushButton;
class QTableView;
class TEnterCancelHelpButtons;
class TFbStatement;
class TPeopleMarksModel;
class TPhisicalTable;

// The people picker ("Выбор людей для отчета" unless the caller names it otherwise): a grid over
// the shared people table where the user marks persons.
//   - Insert or a double click toggles the current row's mark; moving with Shift held marks every
//     row passed when Shift is released; the grid menu marks every row between the two marked last
//     ("Выделить все записи между  двумя записями, отмечанными последними") or clears the marks
//     ("Отменить выделение").
//   - Page Up / Page Down move 45 rows; Ctrl+Home / Ctrl+End go to the first / last row, Home /
//     End to the first / last column.
//   - "Поиск по фамилии", "Поиск по табельному номеру" and "Поиск по номеру карты" open (or bring
//     to the front) modeless search windows owned by the picker.
//   - "Выбрать" accepts: ChosenPeople is then the persons of the marked rows, or the current row's
//     person when none is marked.
// Typical use: ChoosePeople below.
class TfmFindPeople : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htPeoplePicker;
    // Rows moved by Page Up and Page Down.
    static constexpr int PageRows = 45;

    // people: the shared people table (GetPeopleTable), shown through a view of the picker's own,
    // not copied. statement: the host's statement, on its transaction, for the card search. Both
    // must outlive the picker. An empty caption gives "Выбор людей для отчета".
    TfmFindPeople(const QString& caption, TPhisicalTable& people, TFbStatement& statement,
                  QWidget* owner = nullptr);
    ~TfmFindPeople() override;

    // Marks the rows of these persons (those the table holds) and makes the first of them current.
    void MarkPeople(const TIntegerList& ownerIDs);
    // The persons of the marked rows in table order; without marks the current row's person; no
    // one in an empty table.
    TIntegerList ChosenPeople() const;

    QTableView* Grid() const { return fGrid; }
    TPeopleMarksModel* Model() const { return fModel; }
    const TTable& View() const { return fView; }
    const TRowMarks& Marks() const { return fMarks; }
    int CurrentRow() const;
    // Makes the row current, scrolled into sight or, with toTop, to the top of the grid.
    void SetCurrentRow(int row, bool toTop = false);

    QAction* MarkBetweenAction() const { return fMarkBetween; }
    QAction* ClearMarksAction() const { return fClearMarks; }
    // "Выбрать", "Отмена", "Помощь".
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }
    QPushButton* FamilyNameButton() const { return fFamilyNameButton; }
    QPushButton* PersonnelNumberButton() const { return fPersonnelNumberButton; }
    QPushButton* CardButton() const { return fCardButton; }

    // The open search windows, nullptr when closed.
    TfmFindString* FamilyNameWindow() const { return fTextWindows[kFamilyName]; }
    TfmFindString* PersonnelNumberWindow() const { return fTextWindows[kPersonnelNumber]; }
    TfmCardNo* CardWindow() const { return fCardWindow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum TTextSearchKind { kFamilyName, kPersonnelNumber };

    void BuildGrid();
    void BuildMenu();
    QWidget* BuildButtons();
    void ToggleCurrent();
    void MarksChanged();
    bool GridKeyPress(const QKeyEvent& event);
    void OpenTextSearch(TTextSearchKind kind);
    void OpenCardSearch();
    void RunTextSearch(TTextSearchKind kind, const TTextSearchRequest& request, bool next);
    void RunCardSearch(double cardNumber);

    TFbStatement& fStatement;
    TTable fView;
    TRowMarks fMarks{fView};
    TPeopleMarksModel* fModel;
    QTableView* fGrid;
    QAction* fMarkBetween = nullptr;
    QAction* fClearMarks = nullptr;
    TEnterCancelHelpButtons* fButtons;
    QPushButton* fFamilyNameButton = nullptr;
    QPushButton* fPersonnelNumberButton = nullptr;
    QPushButton* fCardButton = nullptr;
    std::array<TPeopleTextSearch, 2> fTextSearches{TPeopleTextSearch::FamilyName(),
                                                   TPeopleTextSearch::PersonnelNumber()};
    std::array<QPointer<TfmFindString>, 2> fTextWindows;
    QPointer<TfmCardNo> fCardWindow;
};

// Opens the picker captioned caption on the people table with the persons of list marked. On
// "Выбрать" list takes the chosen persons and the result is true; otherwise list is left alone.
bool ChoosePeople(const QString& caption, TPhisicalTable& people, TFbStatement& statement, TIntegerList& list,
                  QWidget* owner = nullptr);
