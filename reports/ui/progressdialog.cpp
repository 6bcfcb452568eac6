/*
 * Runs a long calculation on a worker thread behind a modal progress window. showEvent starts the
 * worker once. The worker's Step and SuperStep write fPosition and fStage, and a timer on the GUI
 * thread copies them into the labels and bar. To interrupt, the window pauses the worker at its
 * next progress call through fPaused, fPauseLock and fResumed, asks the question, resumes it, and
 * on "Да" calls stop. done and reject keep the window open until the queued finished signal has
 * set fFinished. RunWithProgress wraps this and rethrows the worker's exception on the calling
 * thread.
 */
#include "progressdialog.h"

#include "messagebox.h"
#include "uihelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRefreshMs = 50;
constexpr int kWindowWidth = 440;

// Runs its function when the scope ends, however a message box in it ends.
class TOnExit {
public:
    explicit TOnExit(std::function<void()> action) : fAction(std::move(action)) {}
    ~TOnExit() { fAction(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    std::function<void()> fAction;
};

} // namespace

TfmProgress::TfmProgress(const QString& caption, int steps, TStart start, TStop stop, QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      fStart(std::move(start)), fStop(std::move(stop)), fSteps(steps), fStepIndex(std::min(0, steps - 1)) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(caption.isEmpty() ? Tr("Выполнение...") : caption);
    BuildView();
    fRefresh.setInterval(kRefreshMs);
    connect(&fRefresh, &QTimer::timeout, this, &TfmProgress::Refresh);
    if (owner) {
        // The owner's top-level window; the QPointer becomes null if that window is deleted first.
        fMainWindow = owner->window();
        fMainWindow->installEventFilter(this);
    }
    // This gives the labels their starting state before the window is shown: with the default
    // stage the counter reads "0 из 100".
    Refresh();
}

TfmProgress::~TfmProgress() {
    // A running thread is left here only when the window is destroyed before the worker ended.
    if (fThread && fThread->isRunning()) {
        // The worker is resumed first: if it were still paused, it would never reach its end and
        // wait would not return.
        Resume();
        // stop is called at most once: this call is skipped when AskToStop already made it.
        if (!fStopRequested && fStop)
            fStop();
        // The worker calls this object's members, so it must end before they are destroyed.
        fThread->wait();
    }
}

void TfmProgress::BuildView() {
    fStepLine = new QLabel(this);
    fStepLine->setObjectName(QStringLiteral("StepLine"));
    fStepLine->setWordWrap(true);
    fCounterTitle = new QLabel(this);
    fCounterTitle->setObjectName(QStringLiteral("CounterTitle"));
    fCounter = new QLabel(this);
    fCounter->setObjectName(QStringLiteral("Counter"));
    fBar = new QProgressBar(this);
    fBar->setObjectName(QStringLiteral("ProgressBar"));
    fBar->setAccessibleName(Tr("Ход выполнения"));
    fBar->setTextVisible(false);
    fAbort = new QPushButton(Tr("Прервать"), this);
    fAbort->setObjectName(QStringLiteral("AbortButton"));
    fAbort->setAccessibleName(fAbort->text());
    connect(fAbort, &QPushButton::clicked, this, &TfmProgress::Interrupt);

    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(fCounterTitle);
    counterRow->addWidget(fCounter);
    counterRow->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(fAbort);
    buttonRow->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->addWidget(fStepLine);
    column->addLayout(counterRow);
    column->addWidget(fBar);
    column->addLayout(buttonRow);
    setFixedWidth(kWindowWidth);
}

QString TfmProgress::StepLine(int step, int steps, const QString& title) {
    // For example StepLine(1, 1, "Люди") gives "Люди", and StepLine(2, 3, "Люди") gives "Шаг 2 из
    // 3: Люди".
    if (steps == 1 && step == 1)
        return title;
    if (title.isEmpty())
        return Tr("Шаг %1 из %2").arg(QString::number(step), QString::number(steps));
    return Tr("Шаг %1 из %2: %3").arg(QString::number(step), QString::number(steps), title);
}

void TfmProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events come again, for example after restoring from minimised, so the worker is started
    // only on the first one.
    if (!fThread)
        StartWorker();
}

void TfmProgress::StartWorker() {
    // The window owns the thread object through fThread.
    fThread.reset(QThread::create([this] { RunWorker(); }));
    // finished is emitted on the worker: queued, the window handles it on its own thread.
    connect(fThread.get(), &QThread::finished, this, &TfmProgress::WorkerEnded, Qt::QueuedConnection);
    // The timer runs only while the worker does and is stopped in WorkerEnded.
    fRefresh.start();
    fThread->start();
}

void TfmProgress::RunWorker() {
    TProgressWaitProcs procs;
    procs.Step = [this] { Step(); };
    procs.SuperStep = [this](const QString& stepTitle, const QString& counterTitle, int position,
                             int maxPosition) { SuperStep(stepTitle, counterTitle, position, maxPosition); };
    try {
        // Without a start callback the worker ends at once and the window closes.
        if (fStart)
            fStart(procs);
    } catch (...) {
        // The exception is kept instead of leaving the thread; the GUI thread reads it only after
        // WorkerEnded has waited for the thread.
        fError = std::current_exception();
    }
}

void TfmProgress::WorkerEnded() {
    // Waiting makes sure RunWorker has fully returned and its fError is visible here.
    fThread->wait();
    fFinished = true;
    fRefresh.stop();
    // A last refresh shows the final state, since the timer is already stopped.
    Refresh();
    // An open question closes the window once it is answered.
    if (!fShowingMessage)
        accept();
}

void TfmProgress::reject() {
    // Before the end, Escape or closing the window only asks to interrupt.
    if (fFinished)
        QDialog::reject();
    else
        Interrupt();
}

