#pragma once

#include "messagebox.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The program's own message box: an icon, the text in a read-only area that never grows past the
// screen (scroll bars take over), the optional check box "Больше не задавать этот вопрос" and the
// buttons of the flags in their fixed order. A box whose set has no "Отмена" ignores Escape and
// the window's close command: it is left by a button only.
class TfmBigMessageBox : public QDialog {
    Q_OBJECT
public:
    // withDoNotAsk adds the check box, ticked as doNotAsk says.
    TfmBigMessageBox(QWidget* owner, const QString& text, const QString& caption, TMsgBoxFlags flags,
                     bool withDoNotAsk = false, bool doNotAsk = false);

    // Shows the box modally and returns the pressed button's result.
    int ShowModal();

    // The button answering result, null when the set has none.
    QPushButton* Button(TMsgBoxResult result) const;
    // Null without the check box.
    QCheckBox* DoNotAskBox() const { return fDoNotAsk; }
    QPlainTextEdit* TextArea() const { return fText; }

    // Escape and the close command end the box with mrCancel when it has "Отмена", else do nothing.
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QSize TextAreaSize(const QString& text, QSize limit) const;
    QSize TextAreaLimit() const;

    TMsgBoxFlags fFlags;
    QPlainTextEdit* fText = nullptr;
    QCheckBox* fDoNotAsk = nullptr;
    // In the order of MsgBoxButtons(fFlags).
    std::vector<QPushButton*> fButtons;
};

// Shows text in the program's message box over owner and returns the pressed button (mrOK…mrNo).
// With doNotAsk the box carries the check box, ticked as *doNotAsk says; its final state is copied
// back whatever button was pressed.
int BigMessageBox(QWidget* owner, const QString& text, const QString& caption, bool* doNotAsk,
                  TMsgBoxFlags flags);
