/*
 * Edits one day's TIntervalList on a TTimeSlider. The constructor assigns the list into the
 * slider; the start and finish fields show the active work interval, and four buttons add a work
 * or shift interval or change or delete the active one. The buttons act on fSlider->Intervals(),
 * and fSchedule is written only in accept, from the slider's intervals. ShowSelection runs after
 * every slider change and every button action: it refreshes the fields and enables Change and
 * Delete only on a work interval. NameReactionDialogButtons gives the OK, Cancel and Help buttons
 * the captions and object names that both reaction dialogs use.
 */
#include "reactionscheduledialog.h"

#include "dialogbuttons.h"
#include "helptopics.h"
#include "intervallist.h"
#include "timeslider.h"
#include "timetext.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The help topic of the reaction editor the dialog belongs to.
constexpr int kHelpContext = htIntervalEditor; // the day interval editor

} // namespace

TfmReactionScheduleDialog::TfmReactionScheduleDialog(TIntervalList& schedule, const QString& dayCaption,
                                                     QWidget* parent)
    : QDialog(parent), fSchedule(schedule) {
    setObjectName(QStringLiteral("ReactionScheduleDialog"));
    setWindowTitle(Tr("Настройка расписания") + QStringLiteral(": ") + dayCaption);
    setAccessibleName(windowTitle());

    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildSliderArea());
    column->addWidget(BuildFieldsArea());
    column->addWidget(BuildButtonsArea());
    column->addStretch(1);
    auto* buttons = new TEnterCancelHelpButtons(*this, kHelpContext);
    NameReactionDialogButtons(*buttons);
    column->addWidget(buttons);

    // Index -1 with false leaves no interval active, so ShowSelection disables Change and Delete
    // and the fields keep "00:00".
    fSlider->Intervals().Assign(fSchedule);
    fSlider->SetIndex(-1, false);
    ShowSelection();
}

QWidget* TfmReactionScheduleDialog::BuildSliderArea() {
    fSlider = new TTimeSlider(this, 1440);
    fSlider->setObjectName(QStringLiteral("ScheduleSlider"));
    fSlider->setAccessibleName(Tr("Расписание дня"));
    fSlider->setMinimumHeight(60);
    // Both signals refresh the fields, so dragging an interval's edge updates the times as it
    // moves.
    connect(fSlider, &TMultiTimeSlider::Change, this, &TfmReactionScheduleDialog::ShowSelection);
    connect(fSlider, &TMultiTimeSlider::ResizeInterval, this, &TfmReactionScheduleDialog::ShowSelection);
    return fSlider;
}

QLineEdit* TfmReactionScheduleDialog::TimeField(QWidget* parent, const char* name,
                                                const QString& accessibleName) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(accessibleName);
    // The mask requires all four digits, unlike the reaction dialog's optional hour digit.
    field->setInputMask(QStringLiteral("99:99"));
    field->setText(QStringLiteral("00:00"));
    field->setMaximumWidth(80);
    return field;
}

QWidget* TfmReactionScheduleDialog::BuildFieldsArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("FieldsArea"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    fStart = TimeField(area, "StartEdit", Tr("Начало интервала"));
    fFinish = TimeField(area, "FinishEdit", Tr("Конец интервала"));
    auto* startLabel = new QLabel(Tr("Начало интервала:"), area);
    startLabel->setObjectName(QStringLiteral("StartLabel"));
    startLabel->setAccessibleName(startLabel->text());
    startLabel->setBuddy(fStart);
    auto* finishLabel = new QLabel(Tr("Конец интервала:"), area);
    finishLabel->setObjectName(QStringLiteral("FinishLabel"));
    finishLabel->setAccessibleName(finishLabel->text());
    finishLabel->setBuddy(fFinish);
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(fStart, 0, 1);
    grid->addWidget(finishLabel, 1, 0);
    grid->addWidget(fFinish, 1, 1);
    grid->setColumnStretch(2, 1);
    return area;
}

QPushButton* TfmReactionScheduleDialog::Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    // Not auto-default, so a focused interval button does not take Enter away from OK.
    button->setAutoDefault(false);
    return button;
}

