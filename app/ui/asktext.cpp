/*
 * Builds a one-line text prompt: a label tied to the edit, the edit capped at MaxLength with its
 * starting value selected, and OK and Cancel wired to accept and reject. AskText runs the dialog
 * modally over the active dialog owner and copies the text back only when it is accepted.
 * showEvent recentres the dialog on its screen each time it is shown.
 */
#include "asktext.h"

#include "dialogbuttons.h"
#include "messagebox.h"
#include "translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfmAskText::TfmAskText(const QString& caption, const QString& prompt, const QString& value, QWidget* owner)
    : QDialog(owner), fEdit(new QLineEdit(this)), fOk(new QPushButton(MsgBoxButtonCaption(mrOK), this)),
      fCancel(new QPushButton(MsgBoxButtonCaption(mrCancel), this)) {
    setWindowTitle(caption);
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    // The buddy lets a mnemonic in the prompt move focus to the edit.
    label->setBuddy(fEdit);
    column->addWidget(label);
    column->addWidget(fEdit);
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fOk);
    buttons->addWidget(fCancel);
    column->addLayout(buttons);

    fEdit->setMaxLength(MaxLength);
    fEdit->setText(value);
    fEdit->selectAll();
    fEdit->setFocus();
    fOk->setDefault(true);
    connect(fOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);

    // 180 x 63 dialog units: a quarter of the average character width and an eighth of its height.
    const QFontMetrics metrics = fontMetrics();
    // E.g. an 8-pixel average width and a 16-pixel height give 360 x 126 pixels; the size hint
    // wins in any direction where it is larger.
    resize(sizeHint().expandedTo(QSize(180 * metrics.averageCharWidth() / 4, 63 * metrics.height() / 8)));
    TranslateWindow(this);
}

void TfmAskText::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not over its owner; the frame is known once the window exists.
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool AskText(const QString& caption, const QString& prompt, QString& value) {
    TfmAskText dialog(caption, prompt, value, ActiveDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.Edit()->text();
    return true;
}
