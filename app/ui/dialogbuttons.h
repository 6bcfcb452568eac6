#pragma once

#include <QWidget>

#include <functional>

class QDialog;
class QPushButton;

// The window a dialog opened now belongs over: the modal dialog in front, else the active window.
QWidget* ActiveDialogOwner();

// What "Помощь" does: opens a help topic for a window. The help system installs it when it starts;
// until then the help buttons are disabled.
using THelpHandler = std::function<void(QWidget* window, int context)>;
// Returns the handler it replaces.
THelpHandler SetHelpHandler(THelpHandler handler);

// The button row of the program's dialogs, right-aligned: "Ввод" (the default, accepts the
// dialog), "Отмена" (rejects it) and "Помощь" (opens the dialog's help topic).
class TEnterCancelHelpButtons : public QWidget {
    Q_OBJECT
public:
    TEnterCancelHelpButtons(QDialog& dialog, int helpContext);

    QPushButton* Enter() const { return fEnter; }
    QPushButton* Cancel() const { return fCancel; }
    QPushButton* Help() const { return fHelp; }

private:
    QPushButton* fEnter;
    QPushButton* fCancel;
    QPushButton* fHelp;
};
