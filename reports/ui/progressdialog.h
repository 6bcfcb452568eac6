#pragma once

#include "reportparams.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// The modal window in front of a long calculation: a step line, a counter ("Люди: 12 из 140"), a
// progress bar and "Прервать". When shown it runs the start callback once on a worker thread with
// the progress callbacks it provides, and closes when the callback returns; the callback's
// exception is kept for the caller (Error()).
//
// The worker reports through Step and SuperStep; both only store into shared state (Step is one
// atomic increment), and the window shows that state every 50 ms, so the calculation never waits
// for the screen. "Прервать" (or closing the window) pauses the worker at its next progress call,
// asks whether to stop, lets it go on, and on "Да" calls the stop callback; the window then stays
// until the worker has ended. Minimising it minimises the owner's main window with it.
class TfmProgress : public QDialog {
    Q_OBJECT
public:
    using TStart = std::function<void(const TProgressWaitProcs&)>;
    using TStop = std::function<void()>;

    // caption empty gives "Выполнение..."; steps is the number of SuperStep stages announced.
    TfmProgress(const QString& caption, int steps, TStart start, TStop stop, QWidget* owner = nullptr);
    // A worker still running (the window was never shown to its end) is asked to stop and waited for.
    ~TfmProgress() override;

    // Whether the worker has ended.
    bool Finished() const { return fFinished; }
    // What the start callback threw, null when it returned.
    std::exception_ptr Error() const { return fError; }

    // The step line of stage step of steps: the title alone for the only stage, otherwise
    // "Шаг 2 из 3: title" ("Шаг 2 из 3" without a title).
    static QString StepLine(int step, int steps, const QString& title);

public slots:
    // Escape and the window's close: the interrupt question while the worker runs.
    void reject() override;
    // The window closes only once the worker has ended.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What SuperStep set, read by the window under fStateLock.
    struct TStageView {
        QString StepLine;
        QString CounterTitle;
        int MaxPosition = 100;
        bool CounterShown = true;
    };

    void BuildView();
    void StartWorker();
    void RunWorker();
    void WorkerEnded();
    void Interrupt();
    void ShowStopping();
    void AskToStop();
    void Refresh();

    // Worker side.
    void Step();
    void SuperStep(const QString& stepTitle, const QString& counterTitle, int position, int maxPosition);
    void WaitWhilePaused();
    // GUI side.
    void Pause();
    void Resume();

    TStart fStart;
    TStop fStop;
    const int fSteps;

    QLabel* fStepLine = nullptr;
    QLabel* fCounterTitle = nullptr;
    QLabel* fCounter = nullptr;
    QProgressBar* fBar = nullptr;
    QPushButton* fAbort = nullptr;
    QTimer fRefresh;
    QPointer<QWidget> fMainWindow;

    std::unique_ptr<QThread> fThread;
    std::exception_ptr fError;
    bool fFinished = false;
    bool fStopRequested = false;
    bool fShowingMessage = false;

    std::mutex fStateLock;
    int fStepIndex; // guarded by fStateLock
    TStageView fStage;
    std::atomic<int> fPosition{0};

    std::mutex fPauseLock;
    std::condition_variable fResumed;
    std::atomic<bool> fPaused{false};
};

// Shows the progress window modally over owner while start runs on its worker; returns when the
// worker has ended and rethrows what start threw.
void RunWithProgress(QWidget* owner, const QString& caption, int steps,
                     std::function<void(const TProgressWaitProcs&)> start, std::function<void()> stop);
