// The about window's library: the messages when it is missing or lacks a function, the comment it
// receives and the window it shows.
#include "aboutlibrary.h"
#include "scriptedmessagebox.h"
#include "uitesting.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Fixture that sends the fake about library's call log to a fresh temporary directory and routes
// message boxes to a scripted host, so each test can read both the calls made into the library and
// the message shown.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fDir.isValid());
        // Set before any ShowAboutBox call, because the fake library reads this variable on every
        // call to find the file it appends to.
        qputenv("ZENTROP_TEST_ABOUT_LOG", fLog.toUtf8());
    }
    // Unset so the variable does not outlive the temporary directory that fDir removes.
    void TearDown() override { qunsetenv("ZENTROP_TEST_ABOUT_LOG"); }

    // A missing log means nothing was called and gives an empty list, not a failure;
    // SkipEmptyParts drops the empty entry after the trailing newline.
    QStringList Calls() const {
        QFile log(fLog);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir fDir;
    // Members are initialised in declaration order, so fDir already exists when its path is taken
    // here.
    QString fLog = fDir.filePath(QStringLiteral("about.log"));
    TScriptedMessageBox fBoxes;
    // fScope is built from fBoxes, so it must be declared after it.
    TMessageBoxHostScope fScope{fBoxes};
};

TEST_F(AboutBoxTest, MessagesNameTheLibraryAndTheMissingFunction) {
    const QString error = QString::number(miError);
    struct TCase {
        QString Library;
        QString Message;
        QStringList Calls;
    };
    // The first case names a file that does not exist in the fresh directory, so loading fails; in
    // the second, set_comment is already logged before show_about is found missing.
    const TCase cases[] = {
        {fDir.filePath(QStringLiteral("lib_About.so")),
         QStringLiteral("Ошибка|Не удалось загрузить библиотеку lib_About.so|") + error,
         {}},
        {QStringLiteral(ABOUT_NOSHOW_LIBRARY),
         QStringLiteral("Ошибка|Функция show_about в библиотеке lib_About.so не найдена|") + error,
         {QStringLiteral("set_comment Рабочее время")}},
        // Without set_comment the window is not shown at all.
        {QStringLiteral(ABOUT_NOCOMMENT_LIBRARY),
         QStringLiteral("Ошибка|Функция set_comment в библиотеке lib_About.so не найдена|") + error,
         {}},
        {QStringLiteral(ABOUT_FULL_LIBRARY),
         QStringLiteral("<none>"),
         {QStringLiteral("set_comment Рабочее время"), QStringLiteral("show_about")}},
    };
    for (const TCase& c : cases) {
        // Removed before each case so Calls() sees only this case's lines; removing a missing file
        // only returns false.
        QFile::remove(fLog);
        ShowAboutBox(QStringLiteral("Рабочее время"), {c.Library});
        EXPECT_EQ(fBoxes.Take(), c.Message) << c.Library.toStdString();
        EXPECT_EQ(Calls(), c.Calls) << c.Library.toStdString();
    }
}

TEST_F(AboutBoxTest, CommentIsCutToTheBufferAndNeverEmpty) {
    struct TCase {
        QString Comment;
        QString Received;
    };
    const QString pair = QString::fromUtf16(u"\U0001F600"); // one character, two UTF-16 units
    // Traced: an empty comment is sent as "!", and 300 characters are cut to 255. With 254 letters
    // plus a pair (256 units), the pair would straddle unit 255 and is dropped whole; with 253
    // letters plus a pair (255 units), everything fits and is kept.
    const TCase cases[] = {
        {QString(), QStringLiteral("!")},
        {QString(300, u'ж'), QString(255, u'ж')},
        // The cut never leaves half a character.
        {QString(254, u'a') + pair, QString(254, u'a')},
        {QString(253, u'a') + pair, QString(253, u'a') + pair},
    };
    for (const TCase& c : cases) {
        QFile::remove(fLog);
        ShowAboutBox(c.Comment, {QStringLiteral(ABOUT_FULL_LIBRARY)});
        // value(0) gives an empty string when nothing was logged, so a missing set_comment call
        // fails the comparison instead of indexing out of range; the comment's size names the
        // case.
        EXPECT_EQ(Calls().value(0), QStringLiteral("set_comment ") + c.Received) << c.Comment.size();
    }
}

#ifdef ABOUT_LIBRARY
// Built only when the program's own about library is available; the answer collects every label's
// text and closes the window through OkButton.
TEST_F(AboutBoxTest, TheProgramsLibraryShowsItsWindowWithTheComment) {
    QStringList texts;
    TModalAnswer answer([&](QDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << QString(label->text().constData(),
                             label->text().size()); // a copy that outlives the library
        EXPECT_EQ(UnnamedControls(dialog), QStringList());
        if (auto* ok = FindNamed<QPushButton>(dialog, QStringLiteral("OkButton")))
            ok->click();
    });
    ShowAboutBox(QStringLiteral("Рабочее время"), {QStringLiteral(ABOUT_LIBRARY)});
    // Answered() proves a modal window did open.
    EXPECT_TRUE(answer.Answered());
    // The window opened without any message box, so loading and both functions succeeded.
    EXPECT_EQ(fBoxes.Take(), QStringLiteral("<none>"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Zentrop"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Рабочее время"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("© 2026 Zentrop")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
}
#endif

} // namespace
