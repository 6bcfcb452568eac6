// The progress window of a report: what the worker's progress calls show, the interrupt question
// asked while the worker is held, the stop, and the worker's exception reaching the caller.
#include "progressdialog.h"

#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "uitesting.h"
#include "zentroperror.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const QString kCaption = QStringLiteral("Создание отчета");
const QString kQuestion = QStringLiteral("Вы действительно хотите прервать создание отчета?");
// The waiting message carries a \r\n line break, and the tests compare it exactly.
const QString kStopping = QStringLiteral("Создание отчета прерывается. Подождите, пожалуйста, некоторое "
                                         "время.\r\nНе забудьте нажать кнопку OK.");

// A calculation the test steers: it announces its stage and then, until released, either calls
// Step as fast as it can or sits in a long wait without progress calls (as a database query
// does). A stop ends the steps, but the worker still ends only when released.
struct TSteeredWork {
    // wkStepping calls Step in a loop; wkWaiting makes no progress calls after its SuperStep.
    enum TKind { wkStepping, wkWaiting };

    explicit TSteeredWork(TKind kind = wkStepping) : Kind(kind) {}

    void Run(const TProgressWaitProcs& procs) {
        // The maximum of 1000000 keeps the counter from reaching its end while a test runs.
        procs.SuperStep(QStringLiteral("Расчет"), QStringLiteral("Люди:"), 0, 1000000);
        Announced = true;
        // Stopped is checked before each Step, so once a stop is set at most one Step still in
        // progress can return.
        while (Kind == wkStepping && !Released && !Stopped) {
            procs.Step();
            ++StepsReturned;
            // A person at a time, without taking a core of the test machine.
            std::this_thread::sleep_for(20us);
        }
        // Even after a stop, the worker waits here for Released, which keeps the dialog unfinished
        // until the test lets go.
        while (!Released)
            std::this_thread::sleep_for(1ms);
    }
    // The returned callables capture this, so the object must outlive the dialog that runs them.
    TfmProgress::TStart Start() {
        return [this](const TProgressWaitProcs& procs) { Run(procs); };
    }
    TfmProgress::TStop Stop() {
        return [this] { Stopped = true; };
    }

    const TKind Kind;
    // These flags are atomic because the worker thread writes them while the test thread reads
    // them.
    std::atomic<bool> Announced{false};
    std::atomic<bool> Released{false};
    std::atomic<bool> Stopped{false};
    std::atomic<int> StepsReturned{0};
};

class ProgressDialogTest : public testing::Test {
protected:
    ProgressDialogTest() : fHostScope(fBox) {}

    static QPushButton* Abort(TfmProgress& dialog) {
        return FindNamed<QPushButton>(dialog, QStringLiteral("AbortButton"));
    }
    // Processes events while waiting up to 10 s for the worker to end.
    static bool WaitFinished(TfmProgress& dialog) {
        return QTest::qWaitFor([&dialog] { return dialog.Finished(); }, 10000);
    }

    TScriptedMessageBox fBox;
    TMessageBoxHostScope fHostScope;
};

