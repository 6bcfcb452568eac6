/*
 * Shows and edits one person's deviations. The constructor reads the person's card, the deviation
 * types and the deviations, then places the card, the entry fields and the grid on the left and a
 * column of buttons on the right. The grid's model reads straight from the domain's table;
 * ShowRows resets it, makes a row current again and refreshes the buttons. Moving to a row copies
 * it into the fields. Each button gathers its ids or input and hands a closure to Write, which
 * runs it under a wait cursor and then calls ShowRows whether it threw or not.
 */
#include "editdeviationsdialog.h"

#include "clock.h"
#include "deviationfields.h"
#include "dialogbuttons.h"
#include "globaloptions.h"
#include "uihelpers.h"
#include "windowplacement.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The person's deviations as the grid shows them: the visible columns of the domain's table, which
// the dialog reads again after every write. The row count is taken at each reset, so a repaint
// in between never reads past the rows the grid knows.
class TPersonDeviationsModel : public QAbstractTableModel {
public:
    // Holds a reference to the domain object, so that object must outlive the model; fRows keeps
    // the count the views were last told about until the next Reset.
    TPersonDeviationsModel(const TPersonDeviations& deviations, QObject* parent)
        : QAbstractTableModel(parent), fDeviations(deviations), fRows(deviations.Table().RowCount()) {}

    // The count is read again between the begin and end calls, so views learn the new size only
    // once the reset is announced.
    void Reset() {
        beginResetModel();
        fRows = fDeviations.Table().RowCount();
        endResetModel();
    }

    // A flat table: any valid parent has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : fRows; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kVisiblePersonDeviationColumns;
    }
    // data also checks the table's live row count, so an index the view still holds after the
    // table shrank yields an empty value, not a read past the end.
    QVariant data(const QModelIndex& index, int role) const override {
        const TPhisicalTable& table = fDeviations.Table();
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= table.RowCount() ||
            index.column() >= table.ColumnCount())
            return {};
        return table.Columns(index.column()).GetString(index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const TPhisicalTable& table = fDeviations.Table();
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= table.ColumnCount())
            return {};
        return table.Columns(section).Name;
    }

private:
    const TPersonDeviations& fDeviations;
    int fRows;
};

// Sets the object and accessible names and returns the same pointer, so it can wrap a new
// expression.
template <class TControl>
TControl* Named(TControl* control, const char* name, const QString& accessibleName) {
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(accessibleName);
    return control;
}

} // namespace

