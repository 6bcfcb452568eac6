#pragma once

#include "deviationinput.h"
#include "deviationtypes.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTimeEdit;

// The entry fields both deviation dialogs share: "Тип отклонения:" (the types as "(code) name",
// the chosen text also the tooltip), "Начало:" and "Конец:" as a date and a time (hh:mm), and
// "Действует только в рабочее время".
class TfrDeviationFields : public QWidget {
    Q_OBJECT
public:
    TfrDeviationFields(std::vector<TDeviationType> types, QWidget* parent = nullptr);

    TDeviationInput Input() const;
    void SetInput(const TDeviationInput& input);
    // The checks before a write on what the fields hold; a refusal is shown, the field to correct
    // gets the focus and false is returned.
    bool InputPasses();

    QComboBox* TypeBox() const { return fType; }
    // The first and last control, for the tab order of the dialog around the fields.
    QWidget* FirstField() const;
    QWidget* LastField() const;

private:
    std::vector<TDeviationType> fTypes;
    QComboBox* fType;
    QDateEdit* fStartDate;
    QTimeEdit* fStartTime;
    QDateEdit* fFinishDate;
    QTimeEdit* fFinishTime;
    QCheckBox* fWorkOnly;
};
