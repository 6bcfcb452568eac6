/*
 * Builds the work group page: a grid of the list's rows beside a column of buttons, each button
 * running the dialog or a delete through fGroups. Data goes from fGroups.Load into fGroups.Rows,
 * and ShowRows copies those rows in the same order into fTable, which the grid shows, so a table
 * row index is also an index into fGroups.Rows. Every change runs through Change, which remembers
 * the current group's id, runs the change under a wait cursor, then redraws through AfterChange
 * and calls the tree callback. ShowRows and UpdateButtons dereference fGrid and the buttons, so
 * both must be built before the first load is shown.
 */
#include "workgroupspage.h"

#include "confirms.h"
#include "dialogbuttons.h"
#include "globaloptions.h"
#include "table.h"
#include "tablegrid.h"
#include "uihelpers.h"
#include "workgroupdialog.h"
#include "zentroperror.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrWorkGroupsPage::TfrWorkGroupsPage(TFbStatement* statement, bool hasWorkGroupFlags, TConfirms& confirms,
                                     std::function<void()> updateWorkGroupsTree, QWidget* parent,
                                     TReloadAfterConflict reload)
    : QWidget(parent), fGroups(statement, hasWorkGroupFlags, std::move(reload)), fConfirms(confirms),
      fUpdateWorkGroupsTree(std::move(updateWorkGroupsTree)) {
    setObjectName(QStringLiteral("WorkGroupsPage"));
    setAccessibleName(Tr("Рабочие группы"));
    // Three columns in the same order as the three values ShowRows adds for each row: name,
    // pattern name, start date.
    fTable.AddColumn(std::make_unique<TColumn>())->Name = TWorkGroupList::NameCaption();
    fTable.AddColumn(std::make_unique<TColumn>())->Name = TWorkGroupList::PatternCaption();
    fTable.AddColumn(std::make_unique<TDateTimeColumn>())->Name = TWorkGroupList::StartCaption();

    // The buttons first: the grid reports its current line as soon as it is bound.
    QWidget* buttons = BuildButtons();
    auto* row = new QHBoxLayout(this);
    row->addWidget(BuildGrid(), 1);
    row->addWidget(buttons);
    setTabOrder(fGrid, fAdd);

    // The first load is shown with -1, the value CurrentId uses when there is no current group.
    fGroups.Load();
    ShowRows(-1);
}

TfrWorkGroupsPage::~TfrWorkGroupsPage() {
    // The grid, a child widget, outlives the members it shows and still paints while the page
    // closes: it lets go of the table first.
    fGrid->SetTable(nullptr);
}

THeaderedTableGrid* TfrWorkGroupsPage::BuildGrid() {
    fGrid = new THeaderedTableGrid(this);
    fGrid->setObjectName(QStringLiteral("WorkGroupsGrid"));
    fGrid->setAccessibleName(Tr("Рабочие группы"));
    fGrid->SetOptions(fGrid->Options() | tgoRangeSelect);
    fGrid->SetTable(&fTable);
    connect(fGrid, &THeaderedTableGrid::SelChange, this, &TfrWorkGroupsPage::UpdateButtons);
    connect(fGrid, &THeaderedTableGrid::CurrentRowChanged, this, &TfrWorkGroupsPage::UpdateButtons);
    // A double-click edits only while Edit is enabled, so it follows the same single-line rule as
    // the button.
    connect(fGrid, &THeaderedTableGrid::CellDoubleClicked, this, [this] {
        if (fEdit->isEnabled())
            EditGroup();
    });
    return fGrid;
}

QWidget* TfrWorkGroupsPage::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("WorkGroupButtons"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    fAdd = AddPageButton(panel, column, Tr("Добавить"), "AddButton");
    fEdit = AddPageButton(panel, column, Tr("Изменить"), "EditButton");
    fCopy = AddPageButton(panel, column, Tr("Добавить") + u'\n' + Tr("копию"), "AddCopyButton");
    fDelete = AddPageButton(panel, column, Tr("Удалить"), "DeleteButton");
    column->addSpacing(12);
    fHelp = AddPageButton(panel, column, Tr("Помощь"), "HelpButton");
    BindHelpButton(*this, *fHelp, HelpContext);
    column->addStretch(1);

    connect(fAdd, &QPushButton::clicked, this, &TfrWorkGroupsPage::AddGroup);
    connect(fEdit, &QPushButton::clicked, this, &TfrWorkGroupsPage::EditGroup);
    connect(fCopy, &QPushButton::clicked, this, &TfrWorkGroupsPage::AddCopy);
    connect(fDelete, &QPushButton::clicked, this, &TfrWorkGroupsPage::DeleteGroups);
    return panel;
}

// The current group's id is taken before the reload so that group stays current even when its
// position in name order moved; the result is always true.
bool TfrWorkGroupsPage::Refresh() {
    const int current = CurrentId();
    fGroups.Load();
    ShowRows(current);
    return true;
}

// The table is cleared and rebuilt from the list each time, so it never holds rows of an earlier
// load.
void TfrWorkGroupsPage::ShowRows(int groupId) {
    fTable.Clear();
    for (const TWorkGroupRow& group : fGroups.Rows())
        fTable.AddRow({group.Name, group.PatternName, group.Start});
    fGrid->UpdateData();
    fGrid->AutoWidth(true);
    // IndexOfId gives the position in fGroups.Rows; the grid is positioned through its view's
    // mapping of that table row.
    const int index = fGroups.IndexOfId(groupId);
    if (index >= 0)
        fGrid->SetRealRow(fGrid->View().RealToIndex(index));
    UpdateButtons();
}

