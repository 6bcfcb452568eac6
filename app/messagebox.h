#pragma once

#include <QString>

#include <span>

// The program's one message box, as the domain code sees it: the flags word that describes it
// (laid out as the Windows one), the result codes, and the host that shows it. The dialog itself
// implements TMessageBoxHost; tests install a host that answers in advance.

using TMsgBoxFlags = unsigned;

// Icon (mask 0xF0); any other value shows no icon.
inline constexpr TMsgBoxFlags mbIconMask = 0xF0;
inline constexpr TMsgBoxFlags mbIconError = 0x10;
inline constexpr TMsgBoxFlags mbIconQuestion = 0x20;
inline constexpr TMsgBoxFlags mbIconWarning = 0x30;
inline constexpr TMsgBoxFlags mbIconInformation = 0x40;

// Button set (mask 0x0F); any other value shows "OK" alone.
inline constexpr TMsgBoxFlags mbButtonsMask = 0x0F;
inline constexpr TMsgBoxFlags mbOK = 0;
inline constexpr TMsgBoxFlags mbOKCancel = 1;
inline constexpr TMsgBoxFlags mbAbortRetryIgnore = 2;
inline constexpr TMsgBoxFlags mbYesNoCancel = 3;
inline constexpr TMsgBoxFlags mbYesNo = 4;
inline constexpr TMsgBoxFlags mbRetryCancel = 5;

// Default button (mask 0xF00); any other value makes the first button the default.
inline constexpr TMsgBoxFlags mbDefButtonMask = 0xF00;
inline constexpr TMsgBoxFlags mbDefButton2 = 0x100;
inline constexpr TMsgBoxFlags mbDefButton3 = 0x200;

// What a message box returns: the pressed button.
enum TMsgBoxResult : int {
    mrOK = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

enum TMsgBoxIcon { miNone, miError, miQuestion, miWarning, miInformation };

TMsgBoxIcon MsgBoxIcon(TMsgBoxFlags flags);
// The buttons in the order they read on screen, left to right.
std::span<const TMsgBoxResult> MsgBoxButtons(TMsgBoxFlags flags);
// Index into MsgBoxButtons of the button that has the focus; the first when the flags name a
// button the set does not have.
int MsgBoxDefaultButton(TMsgBoxFlags flags);
// Whether the set has "Отмена": only such a box may be closed by its window's close button or
// Escape, which then answer mrCancel. Other boxes are left by a button only.
bool MsgBoxCanClose(TMsgBoxFlags flags);
// A button's caption, translated.
QString MsgBoxButtonCaption(TMsgBoxResult result);
// The check box that switches a question off, translated.
QString MsgBoxDoNotAskText();

class TMessageBoxHost {
public:
    virtual ~TMessageBoxHost() = default;
    // Shows text in the message box captioned with the application title and returns the pressed
    // button. When doNotAsk is given, the box carries the check box "Больше не задавать этот
    // вопрос", ticked as *doNotAsk says, and its final state is stored back.
    virtual int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool* doNotAsk) = 0;
    // The same box under a caption of its own (the few start-up and exit messages have one).
    virtual int CaptionedMessageBox(const QString& text, const QString& caption, TMsgBoxFlags flags) {
        Q_UNUSED(caption);
        return AppMessageBox(text, flags, nullptr);
    }
};

// The host AppMessageBox goes to (not owned); none at first.
TMessageBoxHost* AppMessageBoxHost();
// Installs a host and returns the one it replaces.
TMessageBoxHost* SetAppMessageBoxHost(TMessageBoxHost* host);

// The routine every message of the program goes through. Without a host installed there is no one
// to ask: it raises EAppError instead of guessing an answer.
int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool* doNotAsk = nullptr);
// A message under its own caption instead of the application title.
int CaptionedMessageBox(const QString& text, const QString& caption, TMsgBoxFlags flags);

// Installs a host for the lifetime of the object and puts the previous one back.
class TMessageBoxHostScope {
public:
    explicit TMessageBoxHostScope(TMessageBoxHost& host) : fPrevious(SetAppMessageBoxHost(&host)) {}
    ~TMessageBoxHostScope() { SetAppMessageBoxHost(fPrevious); }
    TMessageBoxHostScope(const TMessageBoxHostScope&) = delete;
    TMessageBoxHostScope& operator=(const TMessageBoxHostScope&) = delete;

private:
    TMessageBoxHost* fPrevious;
};
