// AskText: the value offered selected, taken on "OK", left alone otherwise.
#include "asktext.h"
#include "uitesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

// Answers the next AskText: checks what it offers, types over the selection (QTest types ASCII
// only), then finishes.
TModalAnswer TypeAndFinish(const QString& typed, const std::function<void(TfmAskText&)>& finish) {
    // Checks inside the dialog: title, one label, the old value offered fully selected, and "OK"
    // as the default button.
    return TModalAnswer([typed, finish](QDialog& dialog) {
        auto* ask = DialogAs<TfmAskText>(dialog);
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->windowTitle(), QStringLiteral("Сохранение схемы"));
        ASSERT_EQ(ask->findChildren<QLabel*>().size(), 1);
        EXPECT_EQ(ask->findChild<QLabel*>()->text(), QStringLiteral("Имя схемы:"));
        EXPECT_EQ(ask->Edit()->text(), QStringLiteral("Прежняя схема"));
        EXPECT_EQ(ask->Edit()->selectedText(), QStringLiteral("Прежняя схема"));
        EXPECT_TRUE(ask->OkButton()->isDefault());
        // The dialog must sit centred on its screen's available area within 2 pixels by Manhattan
        // length, leaving room for rounding.
        const QPoint offCentre = ask->frameGeometry().center() - ask->screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2);
        // The whole old value is selected, so typing replaces it rather than appending.
        QTest::keyClicks(ask->Edit(), typed);
        finish(*ask);
    });
}

TEST(AskTextTest, OkTakesTheTypedTextAndCancelLeavesTheValueAlone) {
    const struct {
        const char* name;
        std::function<void(TfmAskText&)> finish;
        bool accepted;
    } ways[] = {
        {"OK", [](TfmAskText& ask) { QTest::mouseClick(ask.OkButton(), Qt::LeftButton); }, true},
        {"Enter", [](TfmAskText& ask) { QTest::keyClick(ask.Edit(), Qt::Key_Return); }, true},
        {"Отмена", [](TfmAskText& ask) { QTest::mouseClick(ask.CancelButton(), Qt::LeftButton); }, false},
        {"Escape", [](TfmAskText& ask) { QTest::keyClick(ask.Edit(), Qt::Key_Escape); }, false},
    };
    // OK and Enter accept, Отмена and Escape reject; each way runs on a fresh value.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QString value = QStringLiteral("Прежняя схема");
        auto answer = TypeAndFinish(QStringLiteral("Scheme 2"), way.finish);
        EXPECT_EQ(AskText(QStringLiteral("Сохранение схемы"), QStringLiteral("Имя схемы:"), value),
                  way.accepted);
        EXPECT_TRUE(answer.Answered());
        // On rejection the value keeps its old text, so AskText writes it only when accepted.
        EXPECT_EQ(value, way.accepted ? QStringLiteral("Scheme 2") : QStringLiteral("Прежняя схема"));
    }
}

TEST(AskTextTest, TheEditHoldsAtMost255Characters) {
    QString value = QStringLiteral("Прежняя схема");
    auto answer = TypeAndFinish(QString(300, u'x'), [](TfmAskText& ask) {
        // With maxLength 255, typing 300 characters stops after 255, and that is what OK returns.
        EXPECT_EQ(ask.Edit()->maxLength(), 255);
        QTest::mouseClick(ask.OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(AskText(QStringLiteral("Сохранение схемы"), QStringLiteral("Имя схемы:"), value));
    EXPECT_EQ(value, QString(255, u'x'));
}

} // namespace
