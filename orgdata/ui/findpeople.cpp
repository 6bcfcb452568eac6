/*
 * Builds and runs the people picker, a dialog whose grid shows the shared people table through the
 * dialog's own view. The marks live in a TRowMarks over that view, and TPeopleMarksModel draws
 * them. Keys and focus changes reach the dialog through an event filter on the grid, which toggles
 * marks, drives the Shift-move marking and moves by pages; every change to the marks ends in
 * MarksChanged so the model redraws. The search buttons open windows held in QPointer fields,
 * whose requests come back to RunTextSearch or RunCardSearch and end in SetCurrentRow.
 * ChoosePeople builds the picker, marks the caller's list, runs it modally and reads ChosenPeople
 * once it is accepted.
 */
#include "findpeople.h"

#include "cardno.h"
#include "dialogbuttons.h"
#include "findstring.h"
#include "messagebox.h"
#include "peoplemarksmodel.h"
#include "peopletable.h"
#include "phisicaltable.h"
#include "translation.h"
#include "uihelpers.h"
#include "windowplacement.h"
#include "zentroperror.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// Members are built in declaration order: fView, then fMarks over it, then fModel. The model
// therefore gets a reference to marks that already exist.
TfmFindPeople::TfmFindPeople(const QString& caption, TPhisicalTable& people, TFbStatement& statement,
                             QWidget* owner)
    : QDialog(owner), fStatement(statement), fModel(new TPeopleMarksModel(fMarks, this)),
      fGrid(new QTableView(this)), fButtons(new TEnterCancelHelpButtons(*this, HelpContext)) {
    setObjectName(QStringLiteral("FindPeopleWindow"));
    setWindowTitle(caption.isEmpty() ? Tr("Выбор людей для отчета") : caption);
    // The view gets its data before the model is pointed at it, so the model sees the rows from
    // the start.
    fView.SetData(&people);
    fModel->SetTable(&fView);

    auto* column = new QVBoxLayout(this);
    // BuildGrid installs the model and sizes the columns from their contents, so it has to run
    // after SetTable. BuildMenu puts its actions on the grid, so the grid must exist first.
    BuildGrid();
    BuildMenu();
    column->addWidget(fGrid, 1);
    column->addWidget(BuildButtons());

    // An empty table is left with no current row, so CurrentRow gives -1.
    if (fView.RowCount() > 0)
        SetCurrentRow(0);
    fGrid->setFocus();
    resize(820, 520);
    RememberPlacement(*this, QStringLiteral("FindPeople"));
    TranslateWindow(this);
}

TfmFindPeople::~TfmFindPeople() {
    // The view and the marks go before the widgets, which still ask the model while they close.
    fModel->SetTable(nullptr);
}

void TfmFindPeople::BuildGrid() {
    fGrid->setObjectName(QStringLiteral("PeopleGrid"));
    fGrid->setAccessibleName(Tr("Люди"));
    fGrid->setModel(fModel);
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setTabKeyNavigation(false);
    fGrid->verticalHeader()->setDefaultSectionSize(fGrid->fontMetrics().height() + 6);
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setHighlightSections(false);
    // The columns are measured with the model already set. The loop below then widens each one
    // with integer arithmetic: 80 px becomes 80*9/8+4 = 94 px.
    fGrid->resizeColumnsToContents();
    // Room for the bold text of marked rows.
    for (int column = 0; column < fModel->columnCount(); ++column)
        fGrid->setColumnWidth(column, fGrid->columnWidth(column) * 9 / 8 + 4);
    // The filter sees the grid's key and focus events before the grid does. Returning true from it
    // swallows the event.
    fGrid->installEventFilter(this);

    connect(fGrid, &QTableView::doubleClicked, this, [this] { ToggleCurrent(); });
    // While a Shift-move is in progress, each new current row is reported to the marks. The move
    // ends on Shift release or focus loss in eventFilter.
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && fMarks.ShiftMoving())
                    fMarks.ShiftMovedTo(current.row());
            });
}

void TfmFindPeople::BuildMenu() {
    fGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    fMarkBetween =
        new QAction(Tr("Выделить все записи между  двумя записями, отмечанными последними"), fGrid);
    fMarkBetween->setObjectName(QStringLiteral("MarkBetweenLastTwo"));
    fClearMarks = new QAction(Tr("Отменить выделение"), fGrid);
    fClearMarks->setObjectName(QStringLiteral("ClearMarks"));
    fGrid->addAction(fMarkBetween);
    fGrid->addAction(fClearMarks);
    connect(fMarkBetween, &QAction::triggered, this, [this] {
        // Redraws only when MarkBetweenLastTwo reports that it did something.
        if (fMarks.MarkBetweenLastTwo())
            MarksChanged();
    });
    connect(fClearMarks, &QAction::triggered, this, [this] {
        fMarks.Clear();
        MarksChanged();
    });
}

