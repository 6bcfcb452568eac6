#pragma once

#include "messagebox.h"

#include <QString>

// What AppMessageBox shows in the running program: BigMessageBox over the active window,
// captioned with the application title.
class TAppMessageBoxHost : public TMessageBoxHost {
public:
    // The caption of every box: the title set here, or else the application's display name.
    QString Title() const;
    void SetTitle(const QString& title) { fTitle = title; }

    // May be called from any thread: a worker waits while the box is shown on the GUI thread.
    int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool* doNotAsk) override;
    int CaptionedMessageBox(const QString& text, const QString& caption, TMsgBoxFlags flags) override;

private:
    int Show(const QString& text, const QString& caption, TMsgBoxFlags flags, bool* doNotAsk);
    QString fTitle;
};

// Makes the program's message box the host of AppMessageBox; called once at start, after the
// QApplication has been created. Returns the host, which lives until the program ends.
TAppMessageBoxHost& InstallAppMessageBoxHost();
