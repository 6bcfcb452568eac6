// The program's message box: button sets and their answers, the default button, closing, the
// do-not-ask check box and a text larger than the screen.
#include "bigmessagebox.h"
#include "uitesting.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// The box's buttons as they read on screen, left to right.
std::vector<QPushButton*> ButtonsOnScreen(const QDialog& box) {
    // Collects only the visible push buttons, so hidden ones never count and index i in the result
    // is the i-th button a user sees.
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : box.findChildren<QPushButton*>())
        if (button->isVisible())
            buttons.push_back(button);
    // Sorts by each button's left edge, mapped into the box's own coordinates so buttons in nested
    // layouts can be compared. The positions mean something only after the box has been shown and
    // laid out.
    std::ranges::sort(buttons, {},
                      [&box](const QPushButton* button) { return button->mapTo(&box, QPoint()).x(); });
    return buttons;
}

// Treats any label with a non-null pixmap as the icon; a label that shows only text has a null
// pixmap and is not counted.
bool HasIcon(const QDialog& box) {
    for (const QLabel* label : box.findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            return true;
    return false;
}

// Waits for activation because the focus checks and key clicks need the box to be the active
// window. The ASSERT's fatal failure only returns from this helper, so the calling test carries
// on.
void ShowActive(QDialog& box) {
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
}

// For each flags value the table gives the expected icon, the captions from left to right, and the
// result each button returns. The two undefined codes must fall back to a lone "OK" with no icon.
TEST(BigMessageBoxTest, EachFlagsValueShowsItsButtonsInOrderAndAnswersWithThem) {
    const struct {
        TMsgBoxFlags flags;
        QStringList captions;
        std::vector<int> results;
        bool icon;
    } cases[] = {
        {0x00, {"OK"}, {mrOK}, false},
        {0x41, {"OK", "Отмена"}, {mrOK, mrCancel}, true},
        {0x12, {"Прервать", "Повторить", "Игнорировать"}, {mrAbort, mrRetry, mrIgnore}, true},
        {0x23, {"Да", "Нет", "Отмена"}, {mrYes, mrNo, mrCancel}, true},
        {0x34, {"Да", "Нет"}, {mrYes, mrNo}, true},
        {0x05, {"Повторить", "Отмена"}, {mrRetry, mrCancel}, false},
        // Undefined codes: "OK" alone, no icon.
        {0x56, {"OK"}, {mrOK}, false},
        {0xFF, {"OK"}, {mrOK}, false},
    };
    for (const auto& c : cases) {
        // Prints the flags in hex, so a failing row can be matched to its table entry.
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        TfmBigMessageBox box(nullptr, QStringLiteral("Текст"), QStringLiteral("Заголовок"), c.flags);
        // The box is shown before the buttons are read, because ButtonsOnScreen needs their
        // visibility and laid-out positions.
        box.show();
        EXPECT_EQ(HasIcon(box), c.icon);
        QStringList captions;
        for (const QPushButton* button : ButtonsOnScreen(box))
            captions << button->text();
        // Fatal on a mismatch, because the loop below indexes the buttons and captions by result
        // position and would run past the end if the counts differed.
        ASSERT_EQ(captions, c.captions);

        for (std::size_t i = 0; i < c.results.size(); ++i) {
            // Every click closes the box, so it is shown again before each button is tried.
            box.show();
            // The button list is read again after the box is shown, so the click uses the current
            // layout.
            QTest::mouseClick(ButtonsOnScreen(box)[i], Qt::LeftButton);
            EXPECT_FALSE(box.isVisible()) << captions[i].toStdString();
            EXPECT_EQ(box.result(), c.results[i]) << captions[i].toStdString();
        }
    }
}

// Each row names the button expected to be default and focused, and whether the box can be
// dismissed. Only the rows whose button set contains a cancel button allow closing. The mbOKCancel
// | mbDefButton3 row shows that asking for a missing third button falls back to the first.
TEST(BigMessageBoxTest, TheDefaultButtonHasTheFocusAndOnlyACancelButtonLetsTheBoxBeClosed) {
    const struct {
        TMsgBoxFlags flags;
        TMsgBoxResult defaultButton;
        bool canClose;
    } cases[] = {
        {mbOK | mbIconError, mrOK, false},
        {mbOKCancel | mbDefButton3, mrOK, true}, // no third button: the first
        {mbAbortRetryIgnore | mbDefButton2, mrRetry, false},
        {mbYesNoCancel | mbDefButton3, mrCancel, true},
        {mbYesNo | mbDefButton2, mrNo, false},
        {mbRetryCancel, mrRetry, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        TfmBigMessageBox box(nullptr, QStringLiteral("Вопрос"), QStringLiteral("Заголовок"), c.flags);
        ShowActive(box);
        // Button maps an answer to its button; the ASSERT stops the row if the box has no such
        // button.
        QPushButton* defaultButton = box.Button(c.defaultButton);
        ASSERT_NE(defaultButton, nullptr);
        EXPECT_TRUE(defaultButton->isDefault());
        // The focus check relies on ShowActive, since an inactive window holds no focus widget.
        EXPECT_EQ(QApplication::focusWidget(), defaultButton);
        // The title-bar close button is expected exactly when the box may be closed, for example
        // for mbYesNoCancel but not for mbYesNo.
        EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowCloseButtonHint), c.canClose);

        // Return goes to the focused default button, so the box closes with that button's answer.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), c.defaultButton);

        ShowActive(box);
        // Escape counts as Cancel only where a cancel button exists. Otherwise the box stays open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(box.isVisible(), !c.canClose) << "Escape";
        // When the box stays open, result() still holds the answer from the Return press, so it is
        // checked only in the closable case.
        if (c.canClose) {
            EXPECT_EQ(box.result(), mrCancel);
        }

        ShowActive(box);
        // close() sends a close request, which the box refuses for button sets that have no cancel
        // button.
        box.close();
        EXPECT_EQ(box.isVisible(), !c.canClose) << "close";
        if (c.canClose) {
            EXPECT_EQ(box.result(), mrCancel);
        }
        // Hides the box that may still be open from a refused close, before the next row builds a
        // new one.
        box.hide();
    }
}

