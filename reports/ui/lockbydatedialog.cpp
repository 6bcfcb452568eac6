/*
 * Builds the lock-by-date dialog and runs it. A radio group chooses whether deviations ending or
 * starting before a date are locked, and a date edit holds that date. RunLockByDate checks the
 * operator first, shows the dialog at the clock's current date, then passes the dialog's Mode and
 * Date to LockDeviationsByDate under a wait cursor and reports the count or the error. The radio
 * buttons' ids are the TLockByDateMode values, and Mode, SetMode and the object names all rely on
 * that.
 */
#include "lockbydatedialog.h"

#include "clock.h"
#include "dialogbuttons.h"
#include "messagebox.h"
#include "uihelpers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmLockByDate::TfmLockByDate(const QDate& today, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LockByDate"));
    setWindowTitle(Tr("Блокирование отклонений по дате"));
    setAccessibleName(windowTitle());
    auto* column = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    auto* modeColumn = new QVBoxLayout;
    fModes = RadioBox(this, modeColumn, "Блокировать отклонения:",
                      {{"заканчивающиеся до", lbEndingBefore}, {"начинающиеся до", lbStartingBefore}});
    // Indexed by each button's id, so this holds only while the two mode ids are valid indices in
    // this order.
    const char* const names[] = {"EndingBefore", "StartingBefore"};
    for (QAbstractButton* button : fModes->buttons()) {
        button->setObjectName(QString::fromLatin1(names[fModes->id(button)]));
        button->setAccessibleName(button->text());
    }
    fDate = new QDateEdit(this);
    fDate->setObjectName(QStringLiteral("LockDate"));
    fDate->setAccessibleName(Tr("Дата"));
    fDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fDate->setCalendarPopup(true);
    choice->addLayout(modeColumn, 1);
    choice->addWidget(fDate, 0, Qt::AlignBottom);
    column->addLayout(choice);
    column->addStretch(1);
    fButtons = new TEnterCancelHelpButtons(*this, HelpContext);
    fButtons->setObjectName(QStringLiteral("DialogButtons"));
    fButtons->Enter()->setText(Tr("ОК"));
    fButtons->Enter()->setObjectName(QStringLiteral("OkButton"));
    fButtons->Cancel()->setObjectName(QStringLiteral("CancelButton"));
    fButtons->Help()->setObjectName(QStringLiteral("HelpButton"));
    column->addWidget(fButtons);

    setMinimumWidth(380);
    // The defaults on opening are "заканчивающиеся до" and the date passed in.
    SetMode(lbEndingBefore);
    SetDate(today);
}

TLockByDateMode TfmLockByDate::Mode() const {
    // Any other id, including -1 when no button is checked, counts as lbEndingBefore.
    return fModes->checkedId() == lbStartingBefore ? lbStartingBefore : lbEndingBefore;
}

void TfmLockByDate::SetMode(TLockByDateMode mode) {
    // mode must be one of the group's ids: QButtonGroup::button gives null for any other value.
    fModes->button(mode)->setChecked(true);
}

QDate TfmLockByDate::Date() const {
    return fDate->date();
}

void TfmLockByDate::SetDate(const QDate& date) {
    fDate->setDate(date);
}

void RunLockByDate(QWidget* owner, TFbStatement& statement, const TReloadAfterConflict& reload) {
    const TDeviationOperator op = TDeviationOperator::FromOptions();
    // Both conditions are checked before the dialog opens, and the warning names whichever one
    // failed.
    if (!op.IsEmployee() || !op.Can(orLockByDate)) {
        AppMessageBox(op.IsEmployee() ? NoLockByDateRightText() : NotAnEmployeeText(), mbIconWarning | mbOK);
        return;
    }
    TfmLockByDate dialog(TClock::Now().date(), owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int locked = 0;
    try {
        // The wait cursor is scoped to the try block, so it is gone before either the error or the
        // count message appears.
        TWaitCursor wait;
        locked = LockDeviationsByDate(statement, op, dialog.Mode(), dialog.Date(), reload);
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return;
    }
    // After an update conflict its message has been shown instead.
    if (locked >= 0)
        AppMessageBox(Tr("Заблокировано отклонений: ") + QString::number(locked) + u'.',
                      mbIconInformation | mbOK);
}
