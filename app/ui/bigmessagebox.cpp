/*
 * Lays the box out on a grid: an optional style icon in column 0, the text in a read-only
 * unwrapped area, the optional check box below it and the button row across. The fixed-size
 * constraint makes the dialog follow its children, so the text area's size sets the box's size.
 * That size comes from the text and is capped by the room on the screen. ShowModal maps an exit
 * without a button to mrCancel or the default button's result.
 */
#include "bigmessagebox.h"

#include "translation.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int kIconSize = 32;
constexpr int kMargin = 8;
constexpr int kIconGap = 8;   // between the icon and the text
constexpr int kRowGap = 4;    // between the text, the check box and the buttons
constexpr int kButtonGap = 4; // buttons stand 84 pixels apart
constexpr QSize kButtonSize(80, 28);
constexpr QSize kMinTextSize(340, 85);
// What the window manager adds around the client area is unknown before the box is shown: leave
// room for a generous frame so that the whole window stays on screen.
constexpr int kFrameBorder = 8;

QStyle::StandardPixmap IconPixmap(TMsgBoxIcon icon) {
    switch (icon) {
    case miError:
        return QStyle::SP_MessageBoxCritical;
    case miQuestion:
        return QStyle::SP_MessageBoxQuestion;
    case miWarning:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

// Messages carry Windows line ends; the text area wants '\n'.
QString DisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Pairs go first; replacing lone '\r' before them would turn each "\r\n" into two line breaks.
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace

TfmBigMessageBox::TfmBigMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                   TMsgBoxFlags flags, bool withDoNotAsk, bool doNotAsk)
    : QDialog(owner), fFlags(flags) {
    setWindowTitle(caption);
    // With no close in the set, the title bar keeps its title but its close button is masked out.
    if (!MsgBoxCanClose(flags))
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setHorizontalSpacing(kIconGap);
    grid->setVerticalSpacing(kRowGap);

    // When an icon takes column 0, the text, the check box and the buttons move to column 1.
    int textColumn = 0;
    if (const TMsgBoxIcon icon = MsgBoxIcon(flags); icon != miNone) {
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(
            style()->standardIcon(IconPixmap(icon), nullptr, this).pixmap(kIconSize, kIconSize));
        iconLabel->setFixedSize(kIconSize, kIconSize);
        grid->addWidget(iconLabel, 0, 0, Qt::AlignTop);
        textColumn = 1;
    }

    fText = new QPlainTextEdit(this);
    fText->setReadOnly(true);
    fText->setLineWrapMode(QPlainTextEdit::NoWrap);
    fText->setFrameShape(QFrame::NoFrame);
    // ClickFocus keeps Tab moving between the buttons only; a click still focuses the text so it
    // can be selected.
    fText->setFocusPolicy(Qt::ClickFocus);
    QPalette textPalette = fText->palette();
    textPalette.setColor(QPalette::Base, textPalette.color(QPalette::Window));
    fText->setPalette(textPalette);
    const QString shown = DisplayText(text);
    fText->setPlainText(shown);
    grid->addWidget(fText, 0, textColumn);

    if (withDoNotAsk) {
        fDoNotAsk = new QCheckBox(MsgBoxDoNotAskText(), this);
        fDoNotAsk->setChecked(doNotAsk);
        grid->addWidget(fDoNotAsk, 1, textColumn);
    }

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(kButtonGap);
    buttonRow->addStretch();
    for (const TMsgBoxResult result : MsgBoxButtons(flags)) {
        auto* button = new QPushButton(MsgBoxButtonCaption(result), this);
        button->setMinimumSize(kButtonSize);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttonRow->addWidget(button);
        fButtons.push_back(button);
    }
    grid->addLayout(buttonRow, 2, 0, 1, textColumn + 1);

    // Sized last, because TextAreaLimit reads the first button's and the check box's size hints,
    // so both must already exist.
    fText->setFixedSize(TextAreaSize(shown, TextAreaLimit()));

    // MsgBoxDefaultButton gives an index into fButtons, which is built in MsgBoxButtons order.
    QPushButton* defaultButton = fButtons[MsgBoxDefaultButton(flags)];
    defaultButton->setDefault(true);
    defaultButton->setFocus();

    TranslateWindow(this);
}

// The room left for the text. E.g. 1920 x 1040 available, no icon or check box, a button hint of
// at most 28 and a 30-pixel title bar give 1920−16−16 = 1888 wide and 1040−16−30−16−4−28 = 946
// high.
QSize TfmBigMessageBox::TextAreaLimit() const {
    const QScreen* where = screen();
    if (!where)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QRect available = where->availableGeometry();
    const int titleBar =
        std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), 2 * fontMetrics().height());

    int width = available.width() - 2 * kFrameBorder - 2 * kMargin;
    if (MsgBoxIcon(fFlags) != miNone)
        width -= kIconSize + kIconGap;
    int height = available.height() - 2 * kFrameBorder - titleBar - 2 * kMargin;
    height -= kRowGap + std::max(kButtonSize.height(), fButtons.front()->sizeHint().height());
    if (fDoNotAsk)
        height -= kRowGap + fDoNotAsk->sizeHint().height();
    // A screen too small for the rest still gets a usable text area.
    return {std::max(width, 100), std::max(height, 40)};
}