TEST_F(ProgressDialogTest, TheStagesShowTheirStepLineAndCounter) {
    struct TCall {
        const char* stepTitle;
        const char* counterTitle;
        int position, maxPosition;
    };
    // Case 2: an empty SuperStep hides the counter and bar and drops the title. Case 4: with one
    // step only the title shows, and position 5 over maximum 3 is shown as 3 of 3. Case 5: more
    // stages than steps gives "2 of 1".
    const struct {
        int steps;
        std::vector<TCall> calls;
        const char* stepLine;
        const char* counter; // nullptr: counter and bar hidden
    } cases[] = {
        {3, {{"Загрузка людей", "Люди:", 0, 140}}, "Шаг 1 из 3: Загрузка людей", "0 из 140"},
        {3, {{"Загрузка людей", "Люди:", 7, 140}, {"", "", 0, 0}}, "Шаг 2 из 3", nullptr},
        {2, {{"Расчет", "Обработано:", 12, 30}}, "Шаг 1 из 2: Расчет", "12 из 30"},
        {1, {{"Расчет", "Обработано:", 5, 3}}, "Расчет", "3 из 3"},
        {1, {{"Расчет", "", 0, 4}, {"Таблица", "", 0, 4}}, "Шаг 2 из 1: Таблица", "0 из 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepLine);
        // Each case has its own flag; until it is set the worker stays alive, so the labels can be
        // read while it runs.
        std::atomic<bool> released{false};
        TfmProgress dialog(kCaption, c.steps,
                           [&](const TProgressWaitProcs& procs) {
                               for (const TCall& call : c.calls)
                                   procs.SuperStep(QString::fromUtf8(call.stepTitle),
                                                   QString::fromUtf8(call.counterTitle), call.position,
                                                   call.maxPosition);
                               while (!released)
                                   std::this_thread::sleep_for(1ms);
                           },
                           {});
        dialog.show();
        auto* stepLine = FindNamed<QLabel>(dialog, QStringLiteral("StepLine"));
        auto* counter = FindNamed<QLabel>(dialog, QStringLiteral("Counter"));
        auto* bar = FindNamed<QProgressBar>(dialog, QStringLiteral("ProgressBar"));
        // The labels change from the worker's calls rather than at once, so the text is polled;
        // the text is printed on failure.
        EXPECT_TRUE(QTest::qWaitFor([&] { return stepLine->text() == QString::fromUtf8(c.stepLine); }))
            << stepLine->text().toStdString();
        // Only the last SuperStep decides the counter title and the bar's maximum.
        const TCall& last = c.calls.back();
        EXPECT_EQ(FindNamed<QLabel>(dialog, QStringLiteral("CounterTitle"))->text(),
                  QString::fromUtf8(last.counterTitle));
        EXPECT_EQ(counter->isVisible(), c.counter != nullptr);
        EXPECT_EQ(bar->isVisible(), c.counter != nullptr);
        if (c.counter) {
            EXPECT_EQ(counter->text(), QString::fromUtf8(c.counter));
            EXPECT_EQ(bar->maximum(), last.maxPosition);
        }
        // The worker is released and the test waits for it to end before the dialog is destroyed
        // at the end of the loop.
        released = true;
        EXPECT_TRUE(WaitFinished(dialog));
    }
}

TEST_F(ProgressDialogTest, EveryStepOfTheWorkerIsCounted) {
    // 200000 Steps with no pause: the final counter must reach exactly the total, so no step may
    // be lost.
    constexpr int kPeople = 200000;
    TfmProgress dialog(kCaption, 3,
                       [](const TProgressWaitProcs& procs) {
                           procs.SuperStep(QStringLiteral("Расчет"), QStringLiteral("Люди:"), 0, kPeople);
                           for (int i = 0; i < kPeople; ++i)
                               procs.Step();
                       },
                       {});
    // The window has no close button in its title bar.
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    dialog.show();
    ASSERT_TRUE(WaitFinished(dialog));
    EXPECT_FALSE(dialog.isVisible());
    // When the worker ends on its own, the dialog hides itself with Accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(FindNamed<QLabel>(dialog, QStringLiteral("Counter"))->text(),
              QStringLiteral("200000 из 200000"));
    EXPECT_EQ(FindNamed<QProgressBar>(dialog, QStringLiteral("ProgressBar"))->value(), kPeople);
    EXPECT_TRUE(fBox.Texts().isEmpty());
}

TEST_F(ProgressDialogTest, TheQuestionHoldsTheWorkerAndNoLetsTheWorkComplete) {
    TSteeredWork work;
    TfmProgress dialog(kCaption, 3, work.Start(), work.Stop());
    dialog.show();
    auto* counter = FindNamed<QLabel>(dialog, QStringLiteral("Counter"));
    // Waiting for more than 1000 steps puts the worker well inside its loop before the question.
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.StepsReturned > 1000; }));
    // The window follows the worker while it runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter->text() != QStringLiteral("0 из 1000000"); }));

    int heldAt = 0;
    int afterQuestion = 0;
    // Decide runs while the question is open and samples the step count 150 ms apart; the dialog
    // holds the worker meanwhile.
    fBox.Decide = [&](const auto&) {
        // A Step already past its check may still return once; none after it.
        heldAt = work.StepsReturned;
        std::this_thread::sleep_for(150ms);
        afterQuestion = work.StepsReturned;
        return int(mrNo);
    };
    QTest::mouseClick(Abort(dialog), Qt::LeftButton);
    ASSERT_EQ(fBox.Texts(), QStringList{kQuestion});
    // "No" is the default button of the question.
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconQuestion | mbYesNo | mbDefButton2);
    EXPECT_LE(afterQuestion - heldAt, 1);
    // After "No" the worker continues with another thousand steps, and the stop callable is never
    // called.
    EXPECT_TRUE(QTest::qWaitFor([&] { return work.StepsReturned > afterQuestion + 1000; }));
    EXPECT_FALSE(work.Stopped);
    EXPECT_TRUE(Abort(dialog)->isEnabled());
    EXPECT_TRUE(dialog.isVisible());

    work.Released = true;
    ASSERT_TRUE(WaitFinished(dialog));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(fBox.Texts().size(), 1);
}

