/*
 * Builds the schedule pattern page, a grid of patterns fed from TPatternList through a
 * TPhisicalTable, with a button column beside it. The add, edit and copy buttons run RunDialog;
 * the delete button runs DeletePatterns. Every change goes through Change, which records the
 * current pattern id, runs the change under a wait cursor and rebuilds the grid with ShowRows.
 * ShowRows then makes the changed pattern current, or else the earlier one. Table row i is always
 * fPatterns.Rows()[i], which is how SourceId, ChosenIds and CurrentId turn grid lines into pattern
 * ids. UpdateButtons keeps the button states in step with the row count and the selection size.
 */
#include "patternspage.h"

#include "dialogbuttons.h"
#include "patterndialog.h"
#include "table.h"
#include "tablegrid.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrPatternsPage::TfrPatternsPage(TFbStatement* statement, QWidget* parent, TReloadAfterConflict reload)
    : QWidget(parent), fPatterns(statement, std::move(reload)) {
    setObjectName(QStringLiteral("PatternsPage"));
    setAccessibleName(Tr("Шаблоны расписаний"));
    // The three columns must exist before ShowRows adds rows, and their order matches the three
    // values each row gets there.
    fTable.AddColumn(std::make_unique<TColumn>())->Name = TPatternList::NameCaption();
    fTable.AddColumn(std::make_unique<TColumn>())->Name = TPatternList::TypeCaption();
    fTable.AddColumn(std::make_unique<TColumn>())->Name = TPatternList::LengthCaption();

    // The buttons first: the grid reports its current line as soon as it is bound.
    QWidget* buttons = BuildButtons();
    auto* row = new QHBoxLayout(this);
    row->addWidget(BuildGrid(), 1);
    row->addWidget(buttons);
    setTabOrder(fGrid, fAdd);

    // ShowRows(-1) asks for no particular pattern, so a current line is set only if IndexOfId
    // returns an index of 0 or more.
    fPatterns.Load();
    ShowRows(-1);
}

TfrPatternsPage::~TfrPatternsPage() {
    // The grid, a child widget, outlives the table it shows: it lets go of it first.
    fGrid->SetTable(nullptr);
}

THeaderedTableGrid* TfrPatternsPage::BuildGrid() {
    fGrid = new THeaderedTableGrid(this);
    fGrid->setObjectName(QStringLiteral("PatternsGrid"));
    fGrid->setAccessibleName(Tr("Шаблоны расписаний"));
    // Range selection lets DeletePatterns act on several lines at once through ChosenIds.
    fGrid->SetOptions(fGrid->Options() | tgoRangeSelect);
    fGrid->SetTable(&fTable);
    connect(fGrid, &THeaderedTableGrid::SelChange, this, &TfrPatternsPage::UpdateButtons);
    connect(fGrid, &THeaderedTableGrid::CurrentRowChanged, this, &TfrPatternsPage::UpdateButtons);
    // A double-click obeys the edit button's state, so it does nothing on an empty list or when
    // more than one line is selected.
    connect(fGrid, &THeaderedTableGrid::CellDoubleClicked, this, [this] {
        if (fEdit->isEnabled())
            EditPattern();
    });
    return fGrid;
}

QWidget* TfrPatternsPage::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PatternButtons"));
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

    connect(fAdd, &QPushButton::clicked, this, &TfrPatternsPage::AddPattern);
    connect(fEdit, &QPushButton::clicked, this, &TfrPatternsPage::EditPattern);
    connect(fCopy, &QPushButton::clicked, this, &TfrPatternsPage::AddCopy);
    connect(fDelete, &QPushButton::clicked, this, &TfrPatternsPage::DeletePatterns);
    return panel;
}

// The current pattern is remembered by id, not by row, because the reload can move or drop rows.
// Refresh always reports success.
bool TfrPatternsPage::Refresh() {
    const int current = CurrentId();
    fPatterns.Load();
    ShowRows(current);
    return true;
}

void TfrPatternsPage::ShowRows(int patternId) {
    // Clearing the table and refilling it in list order keeps table row i matched to
    // fPatterns.Rows()[i].
    fTable.Clear();
    for (const TPatternListRow& pattern : fPatterns.Rows())
        fTable.AddRow({pattern.Name, TPatternList::TypeText(pattern.Type), pattern.Length});
    fGrid->UpdateData();
    fGrid->AutoWidth(true);
    // The list index goes through the view's RealToIndex before SetRealRow; when the id is not
    // found, the grid's current line is left alone.
    const int index = fPatterns.IndexOfId(patternId);
    if (index >= 0)
        fGrid->SetRealRow(fGrid->View().RealToIndex(index));
    UpdateButtons();
}

