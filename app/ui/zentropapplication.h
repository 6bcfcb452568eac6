#pragma once

#include <QApplication>

// The program's application object. Its one addition is the error handler: an exception that
// reaches the event loop is shown in the program's message box (error icon, OK) with a full stop
// added when the text lacks one, and the program goes on.
class TZentropApplication : public QApplication {
    Q_OBJECT
public:
    TZentropApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The handler itself, for errors caught elsewhere.
    static void ShowError(const QString& message);
};