QWidget* TfmFindPeople::BuildButtons() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Builds the three search buttons in the same way, on the bar and left to right.
    const auto add = [bar, row](const char* name, const char* text) {
        auto* button = new QPushButton(Tr(text), bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(Tr(text));
        button->setAutoDefault(false); // Enter stays with "Выбрать"
        row->addWidget(button);
        return button;
    };
    fFamilyNameButton = add("FamilyNameSearch", "Поиск по фамилии");
    fPersonnelNumberButton = add("PersonnelNumberSearch", "Поиск по табельному номеру");
    fCardButton = add("CardSearch", "Поиск по номеру карты");
    row->addWidget(fButtons, 1);

    fButtons->Enter()->setText(Tr("Выбрать"));
    fButtons->Enter()->setObjectName(QStringLiteral("ChooseButton"));
    fButtons->Enter()->setAccessibleName(Tr("Выбрать"));
    fButtons->Cancel()->setObjectName(QStringLiteral("CancelButton"));
    fButtons->Cancel()->setAccessibleName(fButtons->Cancel()->text());
    fButtons->Help()->setObjectName(QStringLiteral("HelpButton"));
    fButtons->Help()->setAccessibleName(fButtons->Help()->text());

    connect(fFamilyNameButton, &QPushButton::clicked, this, [this] { OpenTextSearch(kFamilyName); });
    connect(fPersonnelNumberButton, &QPushButton::clicked, this,
            [this] { OpenTextSearch(kPersonnelNumber); });
    connect(fCardButton, &QPushButton::clicked, this, [this] { OpenCardSearch(); });
    return bar;
}

int TfmFindPeople::CurrentRow() const {
    const QModelIndex current = fGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfmFindPeople::SetCurrentRow(int row, bool toTop) {
    // Rows outside the model are ignored, so -1 or a stale row number does nothing.
    if (row < 0 || row >= fModel->rowCount())
        return;
    const QModelIndex current = fGrid->currentIndex();
    const QModelIndex target = fModel->index(row, current.isValid() ? current.column() : 0);
    // The current column is kept, or column 0 when nothing is current. ClearAndSelect with Rows
    // replaces the selection with the whole target row.
    fGrid->selectionModel()->setCurrentIndex(target,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    fGrid->scrollTo(target, toTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

// IDs the view does not hold give row -1 and are skipped. The current row becomes the lowest found
// row, not the first ID's row: IDs found at rows 12 and 3 leave row 3 current. A repeated ID just
// marks its row again.
void TfmFindPeople::MarkPeople(const TIntegerList& ownerIDs) {
    int first = -1;
    for (const qint32 id : ownerIDs) {
        const int row = PersonViewRow(fView, id);
        if (row < 0)
            continue;
        fMarks.SetMarked(row, true);
        if (first < 0 || row < first)
            first = row;
    }
    MarksChanged();
    if (first >= 0)
        SetCurrentRow(first);
}

// Without marks, the result is the current row's person, or empty when there is no current row.
// Marked rows are physical rows, so their owner IDs are read straight from the pcOwnerID column of
// the table behind the view, in the order MarkedPhisicalRows gives.
TIntegerList TfmFindPeople::ChosenPeople() const {
    TIntegerList people;
    if (fMarks.Count() == 0) {
        if (CurrentRow() >= 0)
            people.Add(PersonAtViewRow(fView, CurrentRow()));
        return people;
    }
    const TColumn& owners = fView.Data()->Columns(pcOwnerID);
    for (const int phisical : fMarks.MarkedPhisicalRows())
        people.Add(owners.GetData(phisical).toInt());
    return people;
}

void TfmFindPeople::ToggleCurrent() {
    if (CurrentRow() < 0)
        return;
    fMarks.Toggle(CurrentRow());
    MarksChanged();
}

void TfmFindPeople::MarksChanged() {
    fModel->MarksChanged();
}

bool TfmFindPeople::eventFilter(QObject* watched, QEvent* event) {
    // Only the grid's events are handled here. Every branch except a consumed key press returns
    // false, so the grid still gets the event.
    if (watched != fGrid)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return GridKeyPress(static_cast<const QKeyEvent&>(*event));
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Auto-repeated releases are ignored so that holding Shift down does not end the move
        // early.
        if (key.key() == Qt::Key_Shift && !key.isAutoRepeat() && fMarks.EndShiftMove())
            MarksChanged();
        break;
    }
    case QEvent::FocusOut:
        // Shift may be released in another window; what was passed so far counts.
        if (fMarks.EndShiftMove())
            MarksChanged();
        break;
    default:
        break;
    }
    return false;
}

bool TfmFindPeople::GridKeyPress(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Insert:
        ToggleCurrent();
        return true;
    case Qt::Key_Shift:
        // Returning false lets Shift still reach the grid. A move starts only from an existing
        // current row and only once per press.
        if (!event.isAutoRepeat() && !fMarks.ShiftMoving() && CurrentRow() >= 0)
            fMarks.BeginShiftMove(CurrentRow());
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (CurrentRow() < 0)
            return false;
        const int step = event.key() == Qt::Key_PageUp ? -PageRows : PageRows;
        // The CurrentRow check above means the table has at least one row, so the clamp bounds
        // hold (0 ≤ rowCount-1). With 100 rows, Page Down from row 80 gives 125, clamped to 99;
        // Page Up from row 10 gives -35, clamped to 0.
        SetCurrentRow(std::clamp(CurrentRow() + step, 0, fModel->rowCount() - 1));
        return true;
    }
    default:
        return false;
    }
}

