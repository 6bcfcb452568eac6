/*
 * Builds the modal window of one person's passes on one day. When a statement is given, the
 * constructor reads the events and stays into fPasses. It exposes their table through fView to a
 * TTableModel shown in a grid, and gives the day's picture to a TDayPicture. A stacked widget
 * holds the grid and the picture, and the checkable "Графика" button switches between them. A
 * double click on the person box, caught by the event filter, shows the owner's ID. fView must be
 * filled before the build functions run, because the model is attached to it there and is detached
 * again in the destructor.
 */
#include "passesform.h"

#include "daypicture.h"
#include "dialogbuttons.h"
#include "messagebox.h"
#include "peopleinfo.h"
#include "tablemodel.h"
#include "uihelpers.h"
#include "windowplacement.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Page indexes of the stacked widget; the pages are inserted in this order so each index names its
// page.
enum { spGrid = 0, spPicture = 1 };

} // namespace

TfmPasses::TfmPasses(const TPeopleInfo& person, TFbStatement* statement, QDate day,
                     const TDayPassesOptions& options, const TStayRules& rules, QWidget* owner)
    : QDialog(owner), fOwnerID(person.ID), fPasses(person, day) {
    // Without a statement nothing is read, and the grid and picture show an empty day.
    if (statement) {
        const TWaitCursor wait;
        fPasses.ReadEvents(*statement, options);
        fPasses.ReadStays(*statement, options, rules);
    }
    // This must come before BuildEventsArea, which sizes the columns and selects the first row
    // from the model's data.
    fView.SetData(&fPasses.Table());

    setObjectName(QStringLiteral("PassesForm"));
    setWindowTitle(Tr("События проходов на ") + day.toString(QStringLiteral("dd.MM.yyyy")));
    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildPersonBox(person));
    column->addWidget(BuildEventsArea(), 1);
    column->addWidget(BuildButtons());
    // The widgets exist only after the three build calls above, so the tab order is set here.
    setTabOrder(fGrid, fPicture);
    setTabOrder(fPicture, fGraphics);
    setTabOrder(fGraphics, CloseButton());
    setTabOrder(CloseButton(), HelpButton());
    fGrid->setFocus();
    resize(760, 480);
    RememberPlacement(*this, QStringLiteral("Passes"));
}

TfmPasses::~TfmPasses() {
    // The model reads the view, which goes with the window's members.
    fModel->SetTable(nullptr);
}

QPushButton* TfmPasses::CloseButton() const {
    return fButtons->Cancel();
}

QPushButton* TfmPasses::HelpButton() const {
    return fButtons->Help();
}

QGroupBox* TfmPasses::BuildPersonBox(const TPeopleInfo& person) {
    fPersonBox = new QGroupBox(Tr("Персональные данные: "), this);
    fPersonBox->setObjectName(QStringLiteral("PersonBox"));
    fPersonBox->setAccessibleName(Tr("Персональные данные"));
    // This lets eventFilter see double clicks on the box.
    fPersonBox->installEventFilter(this);
    auto* grid = new QGridLayout(fPersonBox);
    // Columns 1 and 3 hold the values and take the spare width; the captions in 0 and 2 keep their
    // natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setHorizontalSpacing(10);
    const auto field = [this, grid](int row, int col, const char* caption, const QString& value,
                                    const char* name) {
        auto* label = new QLabel(Tr(caption), fPersonBox);
        label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
        auto* text = new QLabel(value, fPersonBox);
        text->setObjectName(QString::fromLatin1(name));
        // The person's texts come from the database as anyone typed them, markup included.
        text->setTextFormat(Qt::PlainText);
        QFont bold = text->font();
        bold.setBold(true);
        text->setFont(bold);
        // The accessible name is the caption without its colon, e.g. "ФИО:" gives "ФИО".
        const QString accessible = Tr(caption).remove(u':');
        label->setAccessibleName(accessible);
        text->setAccessibleName(accessible);
        text->setAccessibleDescription(value);
        // The buddy lets the caption's mnemonic move focus to the value.
        label->setBuddy(text);
        grid->addWidget(label, row, col);
        grid->addWidget(text, row, col + 1);
    };
    // Two rows of two caption/value pairs: name and personnel number, then department and
    // sub-department.
    field(0, 0, "ФИО:", person.FIO, "FioValue");
    field(0, 2, "Табельный номер:", person.TabNum, "TabNumValue");
    field(1, 0, "Подразделение:", person.WorkSite, "DepotValue");
    field(1, 2, "Субподразделение:", person.WorkSubSite, "SubDepotValue");
    return fPersonBox;
}

