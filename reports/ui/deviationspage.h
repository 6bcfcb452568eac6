#pragma once

#include "deviationoperator.h"
#include "deviationscope.h"
#include "mainpage.h"
#include "table.h"
#include "updateconflict.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QTableView;
class TfrColumnSearchBar;
class TTableModel;

// "Отклонения": the people the operator may see (the whole organisation, the operator's work site
// or subdivision subtree), with the column search bar above them. "Отклонения" (or a double click)
// opens the deviations of the current person, "Для группы лиц" enters one deviation for many.
// Unless NoOwnerRefresh is set the people are read again each time the page is shown.
class TfrDeviationsPage : public QWidget, public TMainPage {
    Q_OBJECT
public:
    // statement: the main window's read-write statement ("Требуется IBSQL" without one), kept for
    // the page's life; op: whose rights and person the page works under. Raises EDeviationError
    // (NotAnEmployeeText) for an operator without a person, or the error of a failed read.
    // updateWorkGroupsTree rebuilds the main window's work-group branch after an update conflict.
    TfrDeviationsPage(TFbStatement* statement, const TDeviationOperator& op,
                      std::function<void()> updateWorkGroupsTree = {}, QWidget* parent = nullptr);
    ~TfrDeviationsPage() override;

    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    // Reads the people again and returns to the person that was current (by OW_ID).
    bool Refresh() override;

    QTableView* Grid() const { return fGrid; }
    const TTable& View() const { return fView; }
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // OW_ID of a grid row, -1 outside the rows.
    int PersonOfRow(int row) const;

    // "Отклонения" and "Для группы лиц": the dialogs, modal over the page.
    void EditDeviations();
    void EnterForGroup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildGrid();
    QWidget* BuildButtons();
    void LoadPeople();
    void UpdateButtons();
    // The reload after an update conflict: a new transaction, the work-group branch, the people.
    TReloadAfterConflict Reload();

    TFbStatement* fStatement;
    TDeviationOperator fOperator;
    std::function<void()> fUpdateWorkGroupsTree;
    TDeviationPeople fPeople;
    TTable fView;
    TTableModel* fModel = nullptr;
    QTableView* fGrid = nullptr;
    TfrColumnSearchBar* fSearchBar = nullptr;
    QPushButton* fEdit = nullptr;
    QPushButton* fGroup = nullptr;
    QPushButton* fHelp = nullptr;
    bool fShown = false;
};

// The page of the "deviations" node, under the operator of the global options; nullptr after a
// refusal (an operator who is no employee gets the warning) or a failed read (the error shown).
std::unique_ptr<TMainPage> OpenDeviationsPage(const TPageContext& context,
                                              std::function<void()> updateWorkGroupsTree = {});