// Checks that the free function adds the check box only when it is given a flag pointer, and
// writes the box's final state back through that pointer.
TEST(BigMessageBoxTest, TheCheckBoxIsShownOnlyForAFlagReferenceAndItsStateIsCopiedBack) {
    // Without a reference: no check box.
    TModalAnswer plain([](QDialog& dialog) {
        // The callback receives the dialog that BigMessageBox opens; Answered() below confirms
        // that it actually ran.
        EXPECT_TRUE(dialog.findChildren<QCheckBox*>().isEmpty());
        if (auto* box = DialogAs<TfmBigMessageBox>(dialog))
            QTest::mouseClick(box->Button(mrYes), Qt::LeftButton);
    });
    // A null flag pointer means no check box; the callback's click on "Да" gives mrYes.
    EXPECT_EQ(BigMessageBox(nullptr, QStringLiteral("Без флажка?"), QStringLiteral("Заголовок"), nullptr,
                            mbYesNo | mbIconQuestion),
              mrYes);
    EXPECT_TRUE(plain.Answered());

    const struct {
        bool before;
        TMsgBoxResult pressed;
    } cases[] = {{false, mrNo}, {true, mrOK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ticked before " << c.before);
        TModalAnswer answer([&c](QDialog& dialog) {
            auto* box = DialogAs<TfmBigMessageBox>(dialog);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->DoNotAskBox(), nullptr);
            EXPECT_EQ(box->DoNotAskBox()->text(), QStringLiteral("Больше не задавать этот вопрос"));
            EXPECT_EQ(box->DoNotAskBox()->isChecked(), c.before);
            QTest::mouseClick(box->DoNotAskBox(), Qt::LeftButton);
            QTest::mouseClick(box->Button(c.pressed), Qt::LeftButton);
        });
        bool doNotAsk = c.before;
        // The button set is picked so that the button to press exists: mrNo needs the Yes/No set,
        // and mrOK needs the OK set.
        const TMsgBoxFlags flags = c.pressed == mrNo ? mbYesNo : mbOK;
        EXPECT_EQ(BigMessageBox(nullptr, QStringLiteral("Спросить?"), QStringLiteral("Заголовок"), &doNotAsk,
                                flags),
                  c.pressed);
        EXPECT_TRUE(answer.Answered());
        // The flipped state reaches the caller only through the pointer, which shows the state is
        // copied back when the box closes.
        EXPECT_EQ(doNotAsk, !c.before);
    }
}

