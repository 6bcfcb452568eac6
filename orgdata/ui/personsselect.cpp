/*
 * Builds the people-selection frame: a radio pair switches between a department tree with a fill
 * button and a personal list with a picker, and a label shows the count. All selection state lives
 * in fSelection. The frame copies its mode onto the widgets through ShowState and refreshes the
 * count after each change. AfterShowInit must run before any button works: it checks the owner
 * relation, builds the tree index, stores the statement and binds the tree. Button handlers route
 * failures through ShowingErrors so the frame stays usable, while PrepareForOk passes its failure
 * on to the host.
 */
#include "personsselect.h"

#include "checktreeview.h"
#include "departmentpeople.h"
#include "findpeople.h"
#include "messagebox.h"
#include "metadatacache.h"
#include "metadataerror.h"
#include "peopletable.h"
#include "relation.h"
#include "translation.h"
#include "uihelpers.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The family-name field that AfterShowInit requires in the owner relation.
const QString kFamilyField = QStringLiteral("OW_LASTNAME");

// Marked noreturn so callers can use it after a null check with no return path of their own.
[[noreturn]] void RaiseMissingFields() {
    throw EMetadataError(
        QStringLiteral("Не найдены необходимые поля в Relation. Обратитесь к разработчикам."));
}

// Runs a button's work; a failure is shown as the application's error handler shows it, and the
// frame goes on. False after a failure.
template <typename Work> bool ShowingErrors(Work&& work) {
    // Only EZentropError is caught and other exceptions pass through. The message is translated
    // and given a final period when it lacks one, so "X" is shown as "X.".
    try {
        work();
        return true;
    } catch (const EZentropError& error) {
        QString text = TranslateText(error.Message());
        if (!text.endsWith(u'.'))
            text += u'.';
        AppMessageBox(text, mbIconError | mbOK);
        return false;
    }
}

// A ticked box, an arrow and a person: the ticked units become people.
QPixmap DrawFillPicture(int size) {
    // Drawn on a 24-unit grid scaled to the requested size, so size 24 draws one to one and size
    // 48 doubles every coordinate.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);

    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(1.5, 2.5, 9, 9), 1.2, 1.2);
    QPainterPath tick;
    tick.moveTo(3.5, 7);
    tick.lineTo(5.5, 9);
    tick.lineTo(9, 4.5);
    painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);

    // The green arrow from the ticked box toward the person.
    painter.setPen(QPen(QColor(0x2e, 0x8b, 0x2e), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(4, 15), QPointF(11, 15));
    painter.drawLine(QPointF(8.5, 12.5), QPointF(11, 15));
    painter.drawLine(QPointF(8.5, 17.5), QPointF(11, 15));

    const QColor person(0x2f, 0x6f, 0xc0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(person);
    painter.drawEllipse(QPointF(17.5, 9), 3.4, 3.4);
    QPainterPath body;
    body.moveTo(11.5, 22.5);
    body.cubicTo(11.5, 15, 23.5, 15, 23.5, 22.5);
    body.closeSubpath();
    painter.drawPath(body);
    return pixmap;
}

// The picture of the button that turns ticked units into a list of persons.
QIcon FillPicture() {
    QIcon icon;
    // Two sizes let Qt pick the sharper pixmap on high-density screens.
    icon.addPixmap(DrawFillPicture(24));
    icon.addPixmap(DrawFillPicture(48));
    return icon;
}

} // namespace

