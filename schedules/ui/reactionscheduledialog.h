#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;
class TEnterCancelHelpButtons;
class TIntervalList;
class TTimeSlider;

// The special schedule of one day of a holiday reaction: the day's intervals on a time slider, the
// fields "Начало интервала:" and "Конец интервала:" and the buttons "Добавить" (work time),
// "Добавить смену" (inter-shift interval), "Изменить" and "Удалить". The dialog edits a copy; "ОК"
// gives the edited intervals back to the list it was opened on.
class TfmReactionScheduleDialog : public QDialog {
    Q_OBJECT
public:
    // schedule: a day of 1440 minutes; it must outlive the dialog.
    TfmReactionScheduleDialog(TIntervalList& schedule, const QString& dayCaption, QWidget* parent = nullptr);

    TTimeSlider& Slider() const { return *fSlider; }

    void accept() override;

private:
    QWidget* BuildSliderArea();
    QWidget* BuildFieldsArea();
    QWidget* BuildButtonsArea();
    QPushButton* Button(QWidget* parent, const char* name, const QString& caption);
    QLineEdit* TimeField(QWidget* parent, const char* name, const QString& accessibleName);

    void ShowSelection();
    // Runs a change of the list; a refused interval is shown and the start field focused.
    template <class TAction> void Apply(TAction action);
    void AddInterval(int16_t intervalType);
    void ChangeInterval();
    void DeleteInterval();

    TIntervalList& fSchedule;
    TTimeSlider* fSlider = nullptr;
    QLineEdit* fStart = nullptr;
    QLineEdit* fFinish = nullptr;
    QPushButton* fChange = nullptr;
    QPushButton* fDelete = nullptr;
};

// The button row of the reaction dialogs: "ОК", "Отмена", "Помощь", each named for screen readers
// and tests (OkButton, CancelButton, HelpButton).
void NameReactionDialogButtons(TEnterCancelHelpButtons& buttons);
