#pragma once

#include "helptopics.h"
#include <QDialog>

class QLineEdit;
class TEnterCancelHelpButtons;

// "Поиск по номеру карты": the modeless card search window of the people picker. "Найти" (the
// default, enabled while "Код карты:" holds a text) reads the card number, refusing a text that
// is not a number with "Неправильный номер карты.", and asks the owner through Find; the owner
// looks the card up. "Закрыть" or Escape closes the window, which then deletes itself.
class TfmCardNo : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htPeoplePicker;

    explicit TfmCardNo(QWidget* owner);

    QLineEdit* FamilyCodeEdit() const { return fFamilyCode; }
    QLineEdit* CardCodeEdit() const { return fCardCode; }
    // "Найти", "Закрыть", "Помощь".
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }

    // "Найти": the window stays open.
    void accept() override;

signals:
    // The number of the card looked for: family code × 65536 + card code.
    void Find(double cardNumber);

private:
    QWidget* BuildFields();

    QLineEdit* fFamilyCode;
    QLineEdit* fCardCode;
    TEnterCancelHelpButtons* fButtons;
};
