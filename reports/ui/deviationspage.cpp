/*
 * Shows the people the operator may see in a searchable grid, with buttons to edit the current
 * person's deviations and to enter one deviation for a group. The constructor requires a statement
 * and an employee operator, builds the grid and buttons, loads the people and selects the first
 * row. LoadPeople reads the people, trims the table to the operator's rows and swaps it into fView
 * under the model's Refill; Refresh does the same and then finds the previous person again. Both
 * dialogs get the Reload callback, which restarts the statement's transaction and updates the work
 * groups tree. OpenDeviationsPage turns a refusal into a warning and returns no page.
 */
#include "deviationspage.h"

#include "columnsearchbar.h"
#include "deviationgroupdialog.h"
#include "dialogbuttons.h"
#include "editdeviationsdialog.h"
#include "globaloptions.h"
#include "helptopics.h"
#include "messagebox.h"
#include "peopletable.h"
#include "phisicaltable.h"
#include "tablemodel.h"
#include "uihelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Leaves in the page's own people table only the rows of the operator's scope, so the grid, the
// search and the row numbers all see the same people.
void KeepRows(TPhisicalTable& table, std::vector<int> rows) {
    // Sorting allows binary_search, and deleting from the bottom keeps the indices of rows not yet
    // checked valid: with rows {0, 2} in a table of 4, rows 3 and 1 are deleted.
    std::sort(rows.begin(), rows.end());
    for (int row = table.RowCount() - 1; row >= 0; --row)
        if (!std::binary_search(rows.begin(), rows.end(), row))
            table.DeleteRow(row);
}

QPushButton* Button(QWidget* parent, QVBoxLayout* column, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // A two-line caption becomes one line, so "Для группы\nлиц" is read as "Для группы лиц".
    button->setAccessibleName(QString(caption).replace(u'\n', u' '));
    // The buttons do not become the default button when they get the focus.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

} // namespace

TfrDeviationsPage::TfrDeviationsPage(TFbStatement* statement, const TDeviationOperator& op,
                                     std::function<void()> updateWorkGroupsTree, QWidget* parent)
    : QWidget(parent), fStatement(statement), fOperator(op),
      fUpdateWorkGroupsTree(std::move(updateWorkGroupsTree)) {
    // Without a statement the page is not built at all; the exception reaches OpenDeviationsPage.
    if (!fStatement)
        throw EZentropError(Tr("Требуется IBSQL"));
    RequireEmployee(fOperator);
    setObjectName(QStringLiteral("DeviationsPage"));
    setAccessibleName(Tr("Отклонения"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 6, 6);
    row->addWidget(BuildGrid(), 1);
    row->addWidget(BuildButtons());
    setTabOrder(fSearchBar->FindNextButton(), fGrid);
    setTabOrder(fGrid, fEdit);
    setTabOrder(fEdit, fGroup);

    LoadPeople();
    // An empty scope leaves no current row, and UpdateButtons then disables "Отклонения".
    if (fView.RowCount() > 0)
        SetCurrentRow(0);
    UpdateButtons();
}

TfrDeviationsPage::~TfrDeviationsPage() {
    // The grid still asks the model while it closes; the view goes first.
    if (fModel)
        fModel->SetTable(nullptr);
}

QWidget* TfrDeviationsPage::BuildGrid() {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    fGrid = new QTableView(area);
    fGrid->setObjectName(QStringLiteral("PeopleGrid"));
    fGrid->setAccessibleName(Tr("Сотрудники"));
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setTabKeyNavigation(false);
    // Rows are the font's height plus 6 pixels.
    fGrid->verticalHeader()->setDefaultSectionSize(fGrid->fontMetrics().height() + 6);
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setHighlightSections(false);
    fModel = new TTableModel(this);
    fModel->SetTwoColor(false);
    fModel->SetTable(&fView);
    fGrid->setModel(fModel);
    // Double-click follows the same rule as the button: nothing happens while it is disabled.
    connect(fGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && fEdit->isEnabled())
            EditDeviations();
    });

    fSearchBar = new TfrColumnSearchBar(Tr("текст"), area);
    // The search bar works on fView, the same data the grid shows.
    fSearchBar->Attach(fGrid, &fView);
    column->addWidget(fSearchBar);
    column->addWidget(fGrid, 1);
    return area;
}

QWidget* TfrDeviationsPage::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("DeviationButtons"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 6, 0, 0);
    fEdit = Button(panel, column, Tr("Отклонения"), "DeviationsButton");
    fGroup = Button(panel, column, Tr("Для группы") + u'\n' + Tr("лиц"), "GroupButton");
    fHelp = Button(panel, column, Tr("Помощь"), "HelpButton");
    // The page has no topic of its own: it shares the deviation entry's.
    BindHelpButton(*this, *fHelp, htWorkGroupPage);
    column->addStretch(1);
    connect(fEdit, &QPushButton::clicked, this, &TfrDeviationsPage::EditDeviations);
    connect(fGroup, &QPushButton::clicked, this, &TfrDeviationsPage::EnterForGroup);
    return panel;
}

