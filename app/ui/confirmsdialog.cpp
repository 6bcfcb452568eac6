/*
 * Shows the registry's confirmations as checkable list lines, each carrying its id in
 * Qt::UserRole; a tick means the question is asked. Apply walks the rows and sets NoConfirm to the
 * opposite of each tick. EditConfirms calls Apply only after the dialog was accepted.
 */
#include "confirmsdialog.h"

#include "confirms.h"
#include "dialogbuttons.h"
#include "translation.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kIdRole = Qt::UserRole;

} // namespace

TfmConfirms::TfmConfirms(const TConfirms& confirms, QWidget* owner)
    : QDialog(owner), fList(new QListWidget(this)),
      fButtons(new TEnterCancelHelpButtons(*this, HelpContext)) {
    setWindowTitle(TranslateText(QStringLiteral("Подтверждения")));
    auto* column = new QVBoxLayout(this);
    column->addWidget(fList);
    column->addWidget(fButtons);

    confirms.EnumConfirms([this](const TConfirmInfo& info, bool&) {
        auto* item = new QListWidgetItem(info.Desc, fList);
        item->setData(kIdRole, info.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(info.NoConfirm ? Qt::Unchecked : Qt::Checked);
    });
    // The first line starts as current so the keyboard works on the list at once; an empty
    // registry leaves no current row.
    if (fList->count() > 0)
        fList->setCurrentRow(0);
    resize(360, 260);
    TranslateWindow(this);
}

void TfmConfirms::Apply(TConfirms& confirms) const {
    for (int row = 0; row < fList->count(); ++row) {
        const QListWidgetItem* item = fList->item(row);
        // The entry is found by the id stored on the item, not by the row's position.
        confirms.SetNoConfirm(item->data(kIdRole).toString(), item->checkState() != Qt::Checked);
    }
}

bool EditConfirms(TConfirms& confirms, QWidget* owner) {
    TfmConfirms dialog(confirms, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Applied after the dialog has closed, so that a failing write surfaces as an ordinary error.
    dialog.Apply(confirms);
    return true;
}
