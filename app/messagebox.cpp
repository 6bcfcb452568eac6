/*
 * Turns the flags word of a message box into what the dialog needs (icon, buttons in screen order,
 * the default button's index and whether it may be closed) and sends every message to one
 * installed host. The host is a single module-wide pointer, changed only through
 * SetAppMessageBoxHost; the two message routines raise EAppError until one is installed. The
 * button sets and captions are fixed tables indexed by the set code and the result code.
 */
#include "messagebox.h"

#include "apperror.h"
#include "translation.h"

#include <algorithm>

namespace {

// Not owned: whoever installs a host keeps it alive and must put the previous one back.
TMessageBoxHost* gHost = nullptr;

constexpr TMsgBoxResult kOK[] = {mrOK};
constexpr TMsgBoxResult kOKCancel[] = {mrOK, mrCancel};
constexpr TMsgBoxResult kAbortRetryIgnore[] = {mrAbort, mrRetry, mrIgnore};
constexpr TMsgBoxResult kYesNoCancel[] = {mrYes, mrNo, mrCancel};
constexpr TMsgBoxResult kYesNo[] = {mrYes, mrNo};
constexpr TMsgBoxResult kRetryCancel[] = {mrRetry, mrCancel};
// By the button-set code 0..5.
constexpr std::span<const TMsgBoxResult> kButtonSets[] = {kOK,          kOKCancel, kAbortRetryIgnore,
                                                          kYesNoCancel, kYesNo,    kRetryCancel};

// By the result code 1..7.
constexpr const char16_t* kCaptions[] = {u"OK",           u"Отмена", u"Прервать", u"Повторить",
                                         u"Игнорировать", u"Да",     u"Нет"};

} // namespace

TMsgBoxIcon MsgBoxIcon(TMsgBoxFlags flags) {
    switch (flags & mbIconMask) {
    case mbIconError:
        return miError;
    case mbIconQuestion:
        return miQuestion;
    case mbIconWarning:
        return miWarning;
    case mbIconInformation:
        return miInformation;
    default:
        return miNone;
    }
}

std::span<const TMsgBoxResult> MsgBoxButtons(TMsgBoxFlags flags) {
    const TMsgBoxFlags set = flags & mbButtonsMask;
    // A set code past the table, e.g. 0x0F or 6, falls back to the set of "OK" alone instead of
    // indexing out of range.
    return set < std::size(kButtonSets) ? kButtonSets[set] : kButtonSets[mbOK];
}

int MsgBoxDefaultButton(TMsgBoxFlags flags) {
    const TMsgBoxFlags which = flags & mbDefButtonMask;
    // The default is checked against the chosen set: mbYesNo | mbDefButton3 asks for index 2, but
    // the set has two buttons, so the first one gets the focus.
    const int index = which == mbDefButton2 ? 1 : which == mbDefButton3 ? 2 : 0;
    return index < static_cast<int>(MsgBoxButtons(flags).size()) ? index : 0;
}

bool MsgBoxCanClose(TMsgBoxFlags flags) {
    const std::span<const TMsgBoxResult> buttons = MsgBoxButtons(flags);
    // mbYesNoCancel has mrCancel and may be closed; mbAbortRetryIgnore has none and answers only
    // through its buttons.
    return std::ranges::find(buttons, mrCancel) != buttons.end();
}

QString MsgBoxButtonCaption(TMsgBoxResult result) {
    if (result < mrOK || result > mrNo)
        return {};
    // Result codes start at mrOK = 1, so mrYes (6) reads caption 5, "Да".
    return TranslateText(QString::fromUtf16(kCaptions[result - mrOK]));
}

QString MsgBoxDoNotAskText() {
    return TranslateText(QStringLiteral("Больше не задавать этот вопрос"));
}

TMessageBoxHost* AppMessageBoxHost() {
    return gHost;
}

TMessageBoxHost* SetAppMessageBoxHost(TMessageBoxHost* host) {
    TMessageBoxHost* previous = gHost;
    // The replaced host is returned so that TMessageBoxHostScope can restore it.
    gHost = host;
    return previous;
}

static TMessageBoxHost& Host() {
    if (!gHost)
        throw EAppError(QStringLiteral("Окно сообщений программы не подключено"));
    return *gHost;
}

int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool* doNotAsk) {
    return Host().AppMessageBox(text, flags, doNotAsk);
}

int CaptionedMessageBox(const QString& text, const QString& caption, TMsgBoxFlags flags) {
    return Host().CaptionedMessageBox(text, caption, flags);
}