void TfrDeviationsPage::LoadPeople() {
    TWaitCursor wait;
    TDeviationPeople people = LoadDeviationPeople(*fStatement, fOperator);
    // The table is trimmed before the model sees it, so no row outside the scope is ever shown.
    KeepRows(*people.People, people.Rows);
    // The view moves to the new table before the old one goes.
    fModel->Refill([&] { fView.SetData(people.People.get()); });
    // fPeople owns the table fView now points to; keeping it in a member is what keeps the shown
    // table alive after this call.
    fPeople = std::move(people);
    fGrid->resizeColumnsToContents();
    // Each column gets 8 pixels beyond its contents, capped at 320: a fitted width of 100 becomes
    // 108, one of 400 becomes 320.
    for (int column = 0; column < fModel->columnCount(); ++column)
        fGrid->setColumnWidth(column, std::min(fGrid->columnWidth(column) + 8, 320));
    // The search is reset because the table it searched has been replaced.
    fSearchBar->Reset();
}

bool TfrDeviationsPage::Refresh() {
    // The person id and column are kept rather than the row, because a reload can move or drop the
    // person; when the person is gone, or no row was current, row 0 is chosen.
    const int person = PersonOfRow(CurrentRow());
    const int column = std::max(0, fGrid->currentIndex().column());
    LoadPeople();
    int row = 0;
    for (int i = 0; i < fView.RowCount() && person >= 0; ++i)
        if (PersonOfRow(i) == person) {
            row = i;
            break;
        }
    if (fView.RowCount() > 0) {
        const QModelIndex index = fModel->index(row, column);
        fGrid->setCurrentIndex(index);
        fGrid->scrollTo(index);
    }
    UpdateButtons();
    return true;
}

void TfrDeviationsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows raised by the window system, such as a restored window, do not reload.
    if (event->spontaneous())
        return;
    // The first show follows the read of the constructor.
    if (std::exchange(fShown, true) && !GlobalOptions().NoOwnerRefresh) {
        try {
            Refresh();
        } catch (const std::exception& error) {
            ShowErrorMessage(error);
        }
    }
}

int TfrDeviationsPage::CurrentRow() const {
    const QModelIndex current = fGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfrDeviationsPage::SetCurrentRow(int row) {
    if (row < 0 || row >= fView.RowCount())
        return;
    const QModelIndex index = fModel->index(row, std::max(0, fGrid->currentIndex().column()));
    fGrid->setCurrentIndex(index);
    fGrid->scrollTo(index);
}

int TfrDeviationsPage::PersonOfRow(int row) const {
    if (row < 0 || row >= fView.RowCount())
        return -1;
    // The grid's row is mapped to the table's row before the person id is read from the pcOwnerID
    // column.
    return fView.Data()->Columns(pcOwnerID).GetData(fView.IndexedToReal(row)).toInt();
}

void TfrDeviationsPage::UpdateButtons() {
    fEdit->setEnabled(fOperator.Can(orViewDeviations) && fView.RowCount() > 0);
}

TReloadAfterConflict TfrDeviationsPage::Reload() {
    // The callback captures this page, and the dialogs that get it run modally while the page
    // lives.
    return [this](TFbStatement& statement) {
        TWaitCursor wait;
        RestartStatementTransaction(statement);
        if (fUpdateWorkGroupsTree)
            fUpdateWorkGroupsTree();
    };
}

void TfrDeviationsPage::EditDeviations() {
    const int person = PersonOfRow(CurrentRow());
    // The check on the button repeats the rule for calls from the double-click handler.
    if (person < 0 || !fEdit->isEnabled())
        return;
    try {
        TfmEditDeviations dialog(*fStatement, person, fOperator, Reload(), window());
        dialog.exec();
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
    }
}

void TfrDeviationsPage::EnterForGroup() {
    try {
        TfmDeviationGroup dialog(*fStatement, fOperator, Reload(), window());
        dialog.exec();
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
    }
}

std::unique_ptr<TMainPage> OpenDeviationsPage(const TPageContext& context,
                                              std::function<void()> updateWorkGroupsTree) {
    try {
        return std::make_unique<TfrDeviationsPage>(context.Statement, TDeviationOperator::FromOptions(),
                                                   std::move(updateWorkGroupsTree), context.Area);
    } catch (const EDeviationError& refusal) {
        AppMessageBox(refusal.Message(), mbIconWarning | mbOK);
        return nullptr;
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return nullptr;
    }
}
