/*
 * Builds the people page: a column search bar, a grid of the people table with marks, and a group
 * bar that moves the marked people into a work group. The page holds a view over the shared people
 * table and a TPeopleGroupAssignment over that table. Bind recreates the marks and model each time
 * the table is read, so they always index the current rows. Grid events pass through eventFilter
 * for marking keys and Shift-moves, and every mark change goes through MarksChanged so the model
 * and the group box follow. PutIntoGroup writes through the assignment, handing it a callback that
 * restarts the transaction, updates the work groups tree and calls Refresh.
 */
#include "peoplepage.h"

#include "columnsearchbar.h"
#include "dialogbuttons.h"
#include "globaloptions.h"
#include "messagebox.h"
#include "peoplemarksmodel.h"
#include "peopletable.h"
#include "phisicaltable.h"
#include "uihelpers.h"
#include "updateconflict.h"
#include "zentroperror.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TfrPeoplePage::TfrPeoplePage(TFbStatement* statement, std::function<void()> updateWorkGroupsTree,
                             QWidget* parent)
    : QWidget(parent), fStatement(statement), fUpdateWorkGroupsTree(std::move(updateWorkGroupsTree)) {
    // A missing statement fails before any widget is built.
    if (!fStatement)
        throw EZentropError(Tr("Требуется IBSQL"));
    setObjectName(QStringLiteral("PeoplePage"));
    SetHelpTopic(this, HelpContext);
    setAccessibleName(Tr("Люди"));
    // The grid exists before BuildSearchBar because Attach needs it.
    fGrid = new QTableView(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(BuildSearchBar());
    BuildGrid();
    BuildMenu();
    column->addWidget(fGrid, 1);
    column->addWidget(BuildGroupBar());

    // The grid was made first for the builders; the keyboard goes top to bottom.
    QWidget* const order[] = {fSearchBar->FindNextButton(), fGrid, fGroup, fPut};
    // Links each neighbouring pair, giving search bar → grid → group box → "Поместить в группу".
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Loads the table, then the groups, then binds. Bind ends in ShowGroupOfSelection, which needs
    // fAssignment, fGroups and fPut to exist already. The table is read again unless
    // NoOwnerRefresh is set.
    LoadPeople(!GlobalOptions().NoOwnerRefresh);
    LoadGroups();
    Bind();
    if (fView.RowCount() > 0)
        SetCurrentRow(0);
}

TfrPeoplePage::~TfrPeoplePage() {
    // The widgets still ask the model while they close; the view goes first.
    if (fModel)
        fModel->SetTable(nullptr);
}

TfrColumnSearchBar* TfrPeoplePage::BuildSearchBar() {
    fSearchBar = new TfrColumnSearchBar(Tr("Текст"), this);
    fSearchBar->Attach(fGrid, &fView);
    return fSearchBar;
}

// No model is set here; Bind installs one.
void TfrPeoplePage::BuildGrid() {
    fGrid->setObjectName(QStringLiteral("PeopleGrid"));
    fGrid->setAccessibleName(Tr("Люди"));
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setTabKeyNavigation(false);
    fGrid->verticalHeader()->setDefaultSectionSize(fGrid->fontMetrics().height() + 6);
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setHighlightSections(false);
    fGrid->installEventFilter(this);
    connect(fGrid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { ToggleMark(index.row()); });
}

void TfrPeoplePage::BuildMenu() {
    fGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* between =
        new QAction(Tr("Выделить все записи между  двумя записями, отмечанными последними"), fGrid);
    between->setObjectName(QStringLiteral("MarkBetween"));
    auto* clear = new QAction(Tr("Отменить выделение"), fGrid);
    clear->setObjectName(QStringLiteral("ClearMarks"));
    fGrid->addAction(between);
    fGrid->addAction(clear);
    connect(between, &QAction::triggered, this, [this] {
        // fMarks exists once Bind has run in the constructor, before any menu action can fire.
        if (fMarks->MarkBetweenLastTwo())
            MarksChanged();
    });
    connect(clear, &QAction::triggered, this, [this] {
        fMarks->Clear();
        MarksChanged();
    });
}

QWidget* TfrPeoplePage::BuildGroupBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 0, 6, 6);
    fGroup = new QComboBox(bar);
    fGroup->setObjectName(QStringLiteral("Group"));
    fGroup->setAccessibleName(Tr("Группа:"));
    fGroup->view()->setAccessibleName(Tr("Группа:"));
    fGroup->setMinimumContentsLength(24);
    auto* label = new QLabel(Tr("Группа:"), bar);
    label->setObjectName(QStringLiteral("GroupLabel"));
    label->setAccessibleName(Tr("Группа:"));
    label->setBuddy(fGroup);
    fPut = new QPushButton(Tr("Поместить") + u'\n' + Tr("в группу"), bar);
    fPut->setObjectName(QStringLiteral("PutIntoGroup"));
    fPut->setAccessibleName(Tr("Поместить в группу"));
    row->addWidget(label);
    row->addWidget(fGroup);
    row->addWidget(fPut);
    row->addStretch(1);
    // Errors from the write are shown to the user instead of escaping the slot.
    connect(fPut, &QPushButton::clicked, this, [this] {
        try {
            PutIntoGroup();
        } catch (const std::exception& error) {
            ShowErrorMessage(error);
        }
    });
    return bar;
}

