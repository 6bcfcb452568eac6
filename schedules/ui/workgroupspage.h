#pragma once

#include "helptopics.h"
#include "mainpage.h"
#include "patternsql.h"
#include "phisicaltable.h"
#include "workgrouplist.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;
class TConfirms;
class THeaderedTableGrid;

// The page of the work groups: the grid "Группы", "Расписание", "Дата начала действия расписания"
// with range selection, and the buttons that add, edit, copy and delete groups through
// TWorkGroupList and the work group dialog. After every change the grid is read again, the group
// concerned made current, and updateWorkGroupsTree rebuilds the main window's work group branch.
class TfrWorkGroupsPage : public QWidget, public TMainPage {
    Q_OBJECT
public:
    static constexpr int HelpContext = htWorkGroupPage;

    // statement: the main window's read-write statement (ETemplateError "Требуется IBSQL" without
    // one); hasWorkGroupFlags: the extended work group schema; confirms: where the dialog asks its
    // switchable question.
    TfrWorkGroupsPage(TFbStatement* statement, bool hasWorkGroupFlags, TConfirms& confirms,
                      std::function<void()> updateWorkGroupsTree, QWidget* parent = nullptr,
                      TReloadAfterConflict reload = {});
    ~TfrWorkGroupsPage() override;

    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    bool Refresh() override;

    TWorkGroupList& Groups() { return fGroups; }
    THeaderedTableGrid& Grid() const { return *fGrid; }

    // The buttons' actions, as the buttons and a double-click run them.
    void AddGroup();
    void EditGroup();
    void AddCopy();
    void DeleteGroups();

private:
    THeaderedTableGrid* BuildGrid();
    QWidget* BuildButtons();
    // Shows the list's rows and makes the group with groupId current (the first line when it is
    // gone).
    void ShowRows(int groupId);
    // Opens the dialog for the mode until the group is saved, the save ends in a conflict or the
    // operator cancels; a taken name opens it again with what was typed.
    void RunDialog(TTemplateEditMode mode);
    // The group the edit and copy act on: the single selected line, else the current line.
    const TWorkGroupRow* SourceRow() const;
    // The groups to delete: the selected lines, else the current one.
    std::vector<int> ChosenIds() const;
    int CurrentId() const;
    // Runs a change of the list (which reads its rows again however it ends), then shows the rows
    // with the group change names made current (none: the one current before) and rebuilds the
    // work group tree, also when the change raised.
    void Change(const std::function<std::optional<int>()>& change);
    void AfterChange(int groupId);
    void UpdateButtons();

    TWorkGroupList fGroups;
    TConfirms& fConfirms;
    std::function<void()> fUpdateWorkGroupsTree;
    TPhisicalTable fTable;
    THeaderedTableGrid* fGrid = nullptr;
    QPushButton* fAdd = nullptr;
    QPushButton* fEdit = nullptr;
    QPushButton* fCopy = nullptr;
    QPushButton* fDelete = nullptr;
    QPushButton* fHelp = nullptr;
};

// The page of the "workgroups" node; nullptr (the reason shown) when it cannot be opened. people:
// how the people list follows a renamed or deleted group.
std::unique_ptr<TMainPage> OpenWorkGroupsPage(const TPageContext& context,
                                              std::function<void()> updateWorkGroupsTree,
                                              TWorkGroupPeopleHooks people = {});
