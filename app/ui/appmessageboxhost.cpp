/*
 * Implements the running program's message-box host. Both entry points funnel into Show, which
 * builds a BigMessageBox over the active dialog owner. A call from any thread but the
 * application's is handed to that thread and waited for.
 */
#include "appmessageboxhost.h"

#include "bigmessagebox.h"
#include "dialogbuttons.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

QString TAppMessageBoxHost::Title() const {
    return fTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : fTitle;
}

int TAppMessageBoxHost::AppMessageBox(const QString& text, TMsgBoxFlags flags, bool* doNotAsk) {
    return Show(text, Title(), flags, doNotAsk);
}

int TAppMessageBoxHost::CaptionedMessageBox(const QString& text, const QString& caption, TMsgBoxFlags flags) {
    return Show(text, caption, flags, nullptr);
}

int TAppMessageBoxHost::Show(const QString& text, const QString& caption, TMsgBoxFlags flags, bool* doNotAsk) {
    const auto show = [&] { return BigMessageBox(ActiveDialogOwner(), text, caption, doNotAsk, flags); };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return show();
    // Widgets live on the GUI thread only.
    int result = 0;
    // BlockingQueuedConnection runs the lambda on the application's thread and blocks this one
    // until it returns, so capturing locals by reference stays valid.
    QMetaObject::invokeMethod(
        app, [&] { result = show(); }, Qt::BlockingQueuedConnection);
    return result;
}

TAppMessageBoxHost& InstallAppMessageBoxHost() {
    // A function-local static: every call installs and returns the same object.
    static TAppMessageBoxHost host;
    SetAppMessageBoxHost(&host);
    return host;
}