void TfmProgress::done(int result) {
    // Any other close before the end is ignored; WorkerEnded sets fFinished before calling accept,
    // so that close passes.
    if (fFinished)
        QDialog::done(result);
}

void TfmProgress::Interrupt() {
    // A second press while a message is open is ignored, so questions never stack.
    if (fFinished || fShowingMessage)
        return;
    if (fStopRequested)
        ShowStopping();
    else
        AskToStop();
    // The worker ended while the message was open.
    if (fFinished)
        accept();
}

void TfmProgress::ShowStopping() {
    fShowingMessage = true;
    // The flag is reset however the message box returns.
    const TOnExit shown([this] { fShowingMessage = false; });
    AppMessageBox(Tr("Создание отчета прерывается. Подождите, пожалуйста, некоторое время.\r\n"
                     "Не забудьте нажать кнопку OK."),
                  mbIconInformation | mbOK);
}

void TfmProgress::AskToStop() {
    int answer = mrNo;
    {
        // No progress call returns while the question is open.
        fShowingMessage = true;
        // The worker blocks at its next Step or SuperStep; work between progress calls goes on
        // until then.
        Pause();
        const TOnExit asked([this] {
            Resume();
            fShowingMessage = false;
        });
        answer = AppMessageBox(Tr("Вы действительно хотите прервать создание отчета?"),
                               mbIconQuestion | mbYesNo | mbDefButton2);
    }
    // Stop is skipped when the answer is not "Да" or when the worker ended while the question was
    // open.
    if (answer != mrYes || fFinished)
        return;
    fStopRequested = true;
    // With the button disabled, Escape is the only way back to Interrupt, and it reaches
    // ShowStopping.
    fAbort->setEnabled(false);
    if (fStop)
        fStop();
}

void TfmProgress::Refresh() {
    TStageView stage;
    {
        // The stage is copied under the lock so a SuperStep on the worker cannot be seen half
        // written.
        const std::lock_guard lock(fStateLock);
        stage = fStage;
    }
    // A negative maximum shows as 0, and the position is held inside the bar's range. For example,
    // with a maximum of 140 and 145 Steps, the counter reads "140 из 140".
    const int maximum = std::max(stage.MaxPosition, 0);
    const int position = std::clamp(fPosition.load(std::memory_order_relaxed), 0, maximum);
    fStepLine->setText(stage.StepLine);
    fCounterTitle->setText(stage.CounterTitle);
    fCounter->setText(QString::number(position) + Tr(" из ") + QString::number(maximum));
    fCounter->setVisible(stage.CounterShown);
    fBar->setVisible(stage.CounterShown);
    fBar->setRange(0, maximum);
    fBar->setValue(position);
}

void TfmProgress::Step() {
    WaitWhilePaused();
    // Relaxed order is enough: the timer only reads the count for display.
    fPosition.fetch_add(1, std::memory_order_relaxed);
}

void TfmProgress::SuperStep(const QString& stepTitle, const QString& counterTitle, int position,
                            int maxPosition) {
    WaitWhilePaused();
    const std::lock_guard lock(fStateLock);
    ++fStepIndex;
    fStage.StepLine = StepLine(fStepIndex, fSteps, stepTitle);
    fStage.CounterTitle = counterTitle;
    fStage.MaxPosition = maxPosition;
    // A stage with position and maximum both 0, such as SuperStep("Итоги", "", 0, 0), hides the
    // counter and the bar.
    fStage.CounterShown = position != 0 || maxPosition != 0;
    // The start is capped at the maximum, e.g. 50 with a maximum of 40 stores 40; a negative start
    // is left for Refresh to clamp.
    fPosition.store(std::min(position, maxPosition), std::memory_order_relaxed);
}

void TfmProgress::WaitWhilePaused() {
    // This fast path skips the lock while no pause is set.
    if (!fPaused.load(std::memory_order_acquire))
        return;
    std::unique_lock lock(fPauseLock);
    // The predicate also covers spurious wakeups and a Resume that came before the wait.
    fResumed.wait(lock, [this] { return !fPaused.load(std::memory_order_acquire); });
}

void TfmProgress::Pause() {
    const std::lock_guard lock(fPauseLock);
    // The flag is set under the same lock the worker waits with, so a worker between its check and
    // its wait cannot miss the Resume.
    fPaused.store(true, std::memory_order_release);
}

void TfmProgress::Resume() {
    {
        const std::lock_guard lock(fPauseLock);
        fPaused.store(false, std::memory_order_release);
    }
    // The notify comes after the lock is released, so woken threads do not block on it at once.
    fResumed.notify_all();
}

void TfmProgress::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Minimising the progress window also minimises the main window, unless it is already
    // minimised.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && fMainWindow &&
        !fMainWindow->isMinimized())
        fMainWindow->showMinimized();
}

bool TfmProgress::eventFilter(QObject* watched, QEvent* event) {
    // The main window coming back brings this window back in front of it.
    if (watched == fMainWindow && event->type() == QEvent::WindowStateChange && !fMainWindow->isMinimized() &&
        isMinimized()) {
        // The main window was restored while this window was minimised, so this window is restored
        // and activated as well.
        showNormal();
        raise();
        activateWindow();
    }
    return QDialog::eventFilter(watched, event);
}

void RunWithProgress(QWidget* owner, const QString& caption, int steps,
                     std::function<void(const TProgressWaitProcs&)> start, std::function<void()> stop) {
    TfmProgress dialog(caption, steps, std::move(start), std::move(stop), owner);
    // exec returns only after the worker has ended, because done refuses every earlier close.
    dialog.exec();
    // The window's destructor still runs when the exception is rethrown, and the worker has
    // already ended by then.
    if (const std::exception_ptr error = dialog.Error())
        std::rethrow_exception(error);
}
