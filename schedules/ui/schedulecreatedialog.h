#pragma once

#include "schedulecreation.h"

#include <QDialog>

class QComboBox;
class QDateEdit;

// "Создание расписания по шаблону": shows the period being created (read-only) and asks from which
// day of the group's pattern it begins, preset to the day that continues the last creation. "ОК"
// generates the schedule into the creation; a refusal is shown and the dialog stays open.
//
//   TScheduleCreation creation(schedule, period);
//   if (creation.Prepare() == scDone) {
//       TfmScheduleCreateDialog dialog(creation, period, page);
//       if (dialog.exec() == QDialog::Accepted)
//           creation.Write();
//   }
class TfmScheduleCreateDialog : public QDialog {
    Q_OBJECT
public:
    TfmScheduleCreateDialog(TScheduleCreation& creation, const TSchedulePeriod& period,
                            QWidget* parent = nullptr);

    void accept() override;

private:
    QWidget* PeriodBox(const TSchedulePeriod& period);
    QWidget* FirstDayRow();
    QDateEdit* DateField(const QDate& date, const char* name, const char* accessibleName);

    TScheduleCreation& fCreation;
    QComboBox* fFirstDay = nullptr;
};

// Creates the period of the group's schedule as "Создать расп." does: the creation's refusals and
// questions, the dialog above, then the write. "Отмена" gives scDeclined; errors of the write pass
// on.
TScheduleChangeResult CreateScheduleAsking(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                           QWidget* parent);
