/*
 * Draws one self-overwriting status line on a terminal stream from the report's two progress
 * callbacks. SuperStep starts a new step and always asks for a redraw, while Step only advances
 * the counter and is throttled. Show builds the text and pads it with spaces so that a shorter
 * line covers a longer earlier one. The destructor blanks the widest line drawn.
 */
#include "cliprogress.h"

#include "translation.h"

#include <algorithm>

#include <unistd.h>

namespace {

// A run shorter than this shows nothing; afterwards the line changes at most this often.
constexpr qint64 kQuietMs = 500;
constexpr qint64 kRefreshMs = 200;

} // namespace

TConsoleProgress::TConsoleProgress(int steps, std::FILE* out)
    : fOut(out), fEnabled(out && isatty(fileno(out))), fSteps(steps) {
    fStarted.start();
}

TConsoleProgress::~TConsoleProgress() {
    if (fEnabled && fShownLength > 0) {
        std::fprintf(fOut, "\r%*s\r", fShownLength, "");
        std::fflush(fOut);
    }
}

TProgressWaitProcs TConsoleProgress::Procs() {
    if (!fEnabled)
        return {};
    return {[this] { Step(); },
            [this](const QString& stepTitle, const QString& counterTitle, int position, int maxPosition) {
                SuperStep(stepTitle, counterTitle, position, maxPosition);
            }};
}

void TConsoleProgress::SuperStep(const QString& stepTitle, const QString& counterTitle, int position,
                                 int maxPosition) {
    ++fStep;
    fStepTitle = stepTitle;
    fCounterTitle = counterTitle;
    fMaxPosition = maxPosition;
    // A position past the maximum is clamped, so the counter never starts above "N из N".
    fPosition = std::min(position, maxPosition);
    Show(true);
}

void TConsoleProgress::Step() {
    ++fPosition;
    Show(false);
}

void TConsoleProgress::Show(bool force) {
    const qint64 now = fStarted.elapsed();
    // For the first 500 ms nothing is shown, not even a forced redraw. After that, Step redraws
    // only when at least 200 ms have passed since the last line.
    if (now < kQuietMs || (!force && fShownAt >= 0 && now - fShownAt < kRefreshMs))
        return;
    fShownAt = now;
    // A run of a single step shows only the step title, without "Шаг 1 из 1".
    QString line =
        fSteps == 1 && fStep == 1 ? fStepTitle
        : fStepTitle.isEmpty()
            ? TranslateText(QStringLiteral("Шаг %1 из %2")).arg(fStep).arg(fSteps)
            : TranslateText(QStringLiteral("Шаг %1 из %2: %3")).arg(fStep).arg(fSteps).arg(fStepTitle);
    if (fPosition != 0 || fMaxPosition != 0)
        line += QStringLiteral("  ") + fCounterTitle + u' ' + QString::number(fPosition) +
                TranslateText(QStringLiteral(" из ")) + QString::number(fMaxPosition);
    const QByteArray bytes = line.toLocal8Bit();
    const int length = static_cast<int>(line.size());
    // If the previous line was 40 characters and this one is 35, five spaces follow it. Widths are
    // counted in UTF-16 units of the QString, not in the local 8-bit bytes written.
    std::fprintf(fOut, "\r%s%*s", bytes.constData(), std::max(0, fShownLength - length), "");
    std::fflush(fOut);
    // The widest length is kept so the destructor's blanking covers every character ever drawn.
    fShownLength = std::max(fShownLength, length);
}
