/*
 * Answers the program's message boxes and dialog questions on the console without reading input.
 * The answer is fixed at construction by --yes. Every non-yes answer sets a sticky declined flag,
 * which the caller can check afterwards.
 */
#include "consolemessagebox.h"

#include <algorithm>

namespace {

bool Has(std::span<const TMsgBoxResult> buttons, TMsgBoxResult button) {
    return std::ranges::find(buttons, button) != buttons.end();
}

QString AnswerText(bool yes) {
    return yes ? QStringLiteral("-> Да") : QStringLiteral("-> Нет (чтобы ответить \"Да\", добавьте --yes)");
}

} // namespace

// Turns CRLF and lone CR into LF, so each text ends in exactly one newline. It writes UTF-8 and
// flushes at once.
void TConsoleMessageBox::Print(const QString& text) const {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    std::fputs(line.toUtf8().append('\n').constData(), fOut);
    std::fflush(fOut);
}

// A box with fewer than two buttons is only informational: it is printed, returns its single
// button or mrOK, and never counts as declined. A real question returns the first button on yes.
// On no it returns mrNo if present, else mrCancel, else the last button.
int TConsoleMessageBox::AppMessageBox(const QString& text, TMsgBoxFlags flags, bool* doNotAsk) {
    if (doNotAsk)
        *doNotAsk = false; // a command line switches no question off
    const std::span<const TMsgBoxResult> buttons = MsgBoxButtons(flags);
    if (buttons.size() < 2) {
        Print(text);
        return buttons.empty() ? mrOK : buttons.front();
    }
    Print(text);
    Print(AnswerText(fAnswerYes));
    if (fAnswerYes)
        return buttons.front(); // "Да", "OK", "Прервать" or "Повторить"
    fDeclined = true;
    return Has(buttons, mrNo) ? mrNo : Has(buttons, mrCancel) ? mrCancel : buttons.back();
}

// Once set, the declined flag stays set even if a later question is answered yes.
bool TConsoleMessageBox::Ask(const QString& question) {
    Print(question);
    Print(AnswerText(fAnswerYes));
    fDeclined = fDeclined || !fAnswerYes;
    return fAnswerYes;
}
