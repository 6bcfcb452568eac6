#pragma once

#include "helptopics.h"
#include <QDialog>

class QListWidget;
class TConfirms;
class TEnterCancelHelpButtons;

// "Подтверждения": one line per registered confirmation in registration order, ticked when the
// question is asked. It is the one place where a switched-off question is switched on again.
class TfmConfirms : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htConfirmations;

    explicit TfmConfirms(const TConfirms& confirms, QWidget* owner = nullptr);

    QListWidget* List() const { return fList; }
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }

    // Stores every line's tick in the registry: a ticked question is asked.
    void Apply(TConfirms& confirms) const;

private:
    QListWidget* fList;
    TEnterCancelHelpButtons* fButtons;
};

// Shows the confirmations dialog; on "Ввод" applies the ticks with SetNoConfirm and returns true
// (the caller then saves the registry), on "Отмена" changes nothing and returns false.
bool EditConfirms(TConfirms& confirms, QWidget* owner = nullptr);
