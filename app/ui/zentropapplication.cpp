/*
 * Builds the application object with Qt's Russian translations loaded when they are found. notify
 * catches exceptions that escape event handlers and shows them through ShowError, so the program
 * keeps running.
 */
#include "zentropapplication.h"

#include "bigmessagebox.h"
#include "translation.h"
#include "zentroperror.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TZentropApplication::TZentropApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt's own dialogs (files, printers, fonts) speak Russian like the rest of the program.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
}

bool TZentropApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const EZentropError& error) {
        ShowError(error.Message());
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
    // An event whose handler threw is reported to Qt as not handled.
    return false;
}

void TZentropApplication::ShowError(const QString& message) {
    QString text = TranslateText(message);
    if (!text.endsWith(u'.'))
        text += u'.';
    // The box is owned by whichever window is active, which may be none, and is titled with the
    // application's display name.
    BigMessageBox(activeWindow(), text, applicationDisplayName(), nullptr, mbIconError | mbOK);
}
