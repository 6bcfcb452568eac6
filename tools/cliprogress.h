#pragma once

#include "reportparams.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// The progress dialog of a report for the console: one line on a terminal, renewed in place
// ("Шаг 3 из 3: Расчеты  Обработано человек: 812 из 1499") at most a few times a second and only
// once the run has taken a moment. Nothing is written when the stream is not a terminal, so
// redirected output stays clean. The callbacks run on the calling thread.
class TConsoleProgress {
public:
    TConsoleProgress(int steps, std::FILE* out = stderr);
    // Wipes the line.
    ~TConsoleProgress();
    TConsoleProgress(const TConsoleProgress&) = delete;
    TConsoleProgress& operator=(const TConsoleProgress&) = delete;

    // Bound to this object, which must outlive the calculation.
    TProgressWaitProcs Procs();

private:
    void SuperStep(const QString& stepTitle, const QString& counterTitle, int position, int maxPosition);
    void Step();
    void Show(bool force);

    std::FILE* fOut;
    bool fEnabled;
    int fSteps;
    int fStep = 0;
    QString fStepTitle;
    QString fCounterTitle;
    int fPosition = 0;
    int fMaxPosition = 0;
    QElapsedTimer fStarted;
    qint64 fShownAt = -1;
    int fShownLength = 0;
};
