/*
 * Asks from which day of the group's pattern a new schedule period starts, then generates and
 * writes it. The dialog shows the period in two disabled date fields and offers pattern days 1 to
 * PatternLength in a combo box. The combo's zero-based index is what goes into and comes out of
 * TScheduleCreation. CreateScheduleAsking runs Prepare, the dialog and Write in that order;
 * Generate runs inside accept, so Write only follows a successful generation.
 */
#include "schedulecreatedialog.h"

#include "dialogbuttons.h"
#include "helptopics.h"
#include "scheduleperiod.h"
#include "uihelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

constexpr int kHelpContext = htScheduleCreation;

} // namespace

TfmScheduleCreateDialog::TfmScheduleCreateDialog(TScheduleCreation& creation, const TSchedulePeriod& period,
                                                 QWidget* parent)
    : QDialog(parent), fCreation(creation) {
    setObjectName(QStringLiteral("ScheduleCreateDialog"));
    setWindowTitle(Tr("Создание расписания по шаблону"));
    setAccessibleName(windowTitle());

    auto* column = new QVBoxLayout(this);
    column->addWidget(PeriodBox(period));
    column->addWidget(FirstDayRow());
    auto* buttons = new TEnterCancelHelpButtons(*this, kHelpContext);
    buttons->Enter()->setText(Tr("ОК"));
    buttons->Enter()->setObjectName(QStringLiteral("OkButton"));
    buttons->Cancel()->setObjectName(QStringLiteral("CancelButton"));
    buttons->Help()->setObjectName(QStringLiteral("HelpButton"));
    column->addWidget(buttons);
    fFirstDay->setFocus();
}

QDateEdit* TfmScheduleCreateDialog::DateField(const QDate& date, const char* name,
                                              const char* accessibleName) {
    auto* field = new QDateEdit(date, this);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(Tr(accessibleName));
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The period comes from the calendar's selection; it is shown, not chosen here.
    field->setEnabled(false);
    // Spin arrows are hidden because the field cannot be changed.
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

QWidget* TfmScheduleCreateDialog::PeriodBox(const TSchedulePeriod& period) {
    auto* box = new QGroupBox(Tr("Период создания "), this);
    box->setObjectName(QStringLiteral("PeriodBox"));
    auto* row = new QHBoxLayout(box);
    // Each caption is paired with its field, and the label becomes the field's buddy, so screen
    // readers and the label shortcut reach the field.
    const std::pair<const char*, QDateEdit*> fields[] = {
        {"Начало:", DateField(period.First(), "StartDateEdit", "Начало периода")},
        {"Конец:", DateField(period.Last(), "FinishDateEdit", "Конец периода")},
    };
    for (const auto& [caption, field] : fields) {
        auto* label = new QLabel(Tr(caption), box);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
    }
    row->addStretch(1);
    return box;
}

QWidget* TfmScheduleCreateDialog::FirstDayRow() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    fFirstDay = new QComboBox(area);
    fFirstDay->setObjectName(QStringLiteral("FirstDayCombo"));
    fFirstDay->setAccessibleName(Tr("Первый день шаблона"));
    // Item text is day, so index is day - 1: with a pattern of 7 days the items read "1" to "7".
    for (int day = 1; day <= fCreation.PatternLength(); ++day)
        fFirstDay->addItem(QString::number(day));
    // SuggestedFirstDay is used as an index: 2 shows "3".
    fFirstDay->setCurrentIndex(fCreation.SuggestedFirstDay());
    auto* label = new QLabel(Tr("Первый день шаблона:"), area);
    label->setBuddy(fFirstDay);
    row->addWidget(label);
    row->addWidget(fFirstDay);
    row->addStretch(1);
    return area;
}

void TfmScheduleCreateDialog::accept() {
    try {
        TWaitCursor wait;
        // The zero-based index goes to Generate, so choosing "1" passes 0.
        fCreation.Generate(fFirstDay->currentIndex());
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        fFirstDay->setFocus();
        return;
    }
    QDialog::accept();
}

TScheduleChangeResult CreateScheduleAsking(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                           QWidget* parent) {
    TScheduleCreation creation(schedule, period);
    // Any result of Prepare other than scDone ends here without showing the dialog.
    if (const TScheduleChangeResult prepared = creation.Prepare(); prepared != scDone)
        return prepared;
    TfmScheduleCreateDialog dialog(creation, period, parent);
    if (dialog.exec() != QDialog::Accepted)
        return scDeclined;
    // Reached only after accept, so the creation already holds the generated schedule.
    return creation.Write();
}
