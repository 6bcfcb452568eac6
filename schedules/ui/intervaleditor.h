#pragma once

#include "helptopics.h"
#include "workgroupschedule.h"

#include <QDate>
#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class TMultiTimeSlider;
class TScheduleEdit;
class TSchedulePeriod;
struct TMinuteInterval;
struct TScheduleField;

// The interval editor "Настройка расписания на <day>" / "... с <first> по <last>": a work group's
// schedule for a period on a time slider, with the legend, "Добавить" (work time), "Добавить
// смену" (inter-shift), "Изменить" and "Удалить", and the fields "Начало интервала:" and "Конец
// интервала:". Each field's day is kept beside it (and shown) and follows the slider's selection.
// The dialog edits edit.Intervals() in place; writing it back is the caller's (see
// EditScheduleInteractively).
class TfmIntervalEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htIntervalEditor;

    // edit must be loaded and outlive the dialog.
    explicit TfmIntervalEditor(TScheduleEdit& edit, QWidget* parent = nullptr);

    TMultiTimeSlider& Slider() const { return *fSlider; }

private:
    QWidget* SliderArea();
    QWidget* LegendArea();
    QWidget* FieldsArea();
    QWidget* ButtonsArea();
    QPushButton* Button(const char* name, const char* caption, const char* hint);

    void ShowField(QLineEdit* field, QLabel* dayLabel, QDate& day, const TScheduleField& value);
    void ShowSelection();
    // The interval the fields give; false when one of them is refused (shown, focused).
    bool ReadFields(TMinuteInterval& interval);
    // Runs a change of the list; a refusal is shown and the start field focused.
    template <class TAction> void Apply(TAction action);
    void AddInterval(int16_t intervalType);
    void ChangeInterval();
    void DeleteInterval();

    TScheduleEdit& fEdit;
    TMultiTimeSlider* fSlider = nullptr;
    QLineEdit* fStart = nullptr;
    QLineEdit* fFinish = nullptr;
    QLabel* fStartDayLabel = nullptr;
    QLabel* fFinishDayLabel = nullptr;
    QDate fStartDay;
    QDate fFinishDay;
    QPushButton* fChange = nullptr;
    QPushButton* fDelete = nullptr;
};

// "Изменить расп.": reads the period's rows, shows them in the interval editor and, on "ОК", writes
// them back (scDone, or how the write ended); scDeclined when the editor is cancelled.
TScheduleChangeResult EditScheduleInteractively(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                                QWidget* parent);
