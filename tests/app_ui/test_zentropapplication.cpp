// The application error handler's message: the error's text with a full stop, error icon, OK.
#include "bigmessagebox.h"
#include "uitesting.h"
#include "zentropapplication.h"

#include <QPlainTextEdit>
#include <QPushButton>

TEST(ApplicationErrorHandler, ShowsTheTextEndingWithAFullStop) {
    const struct {
        QString message, shown;
    } cases[] = {
        {QStringLiteral("Недопустимый индекс массива"), QStringLiteral("Недопустимый индекс массива.")},
        {QStringLiteral("Уже с точкой."), QStringLiteral("Уже с точкой.")},
    };
    for (const auto& c : cases) {
        QString shown;
        bool onlyOk = false;
        TModalAnswer answer([&](QDialog& dialog) {
            auto* box = DialogAs<TfmBigMessageBox>(dialog);
            if (!box)
                return;
            shown = box->TextArea()->toPlainText();
            onlyOk = box->Button(mrOK) && !box->Button(mrCancel);
            box->Button(mrOK)->click();
        });
        TZentropApplication::ShowError(c.message);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(onlyOk);
    }
}