// Takes the widest line's advance and the line count, adds the document margin, the frame and 4
// pixels, keeps the result at or above kMinTextSize, then fits it to limit.
QSize TfmBigMessageBox::TextAreaSize(const QString& text, QSize limit) const {
    const QFontMetrics metrics = fText->fontMetrics();
    // Widest line, measured in place: fromRawData shares the text instead of copying each line.
    int widest = 0;
    qsizetype lines = 0;
    // Using from <= size makes a trailing '\n' add an empty line: "a\nb" and "a\n" both give 2
    // lines, and "" gives 1.
    for (qsizetype from = 0; from <= text.size(); ++lines) {
        qsizetype to = text.indexOf(u'\n', from);
        if (to < 0)
            to = text.size();
        widest = std::max(
            widest, metrics.horizontalAdvance(QString::fromRawData(text.constData() + from, to - from)));
        from = to + 1;
    }
    const int margin = 2 * qRound(fText->document()->documentMargin()) + 2 * fText->frameWidth() + 4;
    const qint64 contentHeight = lines * metrics.lineSpacing() + margin;
    QSize size(std::max(widest + margin, kMinTextSize.width()),
               static_cast<int>(std::clamp<qint64>(contentHeight, kMinTextSize.height(), QWIDGETSIZE_MAX)));

    // A scroll bar takes room from the other direction, which may then need one as well.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fText);
    // E.g. a limit of 1888 x 946, a text needing 1880 x 1200 and a 16-pixel bar: there is no
    // horizontal bar at first. The height overflows, so the width grows to 1896, which now
    // overflows too, so the height grows as well. Bounded, the area is 1888 x 946 with both bars.
    const bool horizontal = size.width() > limit.width();
    if (horizontal)
        size.rheight() += scrollBar;
    if (size.height() > limit.height()) {
        size.rwidth() += scrollBar;
        if (!horizontal && size.width() > limit.width())
            size.rheight() += scrollBar;
    }
    return size.boundedTo(limit);
}

// Finds the result's index in MsgBoxButtons and returns the button at that index, since fButtons
// follows the same order.
QPushButton* TfmBigMessageBox::Button(TMsgBoxResult result) const {
    const std::span<const TMsgBoxResult> results = MsgBoxButtons(fFlags);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (results[i] == result)
            return fButtons[i];
    return nullptr;
}

void TfmBigMessageBox::reject() {
    if (MsgBoxCanClose(fFlags))
        done(mrCancel);
}

void TfmBigMessageBox::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        raise();
}

int TfmBigMessageBox::ShowModal() {
    const int code = exec();
    const std::span<const TMsgBoxResult> results = MsgBoxButtons(fFlags);
    // Only a code from this box's own set counts as a button press.
    if (std::ranges::find(results, code) != results.end())
        return code;
    // Hidden without a button (the application is quitting): what the close command answers, or
    // for a box without one, what Enter answers.
    return MsgBoxCanClose(fFlags) ? mrCancel : results[MsgBoxDefaultButton(fFlags)];
}

int BigMessageBox(QWidget* owner, const QString& text, const QString& caption, bool* doNotAsk,
                  TMsgBoxFlags flags) {
    // The check box exists only when doNotAsk is non-null, so DoNotAskBox below is called only
    // when it exists.
    TfmBigMessageBox box(owner, text, caption, flags, doNotAsk != nullptr, doNotAsk && *doNotAsk);
    const int result = box.ShowModal();
    if (doNotAsk)
        *doNotAsk = box.DoNotAskBox()->isChecked();
    return result;
}
