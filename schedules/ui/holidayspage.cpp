/*
 * Shows the holidays held by fHolidays in a two-column grid fed through fTable, with date and type
 * fields below and action buttons under them. ShowRows copies the list into fTable, refreshes the
 * grid, makes a given date current, and updates the buttons and the information line. Making a row
 * current copies its date and type into the fields, and each button takes its values from those
 * fields. Every action goes through Change, which runs the list change under a wait cursor and
 * redisplays the rows even when the change raises. Grid rows are matched to list rows by position,
 * so fTable is always rebuilt from the list as a whole.
 */
#include "holidayspage.h"

#include "dialogbuttons.h"
#include "table.h"
#include "tablegrid.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

TfrHolidaysPage::TfrHolidaysPage(TFbStatement* statement, QWidget* parent, TReloadAfterConflict reload)
    : QWidget(parent), fHolidays(statement, std::move(reload)) {
    setObjectName(QStringLiteral("HolidaysPage"));
    setAccessibleName(Tr("Праздники"));
    // The column order, date then type, must match the order of values in ShowRows. The date sits
    // in a date-time column, so each date is stored at the start of its day.
    fTable.AddColumn(std::make_unique<TDateTimeColumn>())->Name = THolidayList::DateCaption();
    fTable.AddColumn(std::make_unique<TIntegerColumn>())->Name = THolidayList::TypeCaption();

    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildGrid(), 1);
    column->addWidget(BuildEditArea());
    column->addWidget(BuildButtons());
    fInformation = new QLabel(this);
    fInformation->setObjectName(QStringLiteral("InformationLabel"));
    fInformation->setAccessibleName(Tr("Праздники аналогичного типа"));
    fInformation->setWordWrap(true);
    column->addWidget(fInformation);
    // Tab order: grid, date, type, then the first button.
    setTabOrder(fGrid, fDate);
    setTabOrder(fDate, fType);
    setTabOrder(fType, fAdd);

    // Loads the list before the first ShowRows. A null date selects no particular row. RowChanged
    // then copies whatever row is current into the fields.
    fHolidays.Load();
    ShowRows(QDate());
    RowChanged();
}

TfrHolidaysPage::~TfrHolidaysPage() {
    // The grid, a child widget, outlives the table it shows: it lets go of it first.
    fGrid->SetTable(nullptr);
}

THeaderedTableGrid* TfrHolidaysPage::BuildGrid() {
    fGrid = new THeaderedTableGrid(this);
    fGrid->setObjectName(QStringLiteral("HolidaysGrid"));
    fGrid->setAccessibleName(Tr("Праздники"));
    // Range selection lets Delete and "Заменить тип" act on several rows at once.
    fGrid->SetOptions(fGrid->Options() | tgoRangeSelect);
    fGrid->SetTable(&fTable);
    // The two columns share the grid's width equally.
    fGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A selection change only refreshes the buttons; a change of the current row also reloads the
    // edit fields.
    connect(fGrid, &THeaderedTableGrid::SelChange, this, &TfrHolidaysPage::UpdateButtons);
    connect(fGrid, &THeaderedTableGrid::CurrentRowChanged, this, &TfrHolidaysPage::RowChanged);
    return fGrid;
}

QWidget* TfrHolidaysPage::BuildEditArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("HolidayEditArea"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* dateLabel = new QLabel(Tr("Дата:"), area);
    dateLabel->setObjectName(QStringLiteral("DateLabel"));
    dateLabel->setAccessibleName(Tr("Дата:"));
    fDate = new QDateEdit(QDate::currentDate(), area);
    fDate->setObjectName(QStringLiteral("DateEdit"));
    fDate->setAccessibleName(Tr("Дата"));
    fDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fDate->setCalendarPopup(true);
    dateLabel->setBuddy(fDate);
    auto* typeLabel = new QLabel(Tr("Тип:"), area);
    typeLabel->setObjectName(QStringLiteral("TypeLabel"));
    typeLabel->setAccessibleName(Tr("Тип:"));
    fType = new QSpinBox(area);
    fType->setObjectName(QStringLiteral("TypeSpin"));
    fType->setAccessibleName(Tr("Тип"));
    fType->setRange(1, 9999);
    typeLabel->setBuddy(fType);
    // The information line follows the type spin box as it changes.
    connect(fType, &QSpinBox::valueChanged, this, &TfrHolidaysPage::UpdateInformation);
    row->addWidget(dateLabel);
    row->addWidget(fDate);
    row->addSpacing(12);
    row->addWidget(typeLabel);
    row->addWidget(fType);
    row->addStretch(1);
    return area;
}

QWidget* TfrHolidaysPage::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("HolidayButtons"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    fAdd = AddPageButton(panel, row, Tr("Добавить"), "AddButton");
    fReplace = AddPageButton(panel, row, Tr("Заменить"), "ReplaceButton");
    fDelete = AddPageButton(panel, row, Tr("Удалить"), "DeleteButton");
    fReplaceType = AddPageButton(panel, row, Tr("Заменить") + u'\n' + Tr("тип"), "ReplaceTypeButton");
    row->addSpacing(12);
    fHelp = AddPageButton(panel, row, Tr("Помощь"), "HelpButton");
    BindHelpButton(*this, *fHelp, HelpContext);
    row->addStretch(1);

    connect(fAdd, &QPushButton::clicked, this, &TfrHolidaysPage::AddHoliday);
    connect(fReplace, &QPushButton::clicked, this, &TfrHolidaysPage::ReplaceHoliday);
    connect(fDelete, &QPushButton::clicked, this, &TfrHolidaysPage::DeleteHolidays);
    connect(fReplaceType, &QPushButton::clicked, this, &TfrHolidaysPage::ReplaceType);
    return panel;
}