QStackedWidget* TfmPasses::BuildEventsArea() {
    fStack = new QStackedWidget(this);
    fStack->setObjectName(QStringLiteral("EventsArea"));
    fStack->setAccessibleName(Tr("События"));

    fModel = new TTableModel(this);
    // The model holds a pointer to fView, a member of this window, which is why the destructor
    // detaches it.
    fModel->SetTable(&fView);
    fGrid = new QTableView(fStack);
    fGrid->setObjectName(QStringLiteral("EventsGrid"));
    fGrid->setAccessibleName(Tr("События за день"));
    fGrid->setModel(fModel);
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setTabKeyNavigation(false);
    fGrid->setWordWrap(false);
    fGrid->verticalHeader()->hide();
    // Each row is the font's line height plus 6 pixels.
    fGrid->verticalHeader()->setDefaultSectionSize(fGrid->fontMetrics().height() + 6);
    fGrid->horizontalHeader()->setStretchLastSection(true);
    // This sizes the columns to the rows already in the model, so the data must be set first.
    fGrid->resizeColumnsToContents();
    // The first row is selected only when there is one; an empty day leaves no selection.
    if (fModel->rowCount() > 0)
        fGrid->selectRow(0);

    fPicture = new TDayPicture(fStack);
    fPicture->SetPicture(&fPasses.Picture());

    // insertWidget at 0 and then at 1 leaves the grid at spGrid and the picture at spPicture.
    fStack->insertWidget(spGrid, fGrid);
    fStack->insertWidget(spPicture, fPicture);
    fStack->setCurrentIndex(spGrid);
    return fStack;
}

QWidget* TfmPasses::BuildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    fGraphics = new QPushButton(Tr("Графика"), row);
    fGraphics->setObjectName(QStringLiteral("GraphicsButton"));
    fGraphics->setAccessibleName(Tr("Графика"));
    fGraphics->setCheckable(true);
    // Without this, focus on "Графика" would make it take the Enter key away from "Закрыть".
    fGraphics->setAutoDefault(false);
    // Checked shows the picture page, unchecked shows the grid page.
    connect(fGraphics, &QPushButton::toggled, this,
            [this](bool picture) { fStack->setCurrentIndex(picture ? spPicture : spGrid); });

    // The program's button row, read-only: "Закрыть" in the place of "Отмена", no "Ввод".
    fButtons = new TEnterCancelHelpButtons(*this, HelpContext);
    // The hidden Enter button gives up being default so that Enter reaches "Закрыть", which
    // becomes the default below.
    fButtons->Enter()->setDefault(false);
    fButtons->Enter()->hide();
    CloseButton()->setText(Tr("Закрыть"));
    CloseButton()->setObjectName(QStringLiteral("CloseButton"));
    CloseButton()->setAccessibleName(Tr("Закрыть"));
    CloseButton()->setDefault(true);
    HelpButton()->setObjectName(QStringLiteral("HelpButton"));
    HelpButton()->setAccessibleName(Tr("Помощь"));

    layout->addWidget(fGraphics);
    // The button row takes the spare width to the right of "Графика".
    layout->addWidget(fButtons, 1);
    return row;
}

bool TfmPasses::eventFilter(QObject* watched, QEvent* event) {
    // Only double clicks on the person box are consumed; every other event passes on unchanged.
    if (watched == fPersonBox && event->type() == QEvent::MouseButtonDblClick) {
        ShowOwnerID();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmPasses::ShowOwnerID() {
    // For person ID 42 the message reads "OW_ID= 42".
    CaptionedMessageBox(QStringLiteral("OW_ID= ") + QString::number(fOwnerID), Tr("Info"),
                        mbOK | mbIconInformation);
}

void ShowPersonPasses(const TPeopleInfo& person, TFbStatement* statement, QWidget* owner, QDate day,
                      const TDayPassesOptions& options, const TStayRules& rules) {
    // The window lives on this stack, so it is destroyed as soon as exec returns.
    TfmPasses form(person, statement, day, options, rules, owner);
    form.exec();
}
