#include "dialogbuttons.h"

#include "translation.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include <utility>

namespace {

THelpHandler& HelpHandler() {
    static THelpHandler handler;
    return handler;
}

} // namespace

QWidget* ActiveDialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

THelpHandler SetHelpHandler(THelpHandler handler) {
    return std::exchange(HelpHandler(), std::move(handler));
}

TEnterCancelHelpButtons::TEnterCancelHelpButtons(QDialog& dialog, int helpContext)
    : QWidget(&dialog), fEnter(new QPushButton(TranslateText(QStringLiteral("Ввод")), this)),
      fCancel(new QPushButton(TranslateText(QStringLiteral("Отмена")), this)),
      fHelp(new QPushButton(TranslateText(QStringLiteral("Помощь")), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(fEnter);
    row->addWidget(fCancel);
    row->addWidget(fHelp);

    fEnter->setDefault(true);
    connect(fEnter, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(fCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    fHelp->setEnabled(static_cast<bool>(HelpHandler()));
    connect(fHelp, &QPushButton::clicked, this, [this, helpContext] {
        // A copy: the handler may replace itself.
        if (const THelpHandler handler = HelpHandler())
            handler(window(), helpContext);
    });
}
