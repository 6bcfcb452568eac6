// The help library's wrapper and the help handler: what a help request shows when the library is
// missing, broken or present, and which topic each window's "Помощь" button asks for.
#include "confirms.h"
#include "confirmsdialog.h"
#include "dialogbuttons.h"
#include "helpsystem.h"
#include "helptopics.h"
#include "htmlhelpobj.h"
#include "lockbydatedialog.h"
#include "pagesetup.h"
#include "pagesetupdialog.h"
#include "scriptedmessagebox.h"
#include "themedialog.h"
#include "uitesting.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The expected texts take the form the scripted box's Take() returns: caption, text and icon code
// joined by "|".
const QString kNotLoaded =
    QStringLiteral("Помощь|Библиотека для работы с документацией/помощью (libvirelo.so)\r\nне загружена!|%1")
        .arg(miError);
const QString kInitError = QStringLiteral("Помощь|Ошибка инициализации подсистемы помощи!|%1").arg(miError);

struct TRequest {
    const char* Name;
    std::function<void(const THtmlHelpObj&)> Call;
};

// Each library test runs all three requests, so every entry point must report a failure in the
// same way.
const TRequest kRequests[] = {
    {"topic", [](const THtmlHelpObj& help) { help.ShowHelpTopic(htSchedulePage); }},
    {"contents", [](const THtmlHelpObj& help) { help.HelpContents(); }},
    {"main contents", [](const THtmlHelpObj& help) { help.HelpMainContents(); }},
};

class HelpObjTest : public ::testing::Test {
protected:
    TScriptedMessageBox fBoxes;
    TMessageBoxHostScope fScope{fBoxes};
};

TEST_F(HelpObjTest, MissingLibraryIsReportedByEveryRequest) {
    QTemporaryDir dir;
    // The path lies inside a new empty temporary folder, so no library can be found there.
    const THtmlHelpObj help(dir.filePath(QStringLiteral("libvirelo.so")), QStringLiteral("zentrop.crf"));
    EXPECT_FALSE(help.LibraryLoaded());
    EXPECT_TRUE(help.LoadError());
    for (const TRequest& request : kRequests) {
        request.Call(help);
        EXPECT_EQ(fBoxes.Take(), kNotLoaded) << request.Name;
    }
}

TEST_F(HelpObjTest, ProgramLooksInItsFoldersBeforeTheSystemSearch) {
    // The program folders come first as absolute paths. The bare name comes last and is left to
    // the system's own library search.
    const QStringList candidates = THtmlHelpObj::LibraryCandidates();
    ASSERT_GE(candidates.size(), 2);
    EXPECT_TRUE(candidates.first().endsWith(QStringLiteral("/libvirelo.so")))
        << candidates.first().toStdString();
    EXPECT_EQ(candidates.last(), QStringLiteral("libvirelo.so"));
}

TEST_F(HelpObjTest, LibraryWithoutExportTableStaysLoadedAndReportsAFailedStart) {
    // HELP_NOEXPORT_LIBRARY comes from the build. That library loads but gives none of the
    // expected entry points, so requests report a failed start rather than a missing library.
    const THtmlHelpObj help(QStringLiteral(HELP_NOEXPORT_LIBRARY), QStringLiteral("zentrop.crf"));
    EXPECT_TRUE(help.LibraryLoaded());
    EXPECT_TRUE(help.LoadError());
    for (const TRequest& request : kRequests) {
        request.Call(help);
        EXPECT_EQ(fBoxes.Take(), kInitError) << request.Name;
    }
}

TEST_F(HelpObjTest, NoHelpObjectReportsAFailedStart) {
    // With no help object, both the handler request and ShowContents report the start error.
    THelpSystem system(nullptr);
    RequestHelp(nullptr, htMainTrees);
    EXPECT_EQ(fBoxes.Take(), kInitError);
    system.ShowContents();
    EXPECT_EQ(fBoxes.Take(), kInitError);
}

TEST_F(HelpObjTest, HelpSystemOwnsTheHandlerWhileItLives) {
    EXPECT_FALSE(HelpAvailable());
    {
        // While the system lives it acts as the handler, so its missing library is reported
        // through RequestHelp.
        THelpSystem system(std::make_unique<THtmlHelpObj>(QStringLiteral("/nonexistent/libvirelo.so"),
                                                          QStringLiteral("zentrop.crf")));
        EXPECT_TRUE(HelpAvailable());
        RequestHelp(nullptr, htPeoplePage);
        EXPECT_EQ(fBoxes.Take(), kNotLoaded);
    }
    // Destroying the system removes the handler again.
    EXPECT_FALSE(HelpAvailable());
    RequestHelp(nullptr, htPeoplePage); // nobody to ask: nothing happens
    EXPECT_EQ(fBoxes.Take(), QStringLiteral("<none>"));
}