// fModes is created in the initializer because both Build*Area calls add their radio to it. The
// buttons' ids are the TEasySelectType values, and the group keeps the two radios exclusive.
TfrPersonsSelect::TfrPersonsSelect(QWidget* parent) : QWidget(parent), fModes(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("PersonsSelect"));
    setAccessibleName(Tr("Выбор людей"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    BuildDepartmentsArea(grid);
    BuildPeopleArea(grid);
    // Row 1 holds the tree, so spare height goes to the tree; column 0 takes the spare width.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    setTabOrder(fByDepartments, fTree);
    setTabOrder(fTree, fFill);
    setTabOrder(fFill, fByPeople);
    setTabOrder(fByPeople, fChoose);
    // Before AfterShowInit the widgets reflect whatever mode fSelection starts in, and the tree
    // has nothing bound to it.
    ShowState();
    UpdateSelectCount();
}

TfrPersonsSelect::~TfrPersonsSelect() {
    // The tree goes with the widgets; it must not keep pointing at the selection meanwhile.
    fTree->Bind(nullptr);
}

void TfrPersonsSelect::BuildDepartmentsArea(QGridLayout* grid) {
    fByDepartments = new QRadioButton(Tr("Отчет по подразделениям:"), this);
    fByDepartments->setObjectName(QStringLiteral("ByDepartments"));
    fByDepartments->setAccessibleName(Tr("Отчет по подразделениям:"));
    fModes->addButton(fByDepartments, estDepartment);
    grid->addWidget(fByDepartments, 0, 0, 1, 2);

    fTree = new TCheckTreeView(this);
    fTree->setMinimumSize(260, 180);
    grid->addWidget(fTree, 1, 0);

    fFill = new QPushButton(this);
    fFill->setObjectName(QStringLiteral("FillFromDepartments"));
    fFill->setIcon(FillPicture());
    fFill->setIconSize(QSize(24, 24));
    const QString fillText = Tr("Составить список людей из отмеченных подразделений");
    fFill->setToolTip(fillText);
    fFill->setAccessibleName(fillText);
    grid->addWidget(fFill, 1, 1, Qt::AlignTop);

    connect(fByDepartments, &QRadioButton::clicked, this, [this] { SetEasyState(estDepartment); });
    connect(fFill, &QPushButton::clicked, this, [this] { FillAndSwitch(); });
}

void TfrPersonsSelect::BuildPeopleArea(QGridLayout* grid) {
    auto* row = new QHBoxLayout;
    fByPeople = new QRadioButton(Tr("Личный отчет:"), this);
    fByPeople->setObjectName(QStringLiteral("ByPeople"));
    fByPeople->setAccessibleName(Tr("Личный отчет:"));
    fModes->addButton(fByPeople, estPeople);
    fChoose = new QPushButton(Tr("Выбрать..."), this);
    fChoose->setObjectName(QStringLiteral("ChoosePeople"));
    fChoose->setAccessibleName(Tr("Выбрать людей для личного отчета"));
    row->addWidget(fByPeople);
    row->addWidget(fChoose);
    row->addStretch();
    grid->addLayout(row, 2, 0, 1, 2);

    fCount = new QLabel(this);
    fCount->setObjectName(QStringLiteral("SelectCount"));
    grid->addWidget(fCount, 3, 0, 1, 2);

    // A click, not a change of the check: loading a scheme switches the mode without the picker.
    connect(fByPeople, &QRadioButton::clicked, this, [this] {
        SetEasyState(estPeople);
        // An empty list opens the picker at once, so switching to the personal report does not
        // stay with nobody chosen.
        if (SelectList().Count() == 0)
            OpenPicker();
    });
    connect(fChoose, &QPushButton::clicked, this, [this] { OpenPicker(); });
}

// fStatement is set only near the end of a successful AfterShowInit. Until then every button that
// needs the database raises EPeopleSelectionError, and ShowingErrors reports it.
TFbStatement& TfrPersonsSelect::Statement() const {
    if (!fStatement)
        throw EPeopleSelectionError(QStringLiteral("TfrPersonsSelect: AfterShowInit was not called"));
    return *fStatement;
}

// Fetched anew on each call, so a relation that is missing later raises the same missing-fields
// error as at setup.
QStringList TfrPersonsSelect::OwnerSelectAll() const {
    const TRelation* owner = GetOwnerRelation(&Statement());
    if (!owner)
        RaiseMissingFields();
    return owner->FSelectAllSQL;
}

void TfrPersonsSelect::AfterShowInit(TFbStatement& statement, const TGlobalOptions& options) {
    // The people table is read first so that a failing read raises before the relation check and
    // before fStatement or the tree binding change.
    GetPeopleTable(&statement);
    const TRelation* owner = GetOwnerRelation(&statement);
    if (!owner || !owner->FieldByName(kFamilyField) || !owner->FieldByName(options.TabFieldName))
        RaiseMissingFields();
    fSelection.BuildIndex(statement, options.HasSubdivisions, fTree);
    fStatement = &statement;
    // Bound after BuildIndex so the tree shows the freshly built index.
    fTree->Bind(&fSelection);
    SetEasyState(estDepartment);
    UpdateSelectCount();
}

void TfrPersonsSelect::SetEasyState(TEasySelectType state) {
    fSelection.SetEasyState(state);
    ShowState();
}

// setChecked does not emit clicked, so showing the mode never loops back into SetEasyState or
// opens the picker.
void TfrPersonsSelect::ShowState() {
    const bool byDepartments = fSelection.EasyState() == estDepartment;
    (byDepartments ? fByDepartments : fByPeople)->setChecked(true);
    fTree->setEnabled(byDepartments);
    fFill->setEnabled(byDepartments);
    fChoose->setEnabled(!byDepartments);
}

void TfrPersonsSelect::FillSelectListbyWorksites() {
    fSelection.FillSelectListbyWorksites(Statement(), OwnerSelectAll());
    UpdateSelectCount();
}

// On success the list already holds the persons, so the mode moves to the personal report. This is
// not a click, so the picker does not open. On failure the focus returns to the tree so the user
// can tick units.
void TfrPersonsSelect::FillAndSwitch() {
    if (ShowingErrors([this] { FillSelectListbyWorksites(); }))
        SetEasyState(estPeople);
    else
        fTree->setFocus();
}

// The catch only moves the focus and rethrows the same error. The count label is not refreshed on
// failure.
void TfrPersonsSelect::PrepareForOk() {
    try {
        fSelection.PrepareSelectList(Statement(), OwnerSelectAll());
    } catch (const EZentropError&) {
        (fSelection.EasyState() == estDepartment ? static_cast<QWidget*>(fTree) : fChoose)->setFocus();
        throw;
    }
    UpdateSelectCount();
}

void TfrPersonsSelect::OpenPicker() {
    ShowingErrors([this] {
        // The picker edits a copy, so a cancel or a failure leaves the selection untouched. Only
        // an accepted choice replaces the list.
        TIntegerList list = SelectList();
        if (::ChoosePeople(Tr("Выбор сотрудников."), *GetPeopleTable(&Statement()), Statement(), list,
                           window()))
            fSelection.SetSelectList(list);
    });
    // Runs even after a failure, and then shows the unchanged list.
    UpdateSelectCount();
}

void TfrPersonsSelect::LoadDepartments(const QString& SectionName, const QString& iniState,
                                       const QString& iniPeoples, const QString& iniDeparts,
                                       const QString& iniNoDepart, const QString& ini0Depart,
                                       const TChINIFile& INI) {
    fSelection.LoadDepartments(SectionName, iniState, iniPeoples, iniDeparts, iniNoDepart, ini0Depart, INI);
    // The loaded state reaches the tree's check marks, the radios and the count in that order.
    fTree->RefreshStates();
    ShowState();
    UpdateSelectCount();
}

void TfrPersonsSelect::SaveDepartments(const QString& SectionName, const QString& iniState,
                                       const QString& iniPeoples, const QString& iniDeparts,
                                       const QString& iniNoDepart, const QString& ini0Depart,
                                       TChINIFile& INI) const {
    fSelection.SaveDepartments(SectionName, iniState, iniPeoples, iniDeparts, iniNoDepart, ini0Depart, INI);
}

void TfrPersonsSelect::LoadDefault() {
    fSelection.LoadDefault();
    fTree->RefreshStates();
    ShowState();
    UpdateSelectCount();
}

// The text comes from the selection, so the label shows whatever the list holds now.
void TfrPersonsSelect::UpdateSelectCount() {
    fCount->setText(fSelection.SelectCountText());
}
