/*
 * Runs the start-up login. Run shows the start-up window and tries an automatic login from the
 * first two parameters. Failing that, it runs the window's dialog loop while the Ok and Cancel
 * slots answer its buttons. The slots record the outcome in four flags (registered, fAcfg,
 * cancelled, terminated) and end the loop. Run then reads those flags to disconnect, report the
 * connection error, or succeed.
 */
#include "loginandconnect.h"

#include "dmmaster.h"
#include "startupwindow.h"
#include "translation.h"
#include "uihelpers.h"

#include <QApplication>

namespace {

constexpr int kAttempts = 3;

} // namespace

TLoginAndConnect::TLoginAndConnect(TdmMaster& session, TShowMessage showMessage)
    : fSession(session), fShowMessage(std::move(showMessage)) {
    if (!fShowMessage)
        fShowMessage = [](QWidget*, const QString& text, const QString& caption, TMsgBoxFlags flags) {
            return CaptionedMessageBox(text, caption, flags);
        };
}

TLoginAndConnect::~TLoginAndConnect() = default;

void TLoginAndConnect::ReleaseWindow() { fWindow.reset(); }

bool TLoginAndConnect::Run(const QStringList& parameters) {
    // All state is reset and a new window made, so each Run starts from scratch.
    fAttempts = 0;
    fAcfg = false;
    fRegistered = false;
    fCancelStart = false;
    fTerminated = false;
    fWindow = std::make_unique<TfmStartup>();
    connect(fWindow.get(), &TfmStartup::OkPressed, this, &TLoginAndConnect::Ok);
    connect(fWindow.get(), &TfmStartup::CancelPressed, this, &TLoginAndConnect::Cancel);
    fWindow->show();

    if (parameters.size() >= 2) // automatic login
        fRegistered = fSession.StartApp(parameters[0], parameters[1], fAcfg, fCancelStart);
    if (!fRegistered && !fCancelStart) {
        fWindow->ShowLoginControls(true);
        fWindow->SetAttemptsLeft(kAttempts);
        fWindow->FocusLogin();
        // The window's own loop runs until an attempt succeeds, the attempts run out, the
        // connection cannot be made, or the operator cancels: each of them closes the window.
        fWindow->exec();
    }
    fWindow->ShowLoginControls(false);

    if (fCancelStart) {
        fSession.UnregisterEvents();
        fSession.Disconnect();
        return false;
    }
    if (fTerminated)
        return false;
    // When StartApp has left fAcfg false, the database connection error is shown over the start-up
    // window before Run returns fRegistered.
    if (!fAcfg)
        fShowMessage(fWindow.get(), Tr("Ошибка соединения с базой данных."), Tr("Завершение работы программы"),
                     mbIconError);
    return fRegistered;
}

void TLoginAndConnect::Ok() {
    try {
        // Attempts are counted only while not registered. For example, after the third rejected
        // login fAttempts is 3 and Terminate ends the start.
        if (!fRegistered)
            ++fAttempts;
        // StartApp is called again only on the first attempt or once fAcfg is set. With fAcfg
        // false, the first attempt's failure ends the loop below instead of offering more
        // attempts.
        if (fAcfg || fAttempts == 1) {
            fRegistered = fSession.StartApp(fWindow->Login(), fWindow->Password(), fAcfg, fCancelStart);
            if (fCancelStart) { // the start registration failed unexpectedly: already reported
                fTerminated = true;
                fWindow->done(QDialog::Rejected);
                return;
            }
        }
        if (fRegistered) {
            fWindow->ShowLoginControls(false);
            fWindow->done(QDialog::Accepted);
            return;
        }
        if (!fAcfg) { // no connection: the wait ends and the connection error follows
            fWindow->done(QDialog::Rejected);
            return;
        }
        if (fAttempts < kAttempts) {
            fWindow->SetAttemptsLeft(kAttempts - fAttempts);
            fWindow->FocusLogin();
            return;
        }
        Terminate(Tr("Неудалось определить пользователя.\rОбратитесь за разъяснениями к системному администратору."));
    } catch (const std::exception&) {
        // Setting the count to the limit makes Attempts() report every attempt as used.
        fAttempts = kAttempts;
        Terminate(Tr("Ошибка при запуске программы."));
    }
}

void TLoginAndConnect::Terminate(const QString& text) {
    fTerminated = true;
    fShowMessage(fWindow.get(), text, Tr("Завершение работы программы"), mbIconError);
    fWindow->done(QDialog::Rejected);
}

void TLoginAndConnect::Cancel() {
    fAttempts = kAttempts;
    fCancelStart = true;
    fWindow->done(QDialog::Rejected);
}
