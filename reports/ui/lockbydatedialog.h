#pragma once

#include "deviationlock.h"
#include "helptopics.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QWidget;
class TEnterCancelHelpButtons;

// "Блокирование отклонений по дате": "Блокировать отклонения:" "заканчивающиеся до" or
// "начинающиеся до" a date (today at first); "ОК", "Отмена", "Помощь".
class TfmLockByDate : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htLockByDate;

    explicit TfmLockByDate(const QDate& today, QWidget* parent = nullptr);

    TLockByDateMode Mode() const;
    void SetMode(TLockByDateMode mode);
    QDate Date() const;
    void SetDate(const QDate& date);
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }

private:
    QButtonGroup* fModes;
    QDateEdit* fDate;
    TEnterCancelHelpButtons* fButtons;
};

// The main window's "Заблокировать отклонения...": an operator who is no employee or lacks the
// right to lock by date is refused with a warning; otherwise the dialog, the locking (under the
// operator of the global options) and a message saying how many deviations were locked. reload
// runs after an update conflict (a restart of the transaction when none is given).
void RunLockByDate(QWidget* owner, TFbStatement& statement, const TReloadAfterConflict& reload = {});