TEST_F(ProgressDialogTest, YesStopsTheWorkAndTheWindowWaitsForTheWorkerToEnd) {
    TSteeredWork work;
    TfmProgress dialog(kCaption, 3, work.Start(), work.Stop());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.StepsReturned > 0; }));

    // The scripted box answers "Yes" to the question.
    fBox.Answer = mrYes;
    QTest::mouseClick(Abort(dialog), Qt::LeftButton);
    // The stop callable has already run when the click returns, and Abort is disabled so the
    // question is not asked again.
    EXPECT_TRUE(work.Stopped);
    EXPECT_FALSE(Abort(dialog)->isEnabled());
    // The worker is still held, so after 100 ms the window must still be open and unfinished.
    QTest::qWait(100);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Finished());

    // Asked again while stopping, by the window's close and by Escape: the waiting message.
    dialog.close();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Both the close and Escape show the waiting message instead of the question, and neither
    // closes the window.
    EXPECT_EQ(fBox.Texts(), (QStringList{kQuestion, kStopping, kStopping}));
    EXPECT_EQ(fBox.Shown[1].Flags, mbIconInformation | mbOK);
    EXPECT_TRUE(dialog.isVisible());

    work.Released = true;
    ASSERT_TRUE(WaitFinished(dialog));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ProgressDialogTest, AWorkerEndingWhileTheQuestionIsOpenClosesTheWindowAfterTheAnswer) {
    // The worker sits in its wait without calling Step, so the question is open while no progress
    // arrives.
    TSteeredWork work(TSteeredWork::wkWaiting);
    TfmProgress dialog(kCaption, 3, work.Start(), work.Stop());
    dialog.show();
    // Waiting for Announced makes sure the worker is past SuperStep before Abort is clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.Announced.load(); }));
    bool openWhenEnded = false;
    // The worker is released and ends while the question is still open; the window must stay
    // visible until the answer is returned.
    fBox.Decide = [&](const auto&) {
        work.Released = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Finished(); }));
        openWhenEnded = dialog.isVisible();
        return int(mrNo);
    };
    QTest::mouseClick(Abort(dialog), Qt::LeftButton);
    EXPECT_TRUE(openWhenEnded);
    // With the worker already ended, the window closes right after the answer "No", and the stop
    // callable was not called.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(work.Stopped);
}

TEST_F(ProgressDialogTest, MinimisingTheWindowMinimisesTheMainWindow) {
    QMainWindow mainWindow;
    mainWindow.show();
    TSteeredWork work(TSteeredWork::wkWaiting);
    // owner is a child of the main window, which deletes it; minimising the dialog must minimise
    // the owner's main window.
    auto* owner = new QWidget(&mainWindow);
    TfmProgress dialog(kCaption, 3, work.Start(), work.Stop(), owner);
    dialog.show();
    dialog.showMinimized();
    EXPECT_TRUE(mainWindow.isMinimized());
    mainWindow.showNormal();
    // Restoring the main window also restores the dialog.
    EXPECT_FALSE(dialog.isMinimized());
    work.Released = true;
    EXPECT_TRUE(WaitFinished(dialog));
}

// RunWithProgress shows the window with the worker running and rethrows the worker's exception in
// the caller.
TEST(RunWithProgressTest, TheWorkersExceptionReachesTheCaller) {
    bool stopped = false;
    try {
        RunWithProgress(
            nullptr, kCaption, 3,
            [](const TProgressWaitProcs& procs) {
                // A maximum of 0 is allowed for a stage without a counter.
                procs.SuperStep(QStringLiteral("Загрузка людей"), QString(), 0, 0);
                throw EZentropError(QStringLiteral("Нет связи с базой данных"));
            },
            [&stopped] { stopped = true; });
        // Reached only if RunWithProgress returns without throwing.
        ADD_FAILURE() << "nothing thrown";
    } catch (const EZentropError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Нет связи с базой данных"));
    }
    EXPECT_FALSE(stopped);
    // No modal window is left open after the exception.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    std::atomic<int> steps{0};
    // A Step with no SuperStep before it and an empty stop callable still run, and the worker's
    // step is counted once.
    RunWithProgress(nullptr, kCaption, 1,
                    [&steps](const TProgressWaitProcs& procs) {
                        procs.Step();
                        ++steps;
                    },
                    {});
    EXPECT_EQ(steps, 1);
}

} // namespace
