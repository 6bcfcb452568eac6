#pragma once

#include "scheduleclearing.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QVBoxLayout;

// "Очистка расписания": asked when intervals of the schedule reach over an edge of the period
// being cleared. Two groups of radio buttons, for working-time and for inter-shift intervals, say
// whether such an interval stays whole, keeps its parts outside the period or goes; both start on
// "Обрезать". "Продолжить" accepts, "Отмена" rejects.
class TfmScheduleClearingDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfmScheduleClearingDialog(QWidget* parent = nullptr);

    TCrossingChoice Choice() const;

private:
    QButtonGroup* CrossingBox(QVBoxLayout* column, int intervalType, const QString& name);

    QButtonGroup* fWork;
    QButtonGroup* fShift;
};

// Clears the period of the group's schedule as "Очистить расп." does: with intervals crossing the
// period's edges the dialog above decides what becomes of them ("Отмена": scDeclined), otherwise
// the clearing asks its own confirmation. Errors of the write pass on.
TScheduleChangeResult ClearScheduleAsking(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                          QWidget* parent);