// Edit and copy need at most one selected line, while delete takes any selection. For example,
// three selected lines leave only delete enabled, and an empty list disables all three.
void TfrPatternsPage::UpdateButtons() {
    const bool hasRows = fPatterns.Count() > 0;
    const bool single = hasRows && fGrid->SelCount() <= 1;
    fEdit->setEnabled(single);
    fCopy->setEnabled(single);
    fDelete->setEnabled(hasRows);
}

int TfrPatternsPage::SourceId() const {
    // Exactly one selected line wins over the current line. Physical row i indexes the pattern
    // list directly.
    if (fGrid->SelCount() == 1) {
        for (int i = 0; i < fTable.RowCount(); ++i)
            if (fGrid->View().PhisicalSelected(i))
                return fPatterns.Rows()[static_cast<std::size_t>(i)].Id;
    }
    return CurrentId();
}

std::vector<int> TfrPatternsPage::ChosenIds() const {
    std::vector<int> ids;
    // With no selection this falls back to the current line. It returns an empty vector when there
    // is none, and DeletePatterns then does nothing.
    if (fGrid->SelCount() > 0) {
        for (int i = 0; i < fTable.RowCount(); ++i)
            if (fGrid->View().PhisicalSelected(i))
                ids.push_back(fPatterns.Rows()[static_cast<std::size_t>(i)].Id);
    } else if (const int id = CurrentId(); id >= 0) {
        ids.push_back(id);
    }
    return ids;
}

int TfrPatternsPage::CurrentId() const {
    // Returns -1 when no row is current or when the row lies beyond the list, for example after a
    // reload shrank it.
    const int row = fGrid->RealRow();
    return row >= 0 && row < fPatterns.Count() ? fPatterns.Rows()[static_cast<std::size_t>(row)].Id : -1;
}

void TfrPatternsPage::AddPattern() {
    RunDialog(emAdd);
}

void TfrPatternsPage::EditPattern() {
    RunDialog(emEdit);
}

void TfrPatternsPage::AddCopy() {
    RunDialog(emAddCopy);
}

void TfrPatternsPage::RunDialog(TTemplateEditMode mode) {
    // Adding needs no source and passes 0. Editing or copying with no current pattern returns
    // without opening anything.
    const int source = mode == emAdd ? 0 : SourceId();
    if (mode != emAdd && source < 0)
        return;
    std::unique_ptr<TPatternEditor> editor;
    {
        TWaitCursor wait;
        editor = fPatterns.OpenEditor(mode, source);
    }
    // The same editor serves every pass, so a refused save reopens the dialog with what the
    // operator typed.
    for (;;) {
        TfmPatternDialog dialog(*editor, window());
        if (dialog.exec() != QDialog::Accepted)
            return;
        TChangeResult result = crDone;
        Change([this, &editor, &result] {
            result = fPatterns.Save(*editor);
            // A conflict or a refusal leaves the earlier pattern current.
            return result == crDone ? editor->PatternId() : -1;
        });
        // Only crRefused repeats the loop. crDone, a conflict or any other result ends it, and an
        // exception from Change leaves through the loop.
        if (result != crRefused)
            return;
    }
}

void TfrPatternsPage::DeletePatterns() {
    const std::vector<int> ids = ChosenIds();
    if (ids.empty())
        return;
    // Returning -1 sends ShowRows back to the pattern current before. If that pattern was deleted
    // its id is not found and no line is forced.
    Change([this, &ids] {
        fPatterns.Delete(ids);
        return -1;
    });
}

void TfrPatternsPage::Change(const std::function<int()>& change) {
    // Taken before the change: afterwards the list holds the rows read again.
    const int before = CurrentId();
    int changed = -1;
    try {
        // The wait cursor lives inside the try, so it is gone before ShowRows runs or the
        // exception is rethrown.
        TWaitCursor wait;
        changed = change();
    } catch (...) {
        // The list was read again whatever happened; the grid must not point into the old rows.
        ShowRows(before);
        throw;
    }
    // A non-negative id from the change wins; otherwise the earlier pattern, for example after a
    // save conflict.
    ShowRows(changed >= 0 ? changed : before);
}

std::unique_ptr<TMainPage> OpenPatternsPage(const TPageContext& context) {
    // Only EZentropError is caught and shown, for example from the constructor's Load. The page is
    // built without a reload step.
    try {
        return std::make_unique<TfrPatternsPage>(context.Statement, context.Area);
    } catch (const EZentropError& error) {
        ShowErrorMessage(error);
        return nullptr;
    }
}