void TfrPeoplePage::LoadPeople(bool reread) {
    // Either call gives the shared table. The assignment is rebuilt over it before the view
    // switches to it.
    TPhisicalTable* people = reread ? RefreshPeopleTable(fStatement) : GetPeopleTable(fStatement);
    fAssignment = std::make_unique<TPeopleGroupAssignment>(*people);
    fView.SetData(people);
}

void TfrPeoplePage::LoadGroups() {
    fGroups = LoadWorkGroupChoices(*fStatement);
    fGroup->clear();
    fGroup->addItem(Tr("<Без группы>"));
    for (const TWorkGroupChoice& group : fGroups)
        fGroup->addItem(group.Name);
    fGroup->setCurrentIndex(0);
}

void TfrPeoplePage::Bind() {
    // New marks and a new model for the table just read: the old rows are gone.
    auto* old = fModel;
    // Old marks would point at rows of the previous read, so a fresh TRowMarks is built over the
    // view.
    fMarks = std::make_unique<TRowMarks>(fView);
    fModel = new TPeopleMarksModel(*fMarks, this);
    fModel->SetTable(&fView);
    // The view leaves the selection model of the old model to its owner.
    QItemSelectionModel* oldSelection = fGrid->selectionModel();
    // setModel gives the grid a new selection model. The old one, and the old model detached
    // below, are deleted later rather than at once, since they may still be in use during the
    // current event.
    fGrid->setModel(fModel);
    if (oldSelection)
        oldSelection->deleteLater();
    if (old) {
        old->SetTable(nullptr);
        old->deleteLater();
    }
    fGrid->resizeColumnsToContents();
    // Room for the bold text of marked rows.
    for (int column = 0; column < fModel->columnCount(); ++column)
        fGrid->setColumnWidth(column, std::min(fGrid->columnWidth(column) * 9 / 8 + 4, 400));
    // The connection has to be made again on each Bind because the selection model is new.
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && fMarks->ShiftMoving())
                    fMarks->ShiftMovedTo(current.row());
                ShowGroupOfSelection();
            });

    // The bar's found rows refer to the previous rows, so they are forgotten.
    fSearchBar->Reset();
    ShowGroupOfSelection();
}

bool TfrPeoplePage::Refresh() {
    TWaitCursor wait;
    const int current = CurrentRow();
    // The owner ID is read through the old assignment before LoadPeople replaces it, so the same
    // person can be found again afterwards.
    const int ownerID = current >= 0 ? fAssignment->OwnerID(fView.IndexedToReal(current)) : -1;
    // With no current cell the column is -1, which becomes 0.
    const int column = std::max(0, fGrid->currentIndex().column());
    // The model lets go of the table before it is rebuilt.
    fModel->SetTable(nullptr);
    LoadPeople(true);
    Bind();
    LoadGroups();
    int row = 0;
    // Falls back to row 0 when the person is gone or nothing was current. Refresh reports true on
    // every path that returns normally.
    for (int i = 0; i < fView.RowCount() && ownerID >= 0; ++i)
        if (fAssignment->OwnerID(fView.IndexedToReal(i)) == ownerID) {
            row = i;
            break;
        }
    if (fView.RowCount() > 0)
        SetCurrentRow(row, column);
    // Groups are reloaded after Bind, so the group box is set again against the new list.
    ShowGroupOfSelection();
    return true;
}

void TfrPeoplePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows that come from the window system, such as a restore, keep the groups as they are; only
    // shows the application makes reload them.
    if (event->spontaneous())
        return;
    LoadGroups();
    ShowGroupOfSelection();
}