// The frame must stay inside the screen's available area whatever the text. Scroll bars appear
// only in the directions the text overflows, and the check box and all buttons stay inside the
// box.
TEST(BigMessageBoxTest, TheTextAreaFitsShortTextsAndScrollsWhatTheScreenCannotHold) {
    // One line of 3000 wide letters is wider than a screen, and 2000 numbered lines are taller;
    // joining 200 long lines overflows both ways.
    const QString longLine(3000, u'Ш');
    QStringList manyLines;
    for (int i = 0; i < 2000; ++i)
        manyLines << QStringLiteral("Строка %1").arg(i);
    const struct {
        const char* name;
        QString text;
        TMsgBoxFlags flags;
        bool horizontal, vertical;
    } cases[] = {
        {"two lines", QStringLiteral("Вы не отметили ни одной рабочей зоны.\r\nПродолжить?"),
         mbYesNo | mbIconWarning, false, false},
        {"one long line", longLine, mbOK | mbIconError, true, false},
        {"many lines", manyLines.join(QStringLiteral("\r\n")), mbOKCancel, false, true},
        {"many long lines", QStringList(200, longLine).join(u'\n'), mbYesNoCancel | mbIconInformation, true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool doNotAsk = false;
        // With these two trailing arguments the do-not-ask check box is expected to be visible
        // further down.
        TfmBigMessageBox box(nullptr, c.text, QStringLiteral("Заголовок"), c.flags, true, doNotAsk);
        box.show();
        // Only geometry is checked, so being exposed is enough; activation is not needed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        const QRect available = box.screen()->availableGeometry();
        // Available geometry leaves out the screen areas kept for the system, so fitting inside it
        // is stricter than fitting inside the full screen.
        EXPECT_LE(box.frameGeometry().width(), available.width());
        EXPECT_LE(box.frameGeometry().height(), available.height());
        EXPECT_TRUE(available.contains(box.frameGeometry()));

        const QPlainTextEdit* area = box.TextArea();
        // The text area keeps at least 340 by 85 pixels even for the two-line text.
        EXPECT_GE(area->width(), 340);
        EXPECT_GE(area->height(), 85);
        EXPECT_EQ(area->horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.vertical);
        EXPECT_TRUE(box.DoNotAskBox()->isVisible());
        // Each button's rectangle, mapped into box coordinates, must lie wholly inside the box, so
        // a large text never pushes the buttons out of view.
        for (const QPushButton* button : ButtonsOnScreen(box))
            EXPECT_TRUE(box.rect().contains(QRect(button->mapTo(&box, QPoint()), button->size())));
        box.hide();
    }
}

// "\r\n" must give a single break rather than two. A lone "\r" and a lone "\n" each break once
// too, which gives four lines.
TEST(BigMessageBoxTest, WindowsLineEndsBreakLinesOnce) {
    TfmBigMessageBox box(nullptr, QStringLiteral("Первая\r\nВторая\rТретья\nЧетвертая"),
                         QStringLiteral("Заголовок"), mbOK);
    EXPECT_EQ(box.TextArea()->toPlainText(), QStringLiteral("Первая\nВторая\nТретья\nЧетвертая"));
    EXPECT_TRUE(box.TextArea()->isReadOnly());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Заголовок"));
}

} // namespace
