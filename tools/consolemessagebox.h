#pragma once

#include "messagebox.h"

#include <QString>

#include <cstdio>

// The program's message box for zentrop-cli: every text goes to stderr as the program holds it;
// a question is answered at once, "Да" (or "OK") when the user gave --yes, else "Нет" (or
// "Отмена"), and the answer is printed after it. Whether a question was declined decides the
// command's exit code.
class TConsoleMessageBox : public TMessageBoxHost {
public:
    explicit TConsoleMessageBox(bool answerYes, std::FILE* out = stderr) : fAnswerYes(answerYes), fOut(out) {}

    int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool* doNotAsk) override;

    // Asks a question that is not a message box (a dialog of the program) the same way: prints it
    // with its answer and tells whether it was answered yes.
    bool Ask(const QString& question);

    // A question was answered with anything but yes.
    bool Declined() const { return fDeclined; }

private:
    void Print(const QString& text) const;

    bool fAnswerYes;
    std::FILE* fOut;
    bool fDeclined = false;
};