int TfrPeoplePage::CurrentRow() const {
    const QModelIndex current = fGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfrPeoplePage::SetCurrentRow(int row, int column) {
    if (row < 0 || row >= fView.RowCount())
        return;
    // A negative column keeps the grid's current column, or 0 when none is current.
    const int col = column >= 0 ? column : std::max(0, fGrid->currentIndex().column());
    const QModelIndex index = fModel->index(row, col);
    fGrid->setCurrentIndex(index);
    fGrid->scrollTo(index);
}

void TfrPeoplePage::ToggleMark(int row) {
    if (row < 0 || row >= fView.RowCount())
        return;
    fMarks->Toggle(row);
    MarksChanged();
}

void TfrPeoplePage::MarksChanged() {
    fModel->MarksChanged();
    ShowGroupOfSelection();
}

void TfrPeoplePage::ShowGroupOfSelection() {
    // The group shown is that of the last entry of MarkedPhisicalRows, or of the current row when
    // nothing is marked.
    fPut->setEnabled(fView.RowCount() > 0);
    int phisical = -1;
    if (const std::vector<int> marked = fMarks->MarkedPhisicalRows(); !marked.empty())
        phisical = marked.back();
    else if (CurrentRow() >= 0)
        phisical = fView.IndexedToReal(CurrentRow());
    int item = 0;
    if (phisical >= 0)
        if (const std::optional<int> group = fAssignment->GroupOf(phisical)) {
            const auto found =
                std::find_if(fGroups.begin(), fGroups.end(),
                             [&](const TWorkGroupChoice& choice) { return choice.ID == *group; });
            if (found != fGroups.end())
                item = static_cast<int>(found - fGroups.begin()) + 1;
        }
    fGroup->setCurrentIndex(item);
}

std::optional<TWorkGroupChoice> TfrPeoplePage::ChosenGroup() const {
    const int item = fGroup->currentIndex();
    // Item 0 ("<Без группы>") and -1 (nothing chosen) both mean no group.
    if (item <= 0 || item > static_cast<int>(fGroups.size()))
        return std::nullopt;
    return fGroups[static_cast<std::size_t>(item - 1)];
}

void TfrPeoplePage::PutIntoGroup() {
    // An empty table does nothing silently; a table with no marks gets a message.
    if (fView.RowCount() == 0)
        return;
    if (fMarks->Count() == 0) {
        AppMessageBox(Tr("Не выделено ни одного человека!"), mbOK);
        return;
    }
    const std::optional<TWorkGroupChoice> group = ChosenGroup();
    const std::vector<int> rows = fMarks->MarkedPhisicalRows();
    const bool written = fAssignment->Assign(*fStatement, rows, group, [this](TFbStatement& statement) {
        TWaitCursor wait;
        RestartStatementTransaction(statement);
        if (fUpdateWorkGroupsTree)
            fUpdateWorkGroupsTree();
        Refresh();
    });
    if (written) {
        fMarks->Clear();
        MarksChanged();
        // The group is selected again by its name; findText picks the first item with that text.
        fGroup->setCurrentIndex(group ? fGroup->findText(group->Name) : 0);
        fGrid->viewport()->update();
    }
}

void TfrPeoplePage::Search() {
    fSearchBar->Search();
}

void TfrPeoplePage::SearchNext() {
    fSearchBar->SearchNext();
}

bool TfrPeoplePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != fGrid)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return GridKeyPress(static_cast<const QKeyEvent&>(*event));
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Shift && !key.isAutoRepeat() && fMarks->EndShiftMove())
            MarksChanged();
        break;
    }
    case QEvent::FocusOut:
        // Shift may be released in another window; what was passed so far counts.
        if (fMarks->EndShiftMove())
            MarksChanged();
        break;
    default:
        break;
    }
    return false;
}

bool TfrPeoplePage::GridKeyPress(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Insert:
        // ToggleMark's range check makes Insert do nothing when no row is current.
        ToggleMark(CurrentRow());
        return true;
    case Qt::Key_Shift:
        if (!event.isAutoRepeat() && !fMarks->ShiftMoving() && CurrentRow() >= 0)
            fMarks->BeginShiftMove(CurrentRow());
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (CurrentRow() < 0)
            return false;
        const int step = event.key() == Qt::Key_PageUp ? -PageRows : PageRows;
        // As in the picker, the CurrentRow check above keeps the clamp bounds ordered.
        SetCurrentRow(std::clamp(CurrentRow() + step, 0, fModel->rowCount() - 1));
        return true;
    }
    default:
        return false;
    }
}

std::unique_ptr<TMainPage> OpenPeoplePage(const TPageContext& context,
                                          std::function<void()> updateWorkGroupsTree) {
    // The page is parented to the context's area and also handed out in a unique_ptr.
    return std::make_unique<TfrPeoplePage>(context.Statement, std::move(updateWorkGroupsTree), context.Area);
}
