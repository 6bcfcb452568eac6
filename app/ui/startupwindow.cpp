/*
 * Builds the frameless start-up dialog: the application's name on a gradient, and a hidden block
 * with the login fields, an attempt count and the OK and "Отмена" buttons. The buttons and keys
 * only emit OkPressed or CancelPressed, and the caller decides what follows, showing the login
 * block and setting the attempts. Whenever the login block is visible, showing or activating the
 * window puts the focus in the login field with its text selected.
 */
#include "startupwindow.h"

#include "translation.h"
#include "uihelpers.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Both the login and the password accept at most this many characters.
constexpr int kMaxFieldLength = 15;
} // namespace

// Without a frame there is no title bar to move or close the window, so the constructor centres it
// on the primary screen.
TfmStartup::TfmStartup(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setFixedSize(459, 307);
    // The style sheet's #fmStartup selectors match this object name; labels inside turn white on
    // the gradient.
    setObjectName(QStringLiteral("fmStartup"));
    setStyleSheet(QStringLiteral("#fmStartup { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                 "stop:0 #27496d, stop:1 #5b8cb8); }"
                                 "#fmStartup QLabel { color: white; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 24);
    auto* title = new QLabel(QApplication::applicationDisplayName(), this);
    QFont titleFont = title->font();
    // Twice the label's default point size.
    titleFont.setPointSize(titleFont.pointSize() * 2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addStretch(1);

    fLoginControls = new QWidget(this);
    auto* form = new QFormLayout(fLoginControls);
    fLogin = new QLineEdit(fLoginControls);
    fLogin->setMaxLength(kMaxFieldLength);
    fPassword = new QLineEdit(fLoginControls);
    fPassword->setMaxLength(kMaxFieldLength);
    fPassword->setEchoMode(QLineEdit::Password);
    form->addRow(Tr("Пользователь: "), fLogin);
    form->addRow(Tr("Пароль: "), fPassword);
    auto* buttons = new QHBoxLayout;
    fAttempts = new QLabel(fLoginControls);
    auto* ok = new QPushButton(Tr("OK"), fLoginControls);
    auto* cancel = new QPushButton(Tr("Отмена"), fLoginControls);
    buttons->addWidget(fAttempts);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    layout->addWidget(fLoginControls);
    // The buttons close nothing themselves; they only emit the signals.
    connect(ok, &QPushButton::clicked, this, &TfmStartup::OkPressed);
    connect(cancel, &QPushButton::clicked, this, &TfmStartup::CancelPressed);
    // Starts at three attempts with the login block hidden.
    SetAttemptsLeft(3);
    ShowLoginControls(false);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    TranslateWindow(this);
}

void TfmStartup::ShowLoginControls(bool visible) { fLoginControls->setVisible(visible); }

void TfmStartup::SetAttemptsLeft(int attempts) {
    fAttempts->setText(QString::number(attempts));
    fAttempts->setStyleSheet(attempts <= 1 ? QStringLiteral("color: red; font-weight: bold;") : QString());
}

void TfmStartup::FocusLogin() {
    fLogin->setFocus();
    fLogin->selectAll();
}

QString TfmStartup::Login() const { return fLogin->text(); }
QString TfmStartup::Password() const { return fPassword->text(); }

void TfmStartup::keyPressEvent(QKeyEvent* event) {
    // The window takes every key first: Enter is "OK", Escape "Отмена".
    if (fLoginControls->isVisible() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter counts as OK only while the login block is visible; otherwise the key goes on to
        // QDialog.
        emit OkPressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The dialog never closes through reject: Escape only emits CancelPressed.
void TfmStartup::reject() { emit CancelPressed(); }

void TfmStartup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (fLoginControls->isVisible())
        FocusLogin();
}

void TfmStartup::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each time the window becomes active again with the login block shown, focus returns to the
    // login field.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && fLoginControls->isVisible())
        FocusLogin();
}