bool TfrHolidaysPage::Refresh() {
    // Remembers the current date before reloading, because the reload can move that holiday to
    // another position. Always reports success.
    const QDate current = CurrentDate();
    fHolidays.Load();
    ShowRows(current);
    return true;
}

void TfrHolidaysPage::ShowRows(const QDate& date) {
    // Rebuilt from scratch so that the table positions equal the list positions. UpdateData must
    // come before SetRealRow so that the new row exists.
    fTable.Clear();
    for (const THoliday& holiday : fHolidays.Rows())
        fTable.AddRow({QVariant(holiday.Date.startOfDay()), QVariant(holiday.Type)});
    fGrid->UpdateData();
    const int index = fHolidays.IndexOfDate(date);
    if (index >= 0)
        fGrid->SetRealRow(fGrid->View().RealToIndex(index));
    UpdateButtons();
    UpdateInformation();
}

void TfrHolidaysPage::RowChanged() {
    const int row = fGrid->RealRow();
    // A row outside the list, such as -1 in an empty grid, leaves the fields as they are.
    if (row >= 0 && row < fHolidays.Count()) {
        const THoliday& holiday = fHolidays.Rows()[static_cast<std::size_t>(row)];
        fDate->setDate(holiday.Date);
        fType->setValue(holiday.Type);
    }
    UpdateButtons();
}

void TfrHolidaysPage::UpdateButtons() {
    const bool hasRows = fHolidays.Count() > 0;
    // "Заменить" acts on a single row, so it is off when several rows are selected. "Добавить" is
    // never disabled here.
    fReplace->setEnabled(hasRows && fGrid->SelCount() <= 1);
    fDelete->setEnabled(hasRows);
    fReplaceType->setEnabled(hasRows);
}

void TfrHolidaysPage::UpdateInformation() {
    fInformation->setText(fHolidays.InformationLine(fType->value()));
}

QDate TfrHolidaysPage::CurrentDate() const {
    const int row = fGrid->RealRow();
    // Returns a null QDate when there is no current row, and callers check isValid.
    return row >= 0 && row < fHolidays.Count() ? fHolidays.Rows()[static_cast<std::size_t>(row)].Date
                                               : QDate();
}

std::vector<QDate> TfrHolidaysPage::ChosenDates() const {
    std::vector<QDate> dates;
    if (fGrid->SelCount() > 0) {
        // Row i of the table is list row i, so the selected rows give their dates in list order.
        for (int i = 0; i < fTable.RowCount(); ++i)
            if (fGrid->View().PhisicalSelected(i))
                dates.push_back(fHolidays.Rows()[static_cast<std::size_t>(i)].Date);
    } else if (const QDate current = CurrentDate(); current.isValid()) {
        // With nothing selected, only the current row's date is used; with no current row either,
        // the result is empty.
        dates.push_back(current);
    }
    return dates;
}

void TfrHolidaysPage::AddHoliday() {
    const QDate date = fDate->date();
    // The added date becomes current after the list is read again.
    Change([this, &date] { fHolidays.Add(date, fType->value()); }, date);
}

void TfrHolidaysPage::ReplaceHoliday() {
    const QDate current = CurrentDate();
    if (!current.isValid())
        return;
    const QDate date = fDate->date();
    TChangeResult result = crDone;
    // result is assigned only when Replace returns. If it raises, Change rethrows, so the check
    // below is never reached.
    Change([this, &current, &date, &result] { result = fHolidays.Replace(current, date, fType->value()); },
           date);
    if (result != crDone)
        ShowRows(current);
}

void TfrHolidaysPage::DeleteHolidays() {
    const std::vector<QDate> dates = ChosenDates();
    if (dates.empty())
        return;
    Change([this, &dates] { fHolidays.Delete(dates); }, dates.front());
}

void TfrHolidaysPage::ReplaceType() {
    const std::vector<QDate> dates = ChosenDates();
    if (dates.empty())
        return;
    // Keeps the current row current, since no dates change.
    Change([this, &dates] { fHolidays.ReplaceType(dates, fType->value()); }, CurrentDate());
}

void TfrHolidaysPage::Change(const std::function<void()>& change, const QDate& date) {
    try {
        // The wait cursor is a local of the try block, so it is gone before the handler runs
        // ShowRows.
        TWaitCursor wait;
        change();
    } catch (...) {
        // The list was read again whatever happened; the grid must not point into the old rows.
        ShowRows(date);
        throw;
    }
    ShowRows(date);
}

std::unique_ptr<TMainPage> OpenHolidaysPage(const TPageContext& context) {
    // Only EZentropError is turned into a message and nullptr; other exceptions from the
    // constructor propagate. The page is parented to context.Area.
    try {
        return std::make_unique<TfrHolidaysPage>(context.Statement, context.Area);
    } catch (const EZentropError& error) {
        ShowErrorMessage(error);
        return nullptr;
    }
}
