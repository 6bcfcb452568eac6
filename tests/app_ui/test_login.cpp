// The start-up routine against a real demo database, driven offscreen as an operator would.
#include "demodata.h"
#include "dmmaster.h"
#include "loginandconnect.h"
#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "startupwindow.h"
#include "tempdatabase.h"
#include "uitesting.h"
#include "zazscramble.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class LoginTest : public ::testing::Test {
protected:
    // A connection file naming the database (or a missing one).
    void WriteZazIni(const QString& path) {
        // The ini file lives in the fixture's temporary folder, and ZAZ_INI points the program at
        // it.
        const QString ini = fDir.filePath("ZAZ.ini");
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The user name and password are stored in their ZazScramble form, the form the program
        // reads back.
        file.write(QStringLiteral("[ZAZ]\nPath=%1\nLocation=LOCAL\n[LN]\nL=%2\nP=%3\n")
                       .arg(path, ZazScramble::Scramble(TTempDatabase::kUser),
                            ZazScramble::Scramble(TTempDatabase::kPassword))
                       .toUtf8());
        qputenv("ZAZ_INI", ini.toUtf8());
    }
    // By default every test connects to the shared demo database; a test can call WriteZazIni
    // again to point elsewhere.
    void SetUp() override { WriteZazIni(SharedDemoDatabase().Path()); }

    // Types a login and password into the start-up window and presses Enter, once it is up.
    void TypeLater(TLoginAndConnect& login, const QString& name, const QString& password,
                   std::function<void()> then = {}) {
        // singleShot(0) fires once Run starts its event loop, so the start-up window already
        // exists. The callback keeps login by reference, so login must outlive the loop.
        QTimer::singleShot(0, [&login, name, password, then] {
            TfmStartup* window = login.Window();
            window->LoginEdit()->setText(name);
            window->PasswordEdit()->setText(password);
            QTest::keyClick(window, Qt::Key_Return);
            // Runs after the Return press, which lets a nested TypeLater queue the next attempt.
            if (then)
                then();
        });
    }

    struct TShown {
        QString Text, Caption;
    };
    // Records what the login routine shows through its own message callback and always answers
    // mrOK. Server refusals go to fBox instead.
    TLoginAndConnect::TShowMessage Recorder() {
        return [this](QWidget*, const QString& text, const QString& caption, TMsgBoxFlags) {
            fShown.push_back({text, caption});
            return int(mrOK);
        };
    }

    QTemporaryDir fDir;
    TScriptedMessageBox fBox; // the plain messages: the server's refusal
    TMessageBoxHostScope fScope{fBox};
    std::vector<TShown> fShown;
};

} // namespace

TEST_F(LoginTest, CorrectLoginRegistersTheOperator) {
    TdmMaster session;
    TLoginAndConnect login(session, Recorder());
    TypeLater(login, "admin", "ADMIN"); // login upper-cased, password lower-cased on the way
    ASSERT_TRUE(login.Run({}));
    EXPECT_EQ(session.Operator().Lgn, "ADMIN");
    EXPECT_EQ(session.Operator().Nickname, QStringLiteral("Администратор"));
    EXPECT_TRUE(fBox.Texts().isEmpty());
    EXPECT_TRUE(fShown.empty());
}

TEST_F(LoginTest, CommandLineParametersLogInWithoutTheFields) {
    TdmMaster session;
    TLoginAndConnect login(session, Recorder());
    // Two parameters, a login and a password, log in without the fields; no attempt is counted.
    ASSERT_TRUE(login.Run({"viewer", "viewer"}));
    EXPECT_EQ(session.Operator().Lgn, "VIEWER");
    EXPECT_EQ(login.Attempts(), 0);
}

TEST_F(LoginTest, WrongPasswordShowsTheServerTextAndEscapeEndsSilently) {
    TdmMaster session;
    TLoginAndConnect login(session, Recorder());
    TypeLater(login, "ADMIN", "wrong", [&login] {
        // After one failed attempt the label shows 2 attempts left.
        EXPECT_EQ(login.Window()->AttemptsLabel()->text(), "2");
        QTest::keyClick(login.Window(), Qt::Key_Escape);
    });
    EXPECT_FALSE(login.Run({}));
    EXPECT_TRUE(login.Cancelled());
    ASSERT_EQ(fBox.Texts().size(), 1);
    // The server's refusal text arrives through the plain message box, prefixed with "Ошибка".
    EXPECT_TRUE(fBox.Shown[0].Text.startsWith(QStringLiteral("Ошибка"))) << fBox.Shown[0].Text.toStdString();
    EXPECT_TRUE(fBox.Shown[0].Text.contains(QStringLiteral("Неверное имя пользователя или пароль")));
    EXPECT_TRUE(fShown.empty()); // Escape says nothing
}

TEST_F(LoginTest, ThreeFailuresEndTheProgram) {
    TdmMaster session;
    TLoginAndConnect login(session, Recorder());
    // Three failed attempts are queued one inside another. After the second failure the label
    // shows 1, and the third failure ends the routine.
    TypeLater(login, "ADMIN", "one", [this, &login] {
        TypeLater(login, "ADMIN", "two", [this, &login] {
            EXPECT_EQ(login.Window()->AttemptsLabel()->text(), "1");
            TypeLater(login, "ADMIN", "three");
        });
    });
    EXPECT_FALSE(login.Run({}));
    EXPECT_FALSE(login.Cancelled());
    // Each failure shows one server refusal, 3 in all, and the final shutdown notice goes through
    // the callback once.
    EXPECT_EQ(fBox.Texts().size(), 3);
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_TRUE(fShown[0].Text.startsWith(QStringLiteral("Неудалось определить пользователя.")));
    EXPECT_EQ(fShown[0].Caption, QStringLiteral("Завершение работы программы"));
}

TEST_F(LoginTest, UnreachableDatabaseEndsWithTheConnectionError) {
    // The path is inside the temporary folder but does not exist, so the connection fails before
    // any login check.
    WriteZazIni(fDir.filePath("missing/nothing.fdb"));
    TdmMaster session;
    TLoginAndConnect login(session, Recorder());
    TypeLater(login, "ADMIN", "admin");
    EXPECT_FALSE(login.Run({}));
    EXPECT_FALSE(login.Cancelled());
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].Text, QStringLiteral("Ошибка соединения с базой данных."));
    // No server refusal is shown, because the failure happens at connection time.
    EXPECT_TRUE(fBox.Texts().isEmpty());
}
