// The help library inside a widget program: its messages are real message boxes, captioned
// "Помощь" and owned by the active window.

#include "uitesting.h"
#include "virelofixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

// Runs the help library in a widget program, with the message record hook switched off so that
// errors and questions become real QMessageBox dialogs. SetUp shows a named host window to own
// those boxes. Answering arms a TModalAnswer before making the library call. When a dialog
// appears, the callback copies the box's caption, text, icon, buttons and parent into a TSeenBox
// and clicks the chosen button, so the modal box returns and the call finishes. Each test then
// checks the result, the box it saw and the browser log.
class TVireloBoxTest : public TVireloFixture {
protected:
    void SetUp() override {
        TVireloFixture::SetUp();
        qunsetenv("VIRELO_TEST_MESSAGES");
        Write(QStringLiteral("Мои документы/toc.htm"), "<html></html>");
        fWindow.setObjectName(QStringLiteral("hostWindow"));
        fWindow.show();
    }

    struct TSeenBox {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QStringList buttonTexts;
        QWidget* parent = nullptr;
    };

    // Runs call while answering the message box it shows with button.
    int32_t Answering(QMessageBox::StandardButton button, TSeenBox& seen,
                      const std::function<int32_t()>& call) {
        // The offscreen platform does not give the activation back when a box closes.
        fWindow.activateWindow();
        // Pending events are processed so the activation takes effect before the library picks the
        // box's owner.
        QApplication::processEvents();
        TModalAnswer answer([&](QDialog& dialog) {
            auto* box = DialogAs<QMessageBox>(dialog);
            if (!box)
                return;
            // The button texts start empty and are filled just after, from the buttons the box
            // really shows.
            seen = {box->windowTitle(),     box->text(), box->icon(),
                    box->standardButtons(), {},          box->parentWidget()};
            for (QAbstractButton* shown : box->buttons())
                seen.buttonTexts.append(shown->text());
            // Sorting makes the comparison independent of the platform's button order.
            seen.buttonTexts.sort();
            box->button(button)->click();
        });
        const int32_t result = call();
        EXPECT_TRUE(answer.Answered()) << "no message box was shown";
        return result;
    }

    QWidget fWindow;
};

TEST_F(TVireloBoxTest, ErrorBox) {
    ASSERT_EQ(DirInit("[CRF]\nCrossRef=missing.htm\n"), 0);
    TSeenBox seen;
    // The CrossRef page missing.htm is never written, so helpContents shows a critical box and
    // returns 105 after Ok.
    EXPECT_EQ(Answering(QMessageBox::Ok, seen, [&] { return fHelp.helpContents(); }), 105);
    EXPECT_EQ(seen.caption, QStringLiteral("Помощь"));
    EXPECT_EQ(seen.text, QStringLiteral("Не найдена помощь к данному разделу."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.parent, &fWindow);
}

TEST_F(TVireloBoxTest, QuestionBoxForATopicWithoutPage) {
    ASSERT_EQ(DirInit("[CRF]\nCrossRef=toc.htm\n"), 0);
    struct TCase {
        QMessageBox::StandardButton answer;
        int browserStarts;
    };
    // No starts no browser and Yes starts one, yet the topic's result is 0 either way; the count
    // carries over into the second case, which expects exactly one start.
    for (const TCase& c : {TCase{QMessageBox::No, 0}, TCase{QMessageBox::Yes, 1}}) {
        TSeenBox seen;
        EXPECT_EQ(Answering(c.answer, seen, [&] { return fHelp.helpTopic(5); }), 0);
        EXPECT_EQ(seen.caption, QStringLiteral("Помощь"));
        EXPECT_EQ(seen.text,
                  QStringLiteral("Отстутствует помощь к данному подразделу.\nПоказать оглавление раздела?"));
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.buttonTexts, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        EXPECT_EQ(seen.parent, &fWindow);
        const QList<QStringList> calls = BrowserCalls(c.browserStarts);
        ASSERT_EQ(calls.size(), c.browserStarts);
    }
    // The one start, made on Yes, must have opened the contents page named by CrossRef.
    EXPECT_EQ(PathAndAnchor(BrowserCalls(1).value(0).value(0)).first, fDocDir + QStringLiteral("toc.htm"));
}

} // namespace