QWidget* TfmReactionScheduleDialog::BuildButtonsArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("IntervalButtons"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* add = Button(area, "AddButton", Tr("Добавить"));
    add->setToolTip(Tr("Добавить интервал рабочего времени"));
    QPushButton* addShift = Button(area, "AddShiftButton", Tr("Добавить смену"));
    addShift->setToolTip(Tr("Добавить межсменный интервал"));
    fChange = Button(area, "ChangeButton", Tr("Изменить"));
    fDelete = Button(area, "DeleteButton", Tr("Удалить"));
    for (QPushButton* button : {add, addShift, fChange, fDelete})
        row->addWidget(button);
    row->addStretch(1);
    // The plain button passes type 0 and the shift button type 1, as their tooltips describe.
    connect(add, &QPushButton::clicked, this, [this] { AddInterval(0); });
    connect(addShift, &QPushButton::clicked, this, [this] { AddInterval(1); });
    connect(fChange, &QPushButton::clicked, this, &TfmReactionScheduleDialog::ChangeInterval);
    connect(fDelete, &QPushButton::clicked, this, &TfmReactionScheduleDialog::DeleteInterval);
    return area;
}

void TfmReactionScheduleDialog::ShowSelection() {
    const int index = fSlider->ActiveIndex();
    const bool onInterval = fSlider->ActiveIsWork() && index >= 0 && index < fSlider->Intervals().Count();
    // Outside a work interval the fields keep whatever was typed, so Add can use them. An index
    // equal to the count, such as 2 of 2, counts as outside.
    if (onInterval) {
        const TMinuteInterval interval = fSlider->Intervals().GetInterval(index);
        fStart->setText(MinutesToStr(interval.Start));
        fFinish->setText(MinutesToStr(interval.Finish));
    }
    fChange->setEnabled(onInterval);
    fDelete->setEnabled(onInterval);
}

// Both fields are parsed before the action runs. An EZentropError from parsing or from the list
// change is shown, focuses the start field and skips ShowSelection; other exceptions propagate.
template <class TAction> void TfmReactionScheduleDialog::Apply(TAction action) {
    try {
        action(TMinuteInterval{StrToMinutes(fStart->text()), StrToMinutes(fFinish->text())});
    } catch (const EZentropError& error) {
        ShowErrorMessage(error);
        fStart->setFocus();
        return;
    }
    ShowSelection();
}

void TfmReactionScheduleDialog::AddInterval(int16_t intervalType) {
    Apply([this, intervalType](TMinuteInterval interval) {
        fSlider->Intervals().Add(interval, intervalType, 0);
    });
}

void TfmReactionScheduleDialog::ChangeInterval() {
    // The active index is read before the fields are parsed and passed on unchanged.
    const int index = fSlider->ActiveIndex();
    Apply([this, index](TMinuteInterval interval) { fSlider->Intervals().SetInterval(index, interval); });
}

void TfmReactionScheduleDialog::DeleteInterval() {
    const int index = fSlider->ActiveIndex();
    // Deletes only a work interval with an index of 0 or more; otherwise this only refreshes the
    // buttons.
    if (fSlider->ActiveIsWork() && index >= 0)
        fSlider->Intervals().Delete(index);
    ShowSelection();
}

void TfmReactionScheduleDialog::accept() {
    // Nothing is checked here: the slider's intervals replace the schedule as they stand.
    fSchedule.Assign(fSlider->Intervals());
    QDialog::accept();
}

// Sets the text, object name and accessible name of each of the three buttons to the same caption.
void NameReactionDialogButtons(TEnterCancelHelpButtons& buttons) {
    buttons.setObjectName(QStringLiteral("DialogButtons"));
    const auto name = [](QPushButton* button, const char* objectName, const QString& caption) {
        button->setText(caption);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setAccessibleName(caption);
    };
    name(buttons.Enter(), "OkButton", Tr("ОК"));
    name(buttons.Cancel(), "CancelButton", Tr("Отмена"));
    name(buttons.Help(), "HelpButton", Tr("Помощь"));
}