#ifdef VIRELO_LIBRARY
// The real library with a documentation folder of one page and a browser that writes down what it
// was asked to open.
TEST_F(HelpObjTest, TopicReachesTheBrowserThroughTheLibrary) {
    // Builds a self-contained setup: a doc folder with two pages, a cross-reference file, a
    // virelo.ini that points at the doc folder, and a fake browser.
    QTemporaryDir host;
    ASSERT_TRUE(host.isValid());
    const QString doc = host.filePath(QStringLiteral("doc"));
    ASSERT_TRUE(QDir().mkpath(doc));
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text);
    };
    write(doc + QStringLiteral("/schedule.html"), "<html><body>schedule</body></html>");
    write(doc + QStringLiteral("/index.html"), "<html><body>index</body></html>");
    // The topic entry carries an anchor, and the expected browser argument keeps it.
    write(host.filePath(QStringLiteral("zentrop.crf")),
          "[MAIN]\nMainCrossRef=index.html\n[CRF]\nCrossRef=index.html\n[TOPICS]\nTOPIC152=schedule.html#"
          "create\n");
    write(host.filePath(QStringLiteral("virelo.ini")), "[HELP]\nDoc=" + doc.toUtf8() + "\n");
    const QString log = host.filePath(QStringLiteral("browser.log"));
    // The script appends its arguments to the log. The owner read and execute rights below let the
    // shell run it.
    write(host.filePath(QStringLiteral("browser.sh")),
          "#!/bin/sh\necho \"$@\" >> \"" + log.toUtf8() + "\"\n");
    QFile::setPermissions(host.filePath(QStringLiteral("browser.sh")), QFile::ReadOwner | QFile::ExeOwner);
    // Both variables are set before the library object is created, and removed afterwards so later
    // tests see neither.
    qputenv("VIRELO_TEST_HOST_DIR", host.path().toUtf8());
    qputenv("BROWSER", host.filePath(QStringLiteral("browser.sh")).toUtf8());

    {
        const THtmlHelpObj help(QStringLiteral(VIRELO_LIBRARY), QStringLiteral("zentrop.crf"));
        EXPECT_TRUE(help.LibraryLoaded());
        EXPECT_FALSE(help.LoadError());
        help.ShowHelpTopic(htSchedulePage);
        // The log may appear only after the call returns, so it is polled for up to 5000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log); }, 5000));
    }
    qunsetenv("VIRELO_TEST_HOST_DIR");
    qunsetenv("BROWSER");
    EXPECT_EQ(fBoxes.Take(), QStringLiteral("<none>"));
    QFile opened(log);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()).trimmed(),
              QStringLiteral("file://") + doc + QStringLiteral("/schedule.html#create"));
}
#endif

// Every "Помощь" of a table of windows asks the handler for its window's topic, on behalf of the
// window; without a handler the buttons are disabled.
class HelpButtonsTest : public ::testing::Test {
protected:
    // Records the window and topic each request carries; the test checks both.
    void SetUp() override {
        SetHelpHandler([this](QWidget* window, int topic) {
            fWindow = window;
            fTopics << topic;
        });
    }
    // Removing the handler keeps it from outliving this fixture's captured this.
    void TearDown() override { SetHelpHandler({}); }

    QWidget* fWindow = nullptr;
    QList<int> fTopics;
};

TEST_F(HelpButtonsTest, EveryHelpButtonAsksForItsWindowsTopic) {
    TConfirms confirms;
    const TPageSetupData pageSetup;
    struct TCase {
        const char* Window;
        std::function<std::unique_ptr<QWidget>()> Create;
        int Topic;
    };
    const TCase cases[] = {
        {"confirmations", [&] { return std::make_unique<TfmConfirms>(confirms); }, htConfirmations},
        {"themes",
         [] { return std::make_unique<TfmSelectTheme>(QStringList{QStringLiteral("Fusion")}, QString()); },
         htThemeChoice},
        {"page setup", [&] { return std::make_unique<TfmPageSetup>(pageSetup); }, htTablePrintSettings},
        {"lock by date", [] { return std::make_unique<TfmLockByDate>(QDate(2026, 3, 2)); }, htLockByDate},
    };
    for (const TCase& c : cases) {
        fTopics.clear();
        const std::unique_ptr<QWidget> window = c.Create();
        // Some dialogs name their button "HelpButton". The shared button row does not, so the
        // button is found by its caption instead.
        auto* help = window->findChild<QPushButton*>(QStringLiteral("HelpButton"));
        if (!help) // the shared button row leaves the name to its dialog
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Помощь"))
                    help = button;
        ASSERT_NE(help, nullptr) << c.Window;
        EXPECT_TRUE(help->isEnabled()) << c.Window;
        help->click();
        EXPECT_EQ(fTopics, QList<int>{c.Topic}) << c.Window;
        // The handler receives the button's window, not the button itself.
        EXPECT_EQ(fWindow, window.get()) << c.Window;
        // The button carries no topic of its own; HelpTopicOf finds the window's topic through its
        // ancestors.
        EXPECT_EQ(HelpTopicOf(help), c.Topic) << c.Window;
    }
}

TEST_F(HelpButtonsTest, WithoutAHandlerTheButtonsAreDisabled) {
    // SetUp installed a handler, so it is removed before the dialog is built.
    SetHelpHandler({});
    TfmLockByDate dialog(QDate(2026, 3, 2));
    auto* help = FindNamed<QPushButton>(dialog, QStringLiteral("HelpButton"));
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isEnabled());
}

TEST(HelpTopicOf, NearestAncestorWithATopicWins) {
    QWidget window;
    auto* page = new QWidget(&window);
    auto* control = new QWidget(page);
    // -1 means no widget in the chain has a topic.
    EXPECT_EQ(HelpTopicOf(control), -1);
    SetHelpTopic(&window, htMainTrees);
    EXPECT_EQ(HelpTopicOf(control), htMainTrees);
    SetHelpTopic(page, htHolidayPage);
    EXPECT_EQ(HelpTopicOf(control), htHolidayPage);
    SetHelpTopic(control, 0); // topic 0 is a topic too: the contents' question
    EXPECT_EQ(HelpTopicOf(control), 0);
    // A null widget also gives -1.
    EXPECT_EQ(HelpTopicOf(nullptr), -1);
}

} // namespace
