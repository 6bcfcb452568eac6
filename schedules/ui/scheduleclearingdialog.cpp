/*
 * Asks what happens to intervals crossing the edges of a period being cleared, and then runs the
 * clearing. The dialog holds one group box of three radio buttons each for working-time and
 * inter-shift intervals. Within each QButtonGroup the button ids are TCrossingAction values, so
 * Choice turns the checked ids straight back into actions. ClearScheduleAsking loads the clearing
 * first and shows the dialog only when crossing intervals exist.
 */
#include "scheduleclearingdialog.h"

#include "dialogbuttons.h"
#include "helptopics.h"
#include "uihelpers.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = htReportWindow; // the clear question shares the report windows' page

// kActions and kActionNames are parallel: entry i pairs an action with its object-name suffix, and
// both have the three entries the loop in CrossingBox walks.
const TCrossingAction kActions[] = {caKeep, caTrim, caDelete};
const char* const kActionNames[] = {"Keep", "Trim", "Delete"};

} // namespace

TfmScheduleClearingDialog::TfmScheduleClearingDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ScheduleClearingDialog"));
    setWindowTitle(ClearCrossingCaption());
    setAccessibleName(windowTitle());

    auto* column = new QVBoxLayout(this);
    auto* question = new QLabel(ClearCrossingText(), this);
    question->setObjectName(QStringLiteral("QuestionLabel"));
    question->setWordWrap(true);
    column->addWidget(question);

    auto* boxes = new QHBoxLayout;
    auto* workColumn = new QVBoxLayout;
    auto* shiftColumn = new QVBoxLayout;
    boxes->addLayout(workColumn);
    boxes->addLayout(shiftColumn);
    column->addLayout(boxes);
    // Type 0 is working time and 1 is inter-shift; CrossingBox uses the same code for the caption
    // and to pick the preset.
    fWork = CrossingBox(workColumn, 0, QStringLiteral("Work"));
    fShift = CrossingBox(shiftColumn, 1, QStringLiteral("Shift"));

    auto* buttons = new TEnterCancelHelpButtons(*this, kHelpContext);
    buttons->Enter()->setText(Tr("Продолжить"));
    buttons->Enter()->setObjectName(QStringLiteral("ContinueButton"));
    buttons->Cancel()->setObjectName(QStringLiteral("CancelButton"));
    buttons->Help()->setObjectName(QStringLiteral("HelpButton"));
    column->addWidget(buttons);
    // Focus starts on the working-time "trim" choice.
    fWork->button(caTrim)->setFocus();
}

QButtonGroup* TfmScheduleClearingDialog::CrossingBox(QVBoxLayout* column, int intervalType,
                                                     const QString& name) {
    auto* box = new QGroupBox(CrossingGroupCaption(intervalType).trimmed(), this);
    box->setObjectName(name + QStringLiteral("CrossingBox"));
    auto* boxColumn = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(CrossingActionText(kActions[i]), box);
        // Object names combine box and action, e.g. "Work" and "Keep" give "WorkKeepRadio".
        button->setObjectName(name + QString::fromLatin1(kActionNames[i]) + QStringLiteral("Radio"));
        // The group's caption makes the three same-named choices of each box tell apart.
        button->setAccessibleName(box->title() + QStringLiteral(": ") + button->text());
        // The action itself is the button id, which is what lets Choice cast checkedId back.
        group->addButton(button, kActions[i]);
        boxColumn->addWidget(button);
    }
    // A default TCrossingChoice supplies the presets; type 0 takes its Work field, any other type
    // its Shift field.
    const TCrossingChoice preset;
    group->button(intervalType == 0 ? preset.Work : preset.Shift)->setChecked(true);
    column->addWidget(box);
    return group;
}

TCrossingChoice TfmScheduleClearingDialog::Choice() const {
    // QButtonGroup is exclusive by default and each group starts with one button checked, so each
    // group reports exactly one action.
    return {static_cast<TCrossingAction>(fWork->checkedId()),
            static_cast<TCrossingAction>(fShift->checkedId())};
}

TScheduleChangeResult ClearScheduleAsking(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                          QWidget* parent) {
    TScheduleClearing clearing(schedule, period);
    // Load must run before HasCrossingIntervals can answer.
    clearing.Load();
    if (!clearing.HasCrossingIntervals())
        return clearing.Run();
    TfmScheduleClearingDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return scDeclined;
    return clearing.Run(dialog.Choice());
}
