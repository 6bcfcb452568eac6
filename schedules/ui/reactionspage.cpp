/*
 * Shows the holiday reactions as a list and runs their add, edit, copy and delete actions. The
 * constructor builds the list and the button column, loads TReactionList and shows its rows, so
 * list item i is always row i of fReactions.Rows(). Selection changes drive UpdateButtons. Add,
 * edit and copy go through RunDialog, which opens an editor from fReactions and saves it. Saves
 * and deletes both run inside Change, which remembers the current reaction and shows the rows
 * again afterwards, also when the change throws.
 */
#include "reactionspage.h"

#include "dialogbuttons.h"
#include "reactiondialog.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrReactionsPage::TfrReactionsPage(TFbStatement* statement, QWidget* parent, TReloadAfterConflict reload)
    : QWidget(parent), fReactions(statement, std::move(reload)) {
    setObjectName(QStringLiteral("ReactionsPage"));
    setAccessibleName(Tr("Реакции на праздники"));
    // Building the buttons first means fEdit, fCopy and fDelete exist before any list signal can
    // reach UpdateButtons.
    QWidget* buttons = BuildButtons();
    auto* row = new QHBoxLayout(this);
    // Stretch 1 gives the list all spare width while the button column keeps its own size.
    row->addWidget(BuildList(), 1);
    row->addWidget(buttons);
    setTabOrder(fList, fAdd);

    fReactions.Load();
    // -1 is the id CurrentId reports for no row; ShowRows makes a row current only when IndexOfId
    // returns 0 or more.
    ShowRows(-1);
}

QListWidget* TfrReactionsPage::BuildList() {
    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("ReactionList"));
    fList->setAccessibleName(Tr("Реакции на праздники"));
    fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(fList, &QListWidget::itemSelectionChanged, this, &TfrReactionsPage::UpdateButtons);
    // A double-click edits only when fEdit is enabled, that is when exactly one item is selected.
    connect(fList, &QListWidget::itemDoubleClicked, this, [this] {
        if (fEdit->isEnabled())
            EditReaction();
    });
    return fList;
}

QWidget* TfrReactionsPage::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ReactionButtons"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    fAdd = AddPageButton(panel, column, Tr("Добавить"), "AddButton");
    fEdit = AddPageButton(panel, column, Tr("Изменить"), "EditButton");
    fDelete = AddPageButton(panel, column, Tr("Удалить"), "DeleteButton");
    fHelp = AddPageButton(panel, column, Tr("Помощь"), "HelpButton");
    BindHelpButton(*this, *fHelp, HelpContext);
    column->addSpacing(12);
    fCopy = AddPageButton(panel, column, Tr("Добавить") + u'\n' + Tr("копию"), "AddCopyButton");
    column->addStretch(1);

    connect(fAdd, &QPushButton::clicked, this, &TfrReactionsPage::AddReaction);
    connect(fEdit, &QPushButton::clicked, this, &TfrReactionsPage::EditReaction);
    connect(fDelete, &QPushButton::clicked, this, &TfrReactionsPage::DeleteReactions);
    connect(fCopy, &QPushButton::clicked, this, &TfrReactionsPage::AddCopy);
    return panel;
}

bool TfrReactionsPage::Refresh() {
    // The id is taken before the reload so the same reaction stays current even if its row index
    // changes.
    const int current = CurrentId();
    fReactions.Load();
    ShowRows(current);
    return true;
}

void TfrReactionsPage::ShowRows(int id) {
    // The blocker keeps clear, addItem and setSelected from calling UpdateButtons on each step; it
    // is called once at the end instead.
    const QSignalBlocker blocker(fList);
    fList->clear();
    for (const TReactionListRow& row : fReactions.Rows())
        fList->addItem(row.Name);
    // The index found in Rows is also the widget row, because the items were added in Rows order.
    const int index = fReactions.IndexOfId(id);
    if (index >= 0) {
        fList->setCurrentRow(index);
        fList->item(index)->setSelected(true);
    }
    UpdateButtons();
}

void TfrReactionsPage::UpdateButtons() {
    const qsizetype selected = fList->selectedItems().size();
    // Edit and copy need exactly one selected reaction; delete takes one or more.
    fEdit->setEnabled(selected == 1);
    fCopy->setEnabled(selected == 1);
    fDelete->setEnabled(selected >= 1);
}

std::vector<int> TfrReactionsPage::SelectedIds() const {
    std::vector<int> ids;
    // Both counts bound the loop, so a widget holding more items than Rows never indexes past the
    // rows.
    for (int i = 0; i < fList->count() && i < fReactions.Count(); ++i)
        if (fList->item(i)->isSelected())
            ids.push_back(fReactions.Rows()[static_cast<std::size_t>(i)].Id);
    return ids;
}

int TfrReactionsPage::CurrentId() const {
    const int row = fList->currentRow();
    // Gives -1 when no row is current or the row lies beyond Rows.
    return row >= 0 && row < fReactions.Count() ? fReactions.Rows()[static_cast<std::size_t>(row)].Id : -1;
}

void TfrReactionsPage::AddReaction() {
    RunDialog(emAdd);
}

void TfrReactionsPage::EditReaction() {
    RunDialog(emEdit);
}

void TfrReactionsPage::AddCopy() {
    RunDialog(emAddCopy);
}

void TfrReactionsPage::RunDialog(TTemplateEditMode mode) {
    // Only emAdd needs no source reaction; for emEdit and emAddCopy the single selected id is the
    // source, and any other selection count does nothing.
    int source = 0;
    if (mode != emAdd) {
        const std::vector<int> ids = SelectedIds();
        if (ids.size() != 1)
            return;
        source = ids.front();
    }
    std::unique_ptr<TReactionEditor> editor;
    {
        // The wait cursor covers only the opening of the editor and is gone before the dialog
        // shows.
        TWaitCursor wait;
        editor = fReactions.OpenEditor(mode, source);
    }
    // Each pass reopens the dialog on the same editor, so what was typed survives; only crRefused
    // loops, and any other result or a cancel ends the loop.
    for (;;) {
        TfmReactionDialog dialog(*editor, window());
        if (dialog.exec() != QDialog::Accepted)
            return;
        TChangeResult result = crDone;
        Change([this, &editor, &result] {
            result = fReactions.Save(*editor);
            // Only a completed save passes the saved id, which makes that reaction current;
            // otherwise the previously current one is sought.
            return result == crDone ? std::optional<int>(editor->ReactionId()) : std::nullopt;
        });
        if (result != crRefused)
            return;
    }
}

void TfrReactionsPage::DeleteReactions() {
    const std::vector<int> ids = SelectedIds();
    if (ids.empty())
        return;
    // An exception from Delete reaches the caller after Change has shown the rows again.
    Change([this, &ids] {
        fReactions.Delete(ids);
        return std::optional<int>();
    });
}

void TfrReactionsPage::Change(const std::function<std::optional<int>()>& change) {
    // Taken before the change, so a failing change can still restore the old current row.
    const int before = CurrentId();
    std::optional<int> changed;
    try {
        TWaitCursor wait;
        changed = change();
    } catch (...) {
        // The list was read again whatever happened; show what it holds now.
        ShowRows(before);
        throw;
    }
    ShowRows(changed.value_or(before));
}

std::unique_ptr<TMainPage> OpenReactionsPage(const TPageContext& context) {
    try {
        // Only EZentropError is caught and shown here; any other exception passes to the caller.
        return std::make_unique<TfrReactionsPage>(context.Statement, context.Area);
    } catch (const EZentropError& error) {
        ShowErrorMessage(error);
        return nullptr;
    }
}
