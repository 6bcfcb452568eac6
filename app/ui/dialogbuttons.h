#pragma once

#include <QWidget>

#include <functional>

class QDialog;
class QPushButton;

// The window a dialog opened now belongs over: the modal dialog in front, else the active window.
QWidget* ActiveDialogOwner();

// What "Помощь" does: opens a help topic for a window. The help system installs it with the main
// window; until then the help buttons are disabled.
using THelpHandler = std::function<void(QWidget* window, int context)>;
// Returns the handler it replaces.
THelpHandler SetHelpHandler(THelpHandler handler);
// Whether a handler is installed.
bool HelpAvailable();
// Asks the handler for a topic on behalf of window; nothing happens without a handler.
void RequestHelp(QWidget* window, int topic);

// The help topic a window, page or control carries (kept as a dynamic property), which F1 and the
// main menu's "Помощь" ask for. HelpTopicOf returns the topic of the widget or of its nearest
// ancestor that has one, -1 when none has.
void SetHelpTopic(QWidget* widget, int topic);
int HelpTopicOf(const QWidget* widget);
// Gives owner its topic and makes button open it; the button is enabled while help is available.
void BindHelpButton(QWidget& owner, QPushButton& button, int topic);

// The button row of the program's dialogs, right-aligned: "Ввод" (the default, accepts the
// dialog), "Отмена" (rejects it) and "Помощь" (opens the dialog's help topic, which the dialog
// carries from then on).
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
