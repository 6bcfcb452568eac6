#pragma once

#include "helptopics.h"
#include "mainpage.h"
#include "peoplegroups.h"
#include "rowmarks.h"
#include "table.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QKeyEvent;
class QPushButton;
class QTableView;
class TfrColumnSearchBar;
class TPeopleMarksModel;

// "Люди": the active persons of the shared people table, where the operator marks persons and
// puts them into a work group, and searches a text fragment in a column.
//   - Marks as in the people picker: Insert or a double click toggles the current row, a move with
//     Shift held marks the rows passed, the grid menu marks between the last two marks or clears
//     them; Page Up / Page Down move 45 rows.
//   - "Поместить в группу" writes the group chosen in "Группа:" ("<Без группы>" = none) for the
//     marked persons; the marks are cleared afterwards.
//   - "искать" collects the rows whose cell in "в столбце" contains the text ("От начала строки":
//     begins with it) and shows the first; "искать далее..." steps through the rest.
class TfrPeoplePage : public QWidget, public TMainPage {
    Q_OBJECT
public:
    static constexpr int HelpContext = htPeoplePage;
    static constexpr int PageRows = 45;

    // statement: the main window's statement ("Требуется IBSQL" without one), kept for the page's
    // life. updateWorkGroupsTree rebuilds the main window's work-group branch after an update
    // conflict. Reads the people (again, unless NoOwnerRefresh) and the work groups; raises the
    // error of a failed read.
    TfrPeoplePage(TFbStatement* statement, std::function<void()> updateWorkGroupsTree,
                  QWidget* parent = nullptr);
    ~TfrPeoplePage() override;

    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    // Reads the people and the groups again and returns to the person that was current.
    bool Refresh() override;

    QTableView* Grid() const { return fGrid; }
    const TTable& View() const { return fView; }
    const TRowMarks& Marks() const { return *fMarks; }
    int CurrentRow() const;
    void SetCurrentRow(int row, int column = -1);
    void ToggleMark(int row);

    // "Поместить в группу".
    void PutIntoGroup();
    // "искать" and "искать далее...".
    void Search();
    void SearchNext();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The groups may have changed on the work group page meanwhile: "Группа:" is read again.
    void showEvent(QShowEvent* event) override;

private:
    TfrColumnSearchBar* BuildSearchBar();
    void BuildGrid();
    void BuildMenu();
    QWidget* BuildGroupBar();
    void LoadPeople(bool reread);
    void Bind();
    void LoadGroups();
    void ShowGroupOfSelection();
    void MarksChanged();
    bool GridKeyPress(const QKeyEvent& event);
    std::optional<TWorkGroupChoice> ChosenGroup() const;

    TFbStatement* fStatement;
    std::function<void()> fUpdateWorkGroupsTree;
    TTable fView;
    std::unique_ptr<TRowMarks> fMarks;
    std::unique_ptr<TPeopleGroupAssignment> fAssignment;
    std::vector<TWorkGroupChoice> fGroups;
    TPeopleMarksModel* fModel = nullptr;
    QTableView* fGrid = nullptr;
    TfrColumnSearchBar* fSearchBar = nullptr;
    QComboBox* fGroup = nullptr;
    QPushButton* fPut = nullptr;
};

// The factory of the "people" node.
std::unique_ptr<TMainPage> OpenPeoplePage(const TPageContext& context,
                                          std::function<void()> updateWorkGroupsTree);