void TfmFindPeople::OpenTextSearch(TTextSearchKind kind) {
    // The reference writes the new window back into fTextWindows. TfmFindString deletes itself on
    // close, which resets the QPointer, so the next click builds a fresh window. The lambdas
    // capture kind, so each window drives its own entry of fTextSearches.
    QPointer<TfmFindString>& window = fTextWindows[kind];
    if (!window) {
        window = new TfmFindString(this);
        window->setObjectName(kind == kFamilyName ? QStringLiteral("FamilyNameSearchWindow")
                                                  : QStringLiteral("PersonnelNumberSearchWindow"));
        connect(window, &TfmFindString::Find, this,
                [this, kind](const TTextSearchRequest& request) { RunTextSearch(kind, request, false); });
        connect(window, &TfmFindString::FindNext, this,
                [this, kind](const TTextSearchRequest& request) { RunTextSearch(kind, request, true); });
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TfmFindPeople::OpenCardSearch() {
    // A card window is built only when none is alive. Otherwise the existing one is shown and
    // brought to the front.
    if (!fCardWindow) {
        fCardWindow = new TfmCardNo(this);
        connect(fCardWindow, &TfmCardNo::Find, this, [this](double number) { RunCardSearch(number); });
    }
    fCardWindow->show();
    fCardWindow->raise();
    fCardWindow->activateWindow();
}

void TfmFindPeople::RunTextSearch(TTextSearchKind kind, const TTextSearchRequest& request, bool next) {
    TPeopleTextSearch& search = fTextSearches[kind];
    // The per-kind search object keeps its state between calls, so "Найти далее" continues from
    // the previous find. When nothing is found, the current row stays where it was.
    const int row = next ? search.FindNext(fView, request) : search.Find(fView, request);
    if (row < 0) {
        CaptionedMessageBox(TranslateText(search.NotFoundText()), TranslateText(search.NotFoundCaption()),
                            mbIconWarning | mbOK);
        return;
    }
    SetCurrentRow(row);
}

void TfmFindPeople::RunCardSearch(double cardNumber) {
    TCardSearchResult result;
    try {
        // The wait cursor lives only inside the try, so it is gone before any message box appears.
        // Only EZentropError is caught here; other exceptions leave the method.
        TWaitCursor wait;
        result = FindCardRow(fStatement, fView, cardNumber);
    } catch (const EZentropError& error) {
        QString text = TranslateText(error.Message());
        if (!text.endsWith(u'.'))
            text += u'.';
        AppMessageBox(text, mbIconError | mbOK);
        return;
    }
    if (result.Row < 0) {
        CaptionedMessageBox(TranslateText(result.NotFoundText), TranslateText(CardSearchCaption()),
                            mbIconWarning | mbOK);
        return;
    }
    // A card hit is scrolled to the top of the grid, not just into view.
    SetCurrentRow(result.Row, true);
}

bool ChoosePeople(const QString& caption, TPhisicalTable& people, TFbStatement& statement, TIntegerList& list,
                  QWidget* owner) {
    // The picker lives on the stack, so it and its search windows are gone when the function
    // returns. The list is overwritten only on acceptance.
    TfmFindPeople picker(caption, people, statement, owner);
    picker.MarkPeople(list);
    if (picker.exec() != QDialog::Accepted)
        return false;
    list = picker.ChosenPeople();
    return true;
}
