// AppMessageBox in the program: the dialog host, its caption, switchable questions and calls from a
// worker thread.
#include "appmessageboxhost.h"
#include "bigmessagebox.h"
#include "confirms.h"
#include "uitesting.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Presses a button of the next message box, ticking its check box first when asked to.
TModalAnswer Press(TMsgBoxResult result, bool tick = false) {
    // ASSERT_* inside the lambda ends only the lambda, so a missing box or button fails the test
    // without pressing anything.
    return TModalAnswer([result, tick](QDialog& dialog) {
        auto* box = DialogAs<TfmBigMessageBox>(dialog);
        ASSERT_NE(box, nullptr);
        if (tick) {
            ASSERT_NE(box->DoNotAskBox(), nullptr);
            // Ticked before the button is pressed, because pressing the button closes the box.
            QTest::mouseClick(box->DoNotAskBox(), Qt::LeftButton);
        }
        ASSERT_NE(box->Button(result), nullptr);
        QTest::mouseClick(box->Button(result), Qt::LeftButton);
    });
}

// Fixture that makes the real dialog host the message box host for each test.
class AppMessageBoxHostTest : public testing::Test {
protected:
    TAppMessageBoxHost fHost;
    // fScope refers to fHost, so it is declared after it.
    TMessageBoxHostScope fScope{fHost};
};

TEST_F(AppMessageBoxHostTest, TheBoxIsCaptionedWithTheApplicationTitle) {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Учет рабочего времени"));
    // An empty title falls back to the application display name; a non-empty one becomes the
    // caption.
    for (const QString& title : {QString(), QStringLiteral("Зентроп")}) {
        fHost.SetTitle(title);
        const QString expected = title.isEmpty() ? QStringLiteral("Учет рабочего времени") : title;
        QString caption, text;
        TModalAnswer answer([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            if (auto* box = DialogAs<TfmBigMessageBox>(dialog)) {
                text = box->TextArea()->toPlainText();
                // Pressing "No" ends the box; the mrNo returned below shows the pressed button's
                // result reaches the caller.
                QTest::mouseClick(box->Button(mrNo), Qt::LeftButton);
            }
        });
        EXPECT_EQ(AppMessageBox(QStringLiteral("Вы действительно хотите закрыть программу?"),
                                mbYesNo | mbIconQuestion),
                  mrNo);
        EXPECT_EQ(caption, expected);
        EXPECT_EQ(text, QStringLiteral("Вы действительно хотите закрыть программу?"));
    }
}

TEST_F(AppMessageBoxHostTest, InstallingMakesTheDialogTheHost) {
    // The previous host is saved and restored so the installed one does not carry over into later
    // tests.
    TMessageBoxHost* before = AppMessageBoxHost();
    TAppMessageBoxHost& installed = InstallAppMessageBoxHost();
    EXPECT_EQ(AppMessageBoxHost(), &installed);
    SetAppMessageBoxHost(before);
}

TEST_F(AppMessageBoxHostTest, ASwitchableQuestionIsAskedWithTheCheckBoxUntilItIsTicked) {
    TConfirms confirms;
    // Only a registered question gets the check box, as the last block shows for an unregistered
    // one.
    confirms.RegisterConfirm(CONFIRM_EXIT, QStringLiteral("Выход из программы"), false, false);
    const QString question = QStringLiteral("Вы действительно хотите закрыть программу?");

    {
        // Answered without ticking: asked again next time.
        auto answer = Press(mrYes);
        // mrYes is the answer used once the question is switched off; here the box is still shown
        // and the pressed button wins.
        EXPECT_EQ(confirms.ConfirmAppMessageBox(CONFIRM_EXIT, mrYes, question, mbYesNo | mbIconQuestion),
                  mrYes);
        EXPECT_TRUE(answer.Answered());
        EXPECT_FALSE(confirms.NoConfirm(CONFIRM_EXIT));
    }
    {
        // Ticked and answered "Нет": the answer stands, and the question is off from now on.
        auto answer = Press(mrNo, true);
        EXPECT_EQ(confirms.ConfirmAppMessageBox(CONFIRM_EXIT, mrYes, question, mbYesNo | mbIconQuestion),
                  mrNo);
        EXPECT_TRUE(answer.Answered());
        EXPECT_TRUE(confirms.NoConfirm(CONFIRM_EXIT));
    }
    {
        // Switched off: the default at once, nothing shown.
        auto answer = Press(mrNo);
        EXPECT_EQ(confirms.ConfirmAppMessageBox(CONFIRM_EXIT, mrYes, question, mbYesNo | mbIconQuestion),
                  mrYes);
        // The short wait gives a box time to appear if one were shown, so Answered() being false
        // means none was.
        QTest::qWait(50);
        EXPECT_FALSE(answer.Answered());
    }
    {
        // Not registered: asked without the check box.
        bool hadCheckBox = true;
        TModalAnswer answer([&](QDialog& dialog) {
            hadCheckBox = !dialog.findChildren<QCheckBox*>().isEmpty();
            if (auto* box = DialogAs<TfmBigMessageBox>(dialog))
                QTest::mouseClick(box->Button(mrCancel), Qt::LeftButton);
        });
        // An unregistered name still shows the box and returns the pressed button instead of the
        // default.
        EXPECT_EQ(
            confirms.ConfirmAppMessageBox(QStringLiteral("CONFIRM_UNKNOWN"), mrYes, question, mbYesNoCancel),
            mrCancel);
        EXPECT_TRUE(answer.Answered());
        EXPECT_FALSE(hadCheckBox);
    }
}

// AppMessageBox runs on a worker thread; qWaitFor keeps the GUI thread's event loop running so the
// box can be shown and answered there.
TEST_F(AppMessageBoxHostTest, AWorkerThreadWaitsForTheBoxShownOnTheGuiThread) {
    int result = 0;
    bool doNotAsk = false;
    // result and doNotAsk are captured by reference and read only after the worker has finished.
    std::unique_ptr<QThread> worker(QThread::create(
        [&] { result = AppMessageBox(QStringLiteral("Сообщение из потока"), mbOKCancel, &doNotAsk); }));
    // Set up before the worker starts, so it is waiting when the box appears.
    auto answer = Press(mrCancel, true);
    worker->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 5000));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(result, mrCancel);
    // The ticked check box reaches the worker through the doNotAsk pointer.
    EXPECT_TRUE(doNotAsk);
}

} // namespace