// Edit and Copy need one source, so they are on only with rows and at most one selected line; with
// none selected the current line is used. Example: five rows, three selected: Edit and Copy off,
// Delete on.
void TfrWorkGroupsPage::UpdateButtons() {
    const bool hasRows = fGroups.Count() > 0;
    const bool single = hasRows && fGrid->SelCount() <= 1;
    fEdit->setEnabled(single);
    fCopy->setEnabled(single);
    fDelete->setEnabled(hasRows);
}

// With exactly one selected line the loop finds it and it wins over the current line; otherwise
// RealRow is used, and nullptr comes back when it is outside the list.
const TWorkGroupRow* TfrWorkGroupsPage::SourceRow() const {
    int row = fGrid->RealRow();
    if (fGrid->SelCount() == 1) {
        for (int i = 0; i < fTable.RowCount(); ++i)
            if (fGrid->View().PhisicalSelected(i))
                row = i;
    }
    if (row < 0 || row >= fGroups.Count())
        return nullptr;
    return &fGroups.Rows()[static_cast<std::size_t>(row)];
}

// Selected table rows map to ids by index because fTable was filled from fGroups.Rows in order;
// the result is empty when nothing is selected and there is no current group.
std::vector<int> TfrWorkGroupsPage::ChosenIds() const {
    std::vector<int> ids;
    if (fGrid->SelCount() > 0) {
        for (int i = 0; i < fTable.RowCount(); ++i)
            if (fGrid->View().PhisicalSelected(i))
                ids.push_back(fGroups.Rows()[static_cast<std::size_t>(i)].Id);
    } else if (const int id = CurrentId(); id >= 0) {
        ids.push_back(id);
    }
    return ids;
}

// -1 when the grid has no current line or it lies outside the list.
int TfrWorkGroupsPage::CurrentId() const {
    const int row = fGrid->RealRow();
    return row >= 0 && row < fGroups.Count() ? fGroups.Rows()[static_cast<std::size_t>(row)].Id : -1;
}

void TfrWorkGroupsPage::AddGroup() {
    RunDialog(emAdd);
}

void TfrWorkGroupsPage::EditGroup() {
    RunDialog(emEdit);
}

void TfrWorkGroupsPage::AddCopy() {
    RunDialog(emAddCopy);
}

// Edit and copy with no source row return before any dialog opens. The editor is created once
// outside the loop, so a crRefused save reopens the dialog with what was typed; crDone and
// crConflict end the loop.
void TfrWorkGroupsPage::RunDialog(TTemplateEditMode mode) {
    const TWorkGroupRow* source = mode == emAdd ? nullptr : SourceRow();
    if (mode != emAdd && !source)
        return;
    std::unique_ptr<TWorkGroupEditor> editor;
    {
        TWaitCursor wait;
        editor = fGroups.OpenEditor(mode, source);
    }
    for (;;) {
        TfmWorkGroupDialog dialog(*editor, fConfirms, window());
        if (dialog.exec() != QDialog::Accepted)
            return;
        TChangeResult result = crDone;
        // On crDone the editor's GroupId, the edited group or a new group's id, becomes current.
        Change([this, &editor, &result] {
            result = fGroups.Save(*editor);
            // A conflict or a refusal leaves the earlier group current.
            return result == crDone ? std::optional<int>(editor->GroupId()) : std::nullopt;
        });
        if (result != crRefused)
            return;
    }
}

// With no chosen ids nothing runs. The lambda names no group, so Change asks for the group that
// was current before.
void TfrWorkGroupsPage::DeleteGroups() {
    const std::vector<int> ids = ChosenIds();
    if (ids.empty())
        return;
    Change([this, &ids] {
        fGroups.Delete(ids);
        return std::optional<int>();
    });
}

void TfrWorkGroupsPage::Change(const std::function<std::optional<int>()>& change) {
    // Taken before the change: afterwards the list holds the rows read again.
    const int before = CurrentId();
    std::optional<int> changed;
    try {
        TWaitCursor wait;
        changed = change();
    } catch (...) {
        // The list was read again whatever happened; the grid must not point into the old rows.
        AfterChange(before);
        throw;
    }
    // Example: an edit saved as group 7 makes 7 current; a refused save returns none and keeps the
    // earlier current id.
    AfterChange(changed.value_or(before));
}

// The tree callback is optional and skipped when empty.
void TfrWorkGroupsPage::AfterChange(int groupId) {
    ShowRows(groupId);
    if (fUpdateWorkGroupsTree)
        fUpdateWorkGroupsTree();
}

// Only EZentropError is caught, shown and turned into nullptr; other exceptions propagate. The
// people hooks are set after construction; only Save and Delete use them, not the constructor's
// load.
std::unique_ptr<TMainPage> OpenWorkGroupsPage(const TPageContext& context,
                                              std::function<void()> updateWorkGroupsTree,
                                              TWorkGroupPeopleHooks people) {
    try {
        auto page =
            std::make_unique<TfrWorkGroupsPage>(context.Statement, GlobalOptions().HasWorkGroupFlags,
                                                Confirms(), std::move(updateWorkGroupsTree), context.Area);
        page->Groups().SetPeopleHooks(std::move(people));
        return page;
    } catch (const EZentropError& error) {
        ShowErrorMessage(error);
        return nullptr;
    }
}
