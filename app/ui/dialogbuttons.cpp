/*
 * Shared dialog plumbing. It finds the owner for new dialogs (the active modal widget, else the
 * active window) and keeps one process-wide help handler that can be swapped and invoked. Help
 * topics are stored as a dynamic property and looked up through the parent chain. It also builds
 * the Enter/Cancel/Help row wired to a dialog's accept and reject.
 */
#include "dialogbuttons.h"

#include "translation.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVariant>

#include <utility>

namespace {

const char* const kHelpTopicProperty = "zentropHelpTopic";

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
    // Returns the previous handler so that a caller can put it back.
    return std::exchange(HelpHandler(), std::move(handler));
}

bool HelpAvailable() {
    return static_cast<bool>(HelpHandler());
}

void RequestHelp(QWidget* window, int topic) {
    // A copy: the handler may replace itself.
    if (const THelpHandler handler = HelpHandler())
        handler(window, topic);
}

void SetHelpTopic(QWidget* widget, int topic) {
    widget->setProperty(kHelpTopicProperty, topic);
}

int HelpTopicOf(const QWidget* widget) {
    // Walks from the widget up through its parents, and the nearest one with the property wins;
    // e.g. a button inside a dialog tagged 12 yields 12, and no tag anywhere gives -1.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant topic = widget->property(kHelpTopicProperty);
        if (topic.isValid())
            return topic.toInt();
    }
    return -1;
}

void BindHelpButton(QWidget& owner, QPushButton& button, int topic) {
    SetHelpTopic(&owner, topic);
    // Enabled once, from the handler present now; a handler set later does not enable the button.
    button.setEnabled(HelpAvailable());
    QObject::connect(&button, &QPushButton::clicked, &button,
                     [&button, topic] { RequestHelp(button.window(), topic); });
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
    BindHelpButton(dialog, *fHelp, helpContext);
}