// Order matters: fFields must exist before BuildEntryFields reparents it, and Load runs before
// BuildGrid so the model's first row count is the loaded one. A failed read throws out of the
// constructor.
TfmEditDeviations::TfmEditDeviations(TFbStatement& statement, int personId, const TDeviationOperator& op,
                                     TReloadAfterConflict reload, QWidget* parent)
    : QDialog(parent), fDeviations(statement, personId, op, std::move(reload)) {
    setObjectName(QStringLiteral("EditDeviations"));
    setWindowTitle(Tr("Ввод отклонений"));
    setAccessibleName(windowTitle());
    const TPersonCard card = LoadPersonCard(statement, personId, GlobalOptions().TabFieldName);
    fFields = new TfrDeviationFields(LoadDeviationTypes(statement), this);
    fDeviations.Load();

    auto* left = new QVBoxLayout;
    left->addWidget(BuildPersonPanel(card));
    left->addWidget(BuildEntryFields());
    left->addWidget(BuildGrid(), 1);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addWidget(BuildButtons());

    // The chain runs from the last entry field through the grid and the buttons in column order;
    // each widget is linked to the one before it, so eight widgets give seven setTabOrder calls.
    // Help is not in the chain.
    QWidget* const order[] = {fFields->LastField(), fGrid, fAdd, fReplace, fDelete, fLock, fUnlock, fClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The initial input is set before ShowRows(-1): when the list has rows, making the first one
    // current fires currentRowChanged, and CurrentChanged overwrites these values with that row's;
    // with an empty list the initial input stays.
    fFields->SetInput(TDeviationInput::Initial(TClock::Now()));
    resize(980, 580);
    RememberPlacement(*this, QStringLiteral("EditDeviations"));
    ShowRows(-1);
    fFields->FirstField()->setFocus();
}

TfmEditDeviations::~TfmEditDeviations() = default;

QWidget* TfmEditDeviations::BuildPersonPanel(const TPersonCard& card) {
    auto* box = Named(new QGroupBox(this), "PersonPanel", Tr("Сотрудник"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    // Value refers to the caller's card strings, which live for the whole loop. Two caption and
    // value pairs share a row, in grid columns 0-1 and 2-3.
    const struct {
        const char* Caption;
        const QString& Value;
        const char* Name;
        int Row, Column;
    } fields[] = {
        {"ФИО:", card.Name, "PersonName", 0, 0},
        {"Табельный номер:", card.PersonnelNumber, "PersonnelNumber", 0, 2},
        {"Должность:", card.Job, "Job", 1, 0},
        {"Подразделение:", card.Worksite, "Worksite", 1, 2},
        {"Отдел:", card.Subdivision, "Subdivision", 2, 0},
    };
    for (const auto& field : fields) {
        const QString caption = Tr(field.Caption);
        // The empty object name given here is replaced on the next line by the field's name with a
        // Label suffix.
        auto* label = Named(new QLabel(caption, box), "", caption);
        label->setObjectName(QString::fromLatin1(field.Name) + QStringLiteral("Label"));
        auto* value = Named(new QLabel(field.Value, box), field.Name, caption);
        // The card's texts come from the database as anyone typed them, markup included.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        grid->addWidget(label, field.Row, field.Column);
        grid->addWidget(value, field.Row, field.Column + 1);
    }
    // Only the value columns stretch, so captions keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

// fFields was created with the dialog as parent and is moved into the group box here.
QWidget* TfmEditDeviations::BuildEntryFields() {
    auto* box = Named(new QGroupBox(this), "EntryFields", Tr("Отклонение"));
    auto* column = new QVBoxLayout(box);
    fFields->setParent(box);
    column->addWidget(fFields);
    return box;
}

QWidget* TfmEditDeviations::BuildGrid() {
    fGrid = Named(new QTableView(this), "DeviationGrid", Tr("Отклонения сотрудника"));
    fModel = new TPersonDeviationsModel(fDeviations, this);
    fGrid->setModel(fModel);
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are selected whole and several at once, so Delete, Lock and Unlock can act on many
    // OD_IDs; Tab leaves the grid instead of moving between cells, following the order set in the
    // constructor.
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setTabKeyNavigation(false);
    fGrid->setAlternatingRowColors(true);
    fGrid->verticalHeader()->setDefaultSectionSize(fGrid->fontMetrics().height() + 6);
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setHighlightSections(false);
    fGrid->horizontalHeader()->setStretchLastSection(true);
    // currentRowChanged copies the new row into the fields; selectionChanged updates the buttons
    // because their states depend on how many rows are selected.
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfmEditDeviations::CurrentChanged);
    connect(fGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfmEditDeviations::UpdateButtons);
    return fGrid;
}

QWidget* TfmEditDeviations::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Buttons"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // autoDefault is off on every button so that only Add, made default below, reacts to Enter;
    // the accessible name is trimmed because the lock captions start with spaces.
    const auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(Tr(caption), panel);
        Named(b, name, b->text().trimmed());
        b->setAutoDefault(false);
        column->addWidget(b);
        return b;
    };
    fAdd = button("Добавить", "AddButton");
    fReplace = button("Заменить", "ReplaceButton");
    fDelete = button("Удалить", "DeleteButton");
    column->addSpacing(12);
    fLock = button("  Заблокировать", "LockButton");
    fUnlock = button("  Разблокировать", "UnlockButton");
    column->addStretch(1);
    fClose = button("Закрыть", "CloseButton");
    fHelp = button("Помощь", "HelpButton");
    BindHelpButton(*this, *fHelp, HelpContext);
    fAdd->setDefault(true);

    connect(fAdd, &QPushButton::clicked, this, &TfmEditDeviations::Add);
    connect(fReplace, &QPushButton::clicked, this, &TfmEditDeviations::Replace);
    connect(fDelete, &QPushButton::clicked, this, &TfmEditDeviations::Delete);
    connect(fLock, &QPushButton::clicked, this, &TfmEditDeviations::Lock);
    connect(fUnlock, &QPushButton::clicked, this, &TfmEditDeviations::Unlock);
    connect(fClose, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

// Each column gets its content width plus 12 pixels. A negative index from IndexOfId becomes 0, so
// an id that is gone makes the first row current; with no rows at all nothing is made current and
// the buttons are computed for no row. ClearAndSelect drops any earlier multi-row selection.
void TfmEditDeviations::ShowRows(int id) {
    static_cast<TPersonDeviationsModel*>(fModel)->Reset();
    fGrid->resizeColumnsToContents();
    for (int column = 0; column < fModel->columnCount(); ++column)
        fGrid->setColumnWidth(column, fGrid->columnWidth(column) + 12);
    const int row = std::max(0, fDeviations.IndexOfId(id));
    if (row < fDeviations.Count()) {
        const QModelIndex index = fModel->index(row, 0);
        fGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        fGrid->scrollTo(index);
    }
    UpdateButtons();
}

// Reads the grid's current index rather than the signal's arguments and replaces whatever was
// typed in the fields with the row's type, start, finish and working-time flag.
void TfmEditDeviations::CurrentChanged() {
    const QModelIndex current = fGrid->currentIndex();
    if (current.isValid() && current.row() < fDeviations.Count()) {
        const TPersonDeviation& row = fDeviations.Rows()[static_cast<std::size_t>(current.row())];
        fFields->SetInput({row.TypeId, row.Start, row.Finish, row.WorkOnly});
    }
    UpdateButtons();
}

void TfmEditDeviations::UpdateButtons() {
    const QModelIndex current = fGrid->currentIndex();
    const int selected = static_cast<int>(fGrid->selectionModel()->selectedRows().size());
    // No current row is passed as -1, together with the number of selected rows.
    const TDeviationButtons buttons = fDeviations.Buttons(current.isValid() ? current.row() : -1, selected);
    fAdd->setEnabled(buttons.Add);
    fReplace->setEnabled(buttons.Replace);
    fDelete->setEnabled(buttons.Delete);
    fLock->setEnabled(buttons.Lock);
    fUnlock->setEnabled(buttons.Unlock);
}

int TfmEditDeviations::CurrentId() const {
    const QModelIndex current = fGrid->currentIndex();
    // Returns -1 when there is no current row or it lies past the domain's rows.
    if (!current.isValid() || current.row() >= fDeviations.Count())
        return -1;
    return fDeviations.Rows()[static_cast<std::size_t>(current.row())].Id;
}

// Selected rows past the domain's count are skipped; without a usable selection the current row's
// id stands in. The ids are sorted ascending whatever order the rows were selected in.
std::vector<int> TfmEditDeviations::ChosenIds() const {
    std::vector<int> ids;
    for (const QModelIndex& index : fGrid->selectionModel()->selectedRows())
        if (index.row() < fDeviations.Count())
            ids.push_back(fDeviations.Rows()[static_cast<std::size_t>(index.row())].Id);
    if (ids.empty() && CurrentId() >= 0)
        ids.push_back(CurrentId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void TfmEditDeviations::Write(const std::function<void()>& write) {
    // The current OD_ID is taken before the write, because the list is read again afterwards and
    // its rows may move; ShowRows then finds the same deviation by id, or the first row if it was
    // deleted.
    const int before = CurrentId();
    try {
        TWaitCursor wait;
        write();
    } catch (const std::exception& error) {
        // The list was read again whatever happened; show what it holds now, then why.
        ShowRows(before);
        ShowErrorMessage(error);
        fGrid->setFocus();
        return;
    }
    ShowRows(before);
}

// Nothing is written unless the fields' input passes its checks.
void TfmEditDeviations::Add() {
    if (fFields->InputPasses())
        Write([this] { fDeviations.Add(fFields->Input()); });
}

// Replace needs a current row as well as valid input; the row is replaced by its OD_ID.
void TfmEditDeviations::Replace() {
    const int id = CurrentId();
    if (id >= 0 && fFields->InputPasses())
        Write([this, id] { fDeviations.Replace(id, fFields->Input()); });
}

void TfmEditDeviations::Delete() {
    const std::vector<int> ids = ChosenIds();
    // Capturing ids by reference holds because Write runs the closure before returning.
    if (!ids.empty())
        Write([&] { fDeviations.Delete(ids); });
}

void TfmEditDeviations::Lock() {
    const std::vector<int> ids = ChosenIds();
    if (!ids.empty())
        Write([&] { fDeviations.Lock(ids); });
}

void TfmEditDeviations::Unlock() {
    const std::vector<int> ids = ChosenIds();
    if (!ids.empty())
        Write([&] { fDeviations.Unlock(ids); });
}
