#pragma once

#include "helptopics.h"
#include "mainpage.h"
#include "patternsql.h"
#include "reactionlist.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

// The page of the holiday reactions: a multi-selection list of their names and the buttons
// "Добавить", "Изменить" (also a double-click), "Удалить", "Помощь" and "Добавить копию". The
// editor opens in TfmReactionDialog; saving and deleting go through TReactionList, after which the
// list is shown again with the reaction concerned current.
class TfrReactionsPage : public QWidget, public TMainPage {
    Q_OBJECT
public:
    static constexpr int HelpContext = htReactionPage;

    // statement: the main window's read-write statement (ETemplateError "Требуется IBSQL" without
    // one).
    explicit TfrReactionsPage(TFbStatement* statement, QWidget* parent = nullptr,
                              TReloadAfterConflict reload = {});

    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    bool Refresh() override;

    TReactionList& Reactions() { return fReactions; }
    QListWidget& List() const { return *fList; }

    // The buttons' actions.
    void AddReaction();
    void EditReaction();
    void AddCopy();
    void DeleteReactions();

private:
    QListWidget* BuildList();
    QWidget* BuildButtons();
    // Shows the names and makes the reaction with id current.
    void ShowRows(int id);
    void UpdateButtons();
    std::vector<int> SelectedIds() const;
    int CurrentId() const;
    // Opens the editor for the mode until the reaction is saved, the save ends in a conflict or
    // the operator cancels; a taken name opens it again with what was typed.
    void RunDialog(TTemplateEditMode mode);
    // Runs a change of the list (which reads its rows again however it ends), then shows the rows
    // with the reaction change names current (none: the one current before), also when it raised.
    void Change(const std::function<std::optional<int>()>& change);

    TReactionList fReactions;
    QListWidget* fList = nullptr;
    QPushButton* fAdd = nullptr;
    QPushButton* fEdit = nullptr;
    QPushButton* fDelete = nullptr;
    QPushButton* fHelp = nullptr;
    QPushButton* fCopy = nullptr;
};

// The page of the "reactions" node; nullptr (the reason shown) when it cannot be opened.
std::unique_ptr<TMainPage> OpenReactionsPage(const TPageContext& context);
