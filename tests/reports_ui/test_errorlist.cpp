// The error list: its lines shown read-only and saved to a .log file on "Сохранить и закрыть".
#include "errorlist.h"

#include "filedialogs.h"
#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "uitesting.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// The caption is passed in, and the window must show it unchanged as its title.
const QString kCaption = QStringLiteral("Список произошедших ошибок");
// The suggested name is handed to the list, which must pass it unchanged to the save question as
// FileName.
const QString kSuggested = QStringLiteral("Ошибки создания отчета");

// The fixture swaps in its own save-file answerer for its lifetime, so no real file dialog opens.
// It records the question asked and routes message boxes into a scripted box.
class ErrorListTest : public testing::Test {
protected:
    // fBox is declared before fHostScope, so the box is already built when the scope takes it.
    ErrorListTest() : fHostScope(fBox) {
        // The answerer reads fAnswer only when it is asked, so each test sets fAnswer before
        // clicking; an empty fAnswer acts as a cancelled dialog.
        fPrevious = SetSaveFileAnswerer([this](QFileDialog&, const TSaveFileQuestion& question) {
            fAsked = question;
            return TSaveFileAnswer{fAnswer, 0};
        });
    }
    // Puts back the answerer saved in the constructor, so later tests do not see this fixture's
    // lambda.
    ~ErrorListTest() override { SetSaveFileAnswerer(fPrevious); }

    // A file that cannot be opened gives an empty array, so a missing file fails the comparison
    // instead of throwing.
    static QByteArray Bytes(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Two lines, so the joined text has exactly one separating newline to check.
    const QStringList fLines{QStringLiteral("Иванов Иван Иванович: нет расписания, ID=12"),
                             QStringLiteral("Петров П.П.: ошибка чтения проходов, ID=40")};
    TScriptedMessageBox fBox;
    TMessageBoxHostScope fHostScope;
    TSaveFileAnswerer fPrevious;
    // Stays empty until the list asks a save question; has_value tells whether the dialog was
    // reached at all.
    std::optional<TSaveFileQuestion> fAsked;
    QString fAnswer;
    // The saved files land here and are removed with the fixture.
    QTemporaryDir fDir;
};

TEST_F(ErrorListTest, SaveAndCloseWritesTheLinesToTheChosenLogFile) {
    TfmErrorList list(kCaption, fLines, kSuggested);
    list.show();
    EXPECT_EQ(list.windowTitle(), kCaption);
    auto* text = FindNamed<QPlainTextEdit>(list, QStringLiteral("ErrorLines"));
    EXPECT_TRUE(text->isReadOnly());
    // The shown text is the lines joined by single newlines, with no newline after the last one.
    EXPECT_EQ(text->toPlainText(), fLines.join(u'\n'));
    auto* save = FindNamed<QPushButton>(list, QStringLiteral("SaveAndCloseButton"));
    EXPECT_EQ(save->text(), QStringLiteral("Сохранить и закрыть"));
    EXPECT_TRUE(save->isDefault());

    // Set before the click, because the answerer returns it only at the moment it is asked.
    fAnswer = fDir.filePath(QStringLiteral("Ошибки создания отчета.log"));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(fAsked.has_value());
    EXPECT_EQ(fAsked->Filters,
              (QStringList{QStringLiteral("Log файлы (*.log)"), QStringLiteral("Все файлы (*)")}));
    EXPECT_EQ(fAsked->DefaultSuffix, QStringLiteral("log"));
    EXPECT_EQ(fAsked->FileName, kSuggested);
    // The file holds each line followed by a newline, so it is the shown text plus one trailing
    // newline, read as UTF-8.
    EXPECT_EQ(QString::fromUtf8(Bytes(fAnswer)), fLines.join(u'\n') + u'\n');
    EXPECT_FALSE(list.isVisible());
    // Closing after a save goes through accept, so the result is Accepted rather than merely
    // hidden.
    EXPECT_EQ(list.result(), QDialog::Accepted);
    // A save that works shows no message box at all.
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(ErrorListTest, ACancelledOrFailedSaveKeepsTheWindowOpen) {
    TfmErrorList list(kCaption, fLines, kSuggested);
    list.show();
    auto* save = FindNamed<QPushButton>(list, QStringLiteral("SaveAndCloseButton"));

    // An empty answer is a cancel: the window stays open and nothing is reported.
    fAnswer.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(fBox.Shown.empty());

    // This folder does not exist inside the temporary directory, so opening the file for writing
    // fails.
    fAnswer = fDir.filePath(QStringLiteral("нет такой папки/errors.log"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(list.isVisible());
    ASSERT_EQ(fBox.Shown.size(), 1u);
    // Only the start of the error is checked: the message and then the quoted path.
    EXPECT_TRUE(fBox.Shown[0].Text.startsWith(QStringLiteral("Не удалось сохранить файл \"") + fAnswer));
    EXPECT_EQ(fBox.Shown.back().Flags, mbIconError | mbOK);

    // After the failures, Close still ends the dialog, and as a rejection.
    QTest::mouseClick(FindNamed<QPushButton>(list, QStringLiteral("CloseButton")), Qt::LeftButton);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.result(), QDialog::Rejected);
}

TEST_F(ErrorListTest, WithoutLinesThereIsNothingToSave) {
    // With no lines there is nothing to write.
    TfmErrorList list(kCaption, {}, kSuggested);
    list.show();
    EXPECT_FALSE(FindNamed<QPushButton>(list, QStringLiteral("SaveAndCloseButton"))->isEnabled());
    // With saving disabled, Close becomes the default button, so Return triggers it and no save
    // question is asked.
    EXPECT_TRUE(FindNamed<QPushButton>(list, QStringLiteral("CloseButton"))->isDefault());
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_FALSE(fAsked.has_value());
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.result(), QDialog::Rejected);
}

} // namespace
