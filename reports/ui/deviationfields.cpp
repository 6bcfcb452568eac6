/*
 * Builds the entry controls both deviation dialogs share and moves a TDeviationInput in and out of
 * them. The constructor creates the type box, two date and time pairs and the work-hours check,
 * names each for accessibility, lays them on a grid and fixes their tab order. Input reads the
 * controls into a TDeviationInput, SetInput writes one back, and InputPasses runs
 * CheckDeviationInput on what Input returns. The types are kept in fTypes so that SetInput can
 * find the box index of a type id.
 */
#include "deviationfields.h"

#include "deviationoperator.h"
#include "uihelpers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTimeEdit>

namespace {

// The chosen type as the tooltip shows it. A tooltip that looks like markup is shown as rich text,
// so a type's name that does (it comes from the catalogue as anyone typed it) is escaped.
QString TypeToolTip(const QString& text) {
    // Plain text comes back unchanged; only text Qt would take for markup is wrapped, and
    // white-space:pre keeps its spaces as typed.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// Sets both names and returns the same control, so the constructor can name controls inside its
// initialiser list.
template <class TControl>
TControl* Named(TControl* control, const char* name, const QString& accessibleName) {
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(accessibleName);
    return control;
}

QDateEdit* DateEdit(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* edit = Named(new QDateEdit(parent), name, accessibleName);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

QTimeEdit* TimeEdit(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* edit = Named(new QTimeEdit(parent), name, accessibleName);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

} // namespace

TfrDeviationFields::TfrDeviationFields(std::vector<TDeviationType> types, QWidget* parent)
    : QWidget(parent), fTypes(std::move(types)),
      fType(Named(new QComboBox(this), "DeviationType", Tr("Тип отклонения:"))),
      fStartDate(DateEdit(this, "StartDate", Tr("Начало: дата"))),
      fStartTime(TimeEdit(this, "StartTime", Tr("Начало: время"))),
      fFinishDate(DateEdit(this, "FinishDate", Tr("Конец: дата"))),
      fFinishTime(TimeEdit(this, "FinishTime", Tr("Конец: время"))),
      fWorkOnly(new QCheckBox(Tr("Действует только в рабочее время"), this)) {
    setObjectName(QStringLiteral("DeviationFields"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each label gets its caption as both text and accessible name, and its buddy lets the label's
    // mnemonic move the focus to the field.
    const auto addLabel = [&](const char* caption, QWidget* buddy, const char* name, int row, int column) {
        auto* label = Named(new QLabel(Tr(caption), this), name, Tr(caption));
        label->setBuddy(buddy);
        grid->addWidget(label, row, column);
    };

    fType->view()->setAccessibleName(fType->accessibleName());
    // The box is sized for 36 characters whatever the lengths of the type names.
    fType->setMinimumContentsLength(36);
    fType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Each item carries the type's Id as its data, which Input reads back.
    for (const TDeviationType& type : fTypes)
        fType->addItem(type.Text(), type.Id);
    // The tooltip follows the current text on each change of index made by the user or by code.
    connect(fType, &QComboBox::currentIndexChanged, this,
            [this] { fType->setToolTip(TypeToolTip(fType->currentText())); });
    addLabel("Тип отклонения:", fType, "DeviationTypeLabel", 0, 0);
    // The box spans columns 1 to 5, the same columns as the two date and time pairs below it.
    grid->addWidget(fType, 0, 1, 1, 5);

    addLabel("Начало:", fStartDate, "StartLabel", 1, 0);
    grid->addWidget(fStartDate, 1, 1);
    grid->addWidget(fStartTime, 1, 2);
    addLabel("Конец:", fFinishDate, "FinishLabel", 1, 3);
    grid->addWidget(fFinishDate, 1, 4);
    grid->addWidget(fFinishTime, 1, 5);
    grid->setColumnMinimumWidth(3, 60);

    Named(fWorkOnly, "WorkOnly", fWorkOnly->text());
    grid->addWidget(fWorkOnly, 2, 1, 1, 5);
    // The empty column 6 takes any extra width, so the fields keep their own sizes.
    grid->setColumnStretch(6, 1);

    setTabOrder(fType, fStartDate);
    setTabOrder(fStartDate, fStartTime);
    setTabOrder(fStartTime, fFinishDate);
    setTabOrder(fFinishDate, fFinishTime);
    setTabOrder(fFinishTime, fWorkOnly);
}

TDeviationInput TfrDeviationFields::Input() const {
    TDeviationInput input;
    // With no item chosen (index -1) the type id is 0.
    input.TypeId = fType->currentIndex() >= 0 ? fType->currentData().toInt() : 0;
    input.Start = TDeviationInput::Moment(fStartDate->date(), fStartTime->time());
    input.Finish = TDeviationInput::Moment(fFinishDate->date(), fFinishTime->time());
    input.WorkOnly = fWorkOnly->isChecked();
    return input;
}

void TfrDeviationFields::SetInput(const TDeviationInput& input) {
    // QComboBox emits currentIndexChanged only when the index changes, so the tooltip is also set
    // here for the case where the type stays the same.
    fType->setCurrentIndex(IndexOfDeviationType(fTypes, input.TypeId));
    fType->setToolTip(TypeToolTip(fType->currentText()));
    fStartDate->setDate(input.Start.date());
    fStartTime->setTime(input.Start.time());
    fFinishDate->setDate(input.Finish.date());
    fFinishTime->setTime(input.Finish.time());
    fWorkOnly->setChecked(input.WorkOnly);
}

bool TfrDeviationFields::InputPasses() {
    // The check runs on the values as the controls hold them; only an EDeviationError is caught
    // here, any other exception goes to the caller.
    const TDeviationInput input = Input();
    try {
        CheckDeviationInput(input);
        return true;
    } catch (const EDeviationError& error) {
        ShowErrorMessage(error);
        // The end is checked first: an end not after the start is corrected there.
        (input.Start >= input.Finish ? static_cast<QWidget*>(fFinishDate) : fType)->setFocus();
        return false;
    }
}

QWidget* TfrDeviationFields::FirstField() const {
    return fType;
}

QWidget* TfrDeviationFields::LastField() const {
    return fWorkOnly;
}
