// The help library loaded the way the program loads it, in a host without a QApplication: messages
// go to the test hook's record (or, without it, to stderr), pages to a fake browser.

#include "helpmessages.h"
#include "virelofixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>

#include <dlfcn.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Tests the help library through its exported function table, loaded with dlopen as the program
// loads it, in a host without a QApplication. Each test starts from the fixture's fresh load. It
// writes a cross-reference file into the host directory and initialises from the documentation
// directory, then calls the display functions and checks three things: the returned code, the
// message record and the fake browser's log. kCrf is the usual cross-reference file: CRLF lines,
// backslash paths, and a topic whose page is never written.
const QByteArray kCrf = "[MAIN]\r\nMainCrossRef=index.htm\r\n"
                        "[CRF]\r\nCrossRef=toc\\contents.htm\r\n"
                        "[TOPICS]\r\nTOPIC152=ch3\\sched.htm#create\r\nTOPIC30=main.htm\r\n"
                        "TOPIC40=gone.htm\r\n";

class TVireloTest : public TVireloFixture {
protected:
    void SetUp() override {
        TVireloFixture::SetUp();
        for (const char* page : {"index.htm", "toc/contents.htm", "ch3/sched.htm", "main.htm"})
            Write(QStringLiteral("Мои документы/") + QString::fromUtf8(page), "<html></html>");
    }

    // helpGetErrorDesc hands back Windows-1251 bytes that the caller must release with std::free;
    // decoding them here lets the cases compare against plain Unicode literals.
    QString ErrorDesc(int32_t code) const {
        char* text = fHelp.helpGetErrorDesc(code);
        EXPECT_NE(text, nullptr);
        QStringDecoder decoder("windows-1251");
        const QString decoded = decoder.decode(QByteArrayView(text));
        std::free(text);
        return decoded;
    }
};

// SetUp already filled fHelp through the export-list function, so each of the six entries must be
// set; calling that function again with a null table must simply return.
TEST_F(TVireloTest, ExportTableIsFilledAndToleratesNull) {
    for (auto function :
         {reinterpret_cast<void*>(fHelp.helpInit), reinterpret_cast<void*>(fHelp.helpDirInit),
          reinterpret_cast<void*>(fHelp.helpTopic), reinterpret_cast<void*>(fHelp.helpContents),
          reinterpret_cast<void*>(fHelp.helpMainContents), reinterpret_cast<void*>(fHelp.helpGetErrorDesc)})
        EXPECT_NE(function, nullptr);
    reinterpret_cast<THelpGetExportList>(dlsym(fLibrary, VIRELO_EXPORT_LIST_NAME))(nullptr);
}

// nm -D --defined-only lists the dynamic symbols the library defines, one per line; the last
// blank-separated field is the name, and exactly one name may remain.
TEST_F(TVireloTest, OnlyTheExportListIsExported) {
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(VIRELO_LIBRARY_PATH)});
    ASSERT_TRUE(nm.waitForFinished()) << "nm could not run";
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QStringList symbols;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        symbols.append(line.section(u' ', -1));
    EXPECT_EQ(symbols, QStringList{QStringLiteral(VIRELO_EXPORT_LIST_NAME)});
}

// A fresh load has no documentation until an initialisation ran; unloading forgets it again.
TEST_F(TVireloTest, FreshLoadIsNotInitialised) {
    ASSERT_EQ(DirInit(kCrf), 0);
    // dlclose must really unload the library, which RTLD_NOLOAD checks by finding nothing loaded;
    // only then does the reload start from fresh state.
    dlclose(fLibrary);
    ASSERT_EQ(dlopen(VIRELO_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
    fLibrary = dlopen(VIRELO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(fLibrary, nullptr);
    // The old table points into the unloaded copy, so it is filled again from the new load before
    // any call.
    reinterpret_cast<THelpGetExportList>(dlsym(fLibrary, VIRELO_EXPORT_LIST_NAME))(&fHelp);

    // Each of the three displays fails with 100 and adds its own record line, giving three
    // identical messages.
    EXPECT_EQ(fHelp.helpTopic(152), 100);
    EXPECT_EQ(fHelp.helpContents(), 100);
    EXPECT_EQ(fHelp.helpMainContents(), 100);
    EXPECT_EQ(Messages(), QStringList(3, QStringLiteral("error\tПодсистема помощи не инициализирована.")));
}

// Several codes share a text: 27 and 31 give the browser text, and 28, 29, 30 and 32 give the
// file-access text; gaps such as 1 and 4, codes beyond 107 and negative values fall back to the
// unknown-error text.
TEST_F(TVireloTest, ErrorTexts) {
    const QString noBrowser = QStringLiteral("В операционной системе не назначен HTML-браузер.\n"
                                             "Установите(переустановите) HTML-браузер, например, Firefox!");
    const QString fileAccess = QStringLiteral("Ошибка доступа к файлу.");
    const QString unknown = QStringLiteral("Неизвестная ошибка.");
    const std::vector<std::pair<int32_t, QString>> cases = {
        {0, QStringLiteral("Успешная операция.")},
        {2, QStringLiteral("Файл не найден.")},
        {3, QStringLiteral("Каталог не найден.")},
        {5, QStringLiteral("Доступ к файлу запрещен.")},
        {8, QStringLiteral("Недостаточно памяти для выполнения операции.")},
        {11, QStringLiteral("Неверный формат файла.")},
        {26, QStringLiteral("Файл занят другим приложением.")},
        {27, noBrowser},
        {31, noBrowser},
        {28, fileAccess},
        {29, fileAccess},
        {30, fileAccess},
        {32, fileAccess},
        {1, unknown},
        {4, unknown},
        {33, unknown},
        {99, unknown},
        {100, QStringLiteral("Подсистема помощи не инициализирована.")},
        {101, QStringLiteral("Ошибка инициализации подсистемы помощи.")},
        {102, QStringLiteral("Документация/помощь не установлена на Вашем компьютере.")},
        {103, QStringLiteral("Не найден файл описания помощи")},
        {104, QStringLiteral("Ошибка работы с файлом описания помощи")},
        {105, QStringLiteral("Не найдена помощь к данному разделу.")},
        {106, QStringLiteral("Отстутствует помощь к данному подразделу.")},
        {107, QStringLiteral("Ошибка вызова помощи.")},
        {108, unknown},
        {-1, unknown},
        {INT32_MIN, unknown},
        {INT32_MAX, unknown},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(ErrorDesc(code), text) << "code " << code;
}

// The bytes themselves, independent of any codec: "Не найден" in Windows-1251.
TEST_F(TVireloTest, ErrorTextIsWindows1251) {
    // The text of code 103 has 30 letters and must be 30 bytes long, since Windows-1251 spends one
    // byte per letter where UTF-8 would spend two on each Cyrillic one.
    char* text = fHelp.helpGetErrorDesc(103);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QByteArray(text).first(9).toHex(' '), QByteArray("cd e5 20 ed e0 e9 e4 e5 ed"));
    EXPECT_EQ(QByteArray(text).size(), 30);
    std::free(text);
}

// The page reaches the browser as one argument, a file: URL: blanks need no quotes when no shell is
// involved, and a URL keeps the anchor, which a plain path would turn into part of the file name.
TEST_F(TVireloTest, TopicOpensItsPageWithTheAnchor) {
    // kCrf maps topic 152 to ch3\sched.htm#create; the backslash must come out as a slash under
    // fDocDir, and the anchor must survive as the URL fragment.
    ASSERT_EQ(DirInit(kCrf), 0);
    EXPECT_EQ(fHelp.helpTopic(152), 0);
    const QList<QStringList> calls = BrowserCalls(1);
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].size(), 1) << calls[0].join(u'|').toStdString();
    EXPECT_TRUE(calls[0][0].startsWith(QStringLiteral("file:///")));
    EXPECT_FALSE(calls[0][0].contains(u'"'));
    EXPECT_EQ(PathAndAnchor(calls[0][0]),
              std::pair(fDocDir + QStringLiteral("ch3/sched.htm"), QStringLiteral("create")));
    // A successful display records no message at all.
    EXPECT_EQ(Messages(), QStringList());
}

TEST_F(TVireloTest, ContentsAndMainContentsOpenTheirPages) {
    // helpContents opens the [CRF] CrossRef page and helpMainContents opens the [MAIN]
    // MainCrossRef page; waiting for the first start before the second keeps the log in call
    // order.
    ASSERT_EQ(DirInit(kCrf), 0);
    EXPECT_EQ(fHelp.helpContents(), 0);
    ASSERT_EQ(BrowserCalls(1).size(), 1);
    EXPECT_EQ(fHelp.helpMainContents(), 0);
    const QList<QStringList> calls = BrowserCalls(2);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(PathAndAnchor(calls[0].value(0)).first, fDocDir + QStringLiteral("toc/contents.htm"));
    EXPECT_EQ(PathAndAnchor(calls[1].value(0)), std::pair(fDocDir + QStringLiteral("index.htm"), QString()));
}

// A documentation directory with quotes, blanks and shell syntax in its name is still one argument,
// unchanged: nothing is run through a shell.
TEST_F(TVireloTest, ShellSyntaxInPathsIsNotInterpreted) {
    // The name mixes quotes, blanks, an ampersand, command substitution, backticks and a hash, all
    // of which a shell would act on.
    const QString docDir = Temp(QStringLiteral("it's \"a b\" & $(touch pwned); `id` #1/"));
    // The crf is written by hand here, because DirInit would point the library at fDocDir rather
    // than this directory.
    Write(docDir.sliced(fTemp.path().size() + 1) + QStringLiteral("main.htm"), "<html></html>");
    Write(QStringLiteral("host/zentrop.crf"), kCrf);
    ASSERT_EQ(fHelp.helpDirInit(Cp1251(docDir).constData(), "zentrop", 0), 0);
    EXPECT_EQ(fHelp.helpTopic(30), 0);
    const QList<QStringList> calls = BrowserCalls(1);
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].size(), 1);
    EXPECT_EQ(PathAndAnchor(calls[0][0]), std::pair(docDir + QStringLiteral("main.htm"), QString()));
    // A shell run of the name would have created this file in the working directory.
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
}

TEST_F(TVireloTest, TopicsOfTheCrossRefFile) {
    Write(QStringLiteral("Мои документы/a.htm"), "");
    Write(QStringLiteral("Мои документы/B.htm"), "");
    // TOPIX7 is not a topic key, and TOPIC007 counts as topic 7. TOPIC8 and TOPIC08 both name
    // topic 8. 4294967305 is 2^32 + 9, so a wrapping parse would wrongly create topic 9.
    ASSERT_EQ(DirInit(kCrf + "TOPIX7=b.htm\r\n"
                             "TOPIC007=a.htm\r\n"
                             "TOPIC8=B.htm\r\n"
                             "TOPIC08=a.htm\r\n"
                             "TOPIC-5=a.htm\r\n"
                             "TOPIC4294967305=a.htm\r\n"),
              0);
    struct TCase {
        int32_t topic;
        int32_t result;
        QString page; // empty: no browser start
        QString message;
    };
    const std::vector<TCase> cases = {
        {152, 0, QStringLiteral("ch3/sched.htm"), {}},
        {40, 105, {}, kNoPage},
        // Topics sharing a number keep the page that sorts first, ignoring case.
        {7, 0, QStringLiteral("a.htm"), {}},
        {8, 0, QStringLiteral("a.htm"), {}},
        // Neither a negative number nor one beyond 32 bits becomes a topic; an overflow does not wrap.
        {-5, 0, {}, kNoTopic},
        {9, 0, {}, kNoTopic},
    };
    int starts = 0;
    for (const TCase& c : cases) {
        // Removing the record before each case makes Messages show only what this topic reported.
        QFile::remove(Temp(QStringLiteral("messages.txt")));
        EXPECT_EQ(fHelp.helpTopic(c.topic), c.result) << "topic " << c.topic;
        EXPECT_EQ(Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << "topic " << c.topic;
        if (c.page.isEmpty())
            continue;
        // The browser log keeps growing across cases, so the expected count is the running total
        // of starts so far.
        const QList<QStringList> calls = BrowserCalls(++starts);
        ASSERT_EQ(calls.size(), starts);
        EXPECT_EQ(PathAndAnchor(calls.back().value(0)).first, fDocDir + c.page) << "topic " << c.topic;
    }
}

TEST_F(TVireloTest, TopicWithoutPageOffersTheContents) {
    struct TCase {
        const char* answer;
        QByteArray crf;
        int32_t result;
        bool opensContents;
        QStringList messages;
    };
    // VIRELO_TEST_ANSWER answers the question about showing the contents. The last cross-reference
    // file has no [CRF] section, so a yes still leaves no contents page, and it adds the
    // missing-page message and 105.
    const std::vector<TCase> cases = {
        {"no", kCrf, 0, false, {kNoTopic}},
        {"yes", kCrf, 0, true, {kNoTopic}},
        {"yes", "[TOPICS]\nTOPIC1=main.htm\n", 105, false, {kNoTopic, kNoPage}},
    };
    for (const TCase& c : cases) {
        QFile::remove(Temp(QStringLiteral("messages.txt")));
        // Removing the log first lets its absence prove that no browser was started.
        QFile::remove(Temp(QStringLiteral("browser.log")));
        qputenv("VIRELO_TEST_ANSWER", c.answer);
        ASSERT_EQ(DirInit(c.crf), 0);
        EXPECT_EQ(fHelp.helpTopic(999), c.result) << c.answer;
        EXPECT_EQ(Messages(), c.messages) << c.answer;
        if (c.opensContents) {
            const QList<QStringList> calls = BrowserCalls(1);
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(PathAndAnchor(calls[0].value(0)).first, fDocDir + QStringLiteral("toc/contents.htm"));
        } else {
            EXPECT_FALSE(QFile::exists(Temp(QStringLiteral("browser.log"))));
        }
    }
}

TEST_F(TVireloTest, CrossRefFileIsFoundByName) {
    Write(QStringLiteral("host/zentrop.crf"), kCrf);
    Write(QStringLiteral("host/sub dir/other.crf"), kCrf);
    const QString elsewhere = Write(QStringLiteral("elsewhere/Справка.crf"), kCrf);
    const QByteArray docDir = Cp1251(fDocDir);
    // The name is looked up in the host directory, with or without .crf and with backslash or
    // slash separators, while an absolute path is taken as it stands. Case is significant, and an
    // empty name or a directory name gives 103.
    const std::vector<std::pair<QByteArray, int32_t>> cases = {
        {"zentrop", 0},
        {"zentrop.crf", 0},
        {"ZENTROP", 103},
        {"sub dir\\other", 0},
        {"sub dir/other.crf", 0},
        {Cp1251(elsewhere), 0},
        {Cp1251(elsewhere.chopped(4)), 0},
        {"missing", 103},
        {"", 103},
        {"sub dir", 103},
    };
    for (const auto& [name, result] : cases)
        EXPECT_EQ(fHelp.helpDirInit(docDir.constData(), name.constData(), 0), result) << name.toStdString();
    // A null name is treated like a missing file.
    EXPECT_EQ(fHelp.helpDirInit(docDir.constData(), nullptr, 0), 103);
}

TEST_F(TVireloTest, MissingCrossRefFileIsReportedByEveryDisplay) {
    // The failed initialisation's 103 sticks: each later display returns it and adds the same
    // message again.
    ASSERT_EQ(fHelp.helpDirInit(Cp1251(fDocDir).constData(), "zentrop", 0), 103);
    EXPECT_EQ(fHelp.helpTopic(152), 103);
    EXPECT_EQ(fHelp.helpContents(), 103);
    EXPECT_EQ(fHelp.helpMainContents(), 103);
    EXPECT_EQ(Messages(), QStringList(3, kCrfNotFound));
}

// An oversized file is refused rather than read into memory.
TEST_F(TVireloTest, OversizedCrossRefFileGives104) {
    // The valid content is padded with 3 MiB of comment characters, and that size alone is what
    // makes initialisation fail.
    Write(QStringLiteral("host/zentrop.crf"), kCrf + QByteArray(3 * 1024 * 1024, ';'));
    EXPECT_EQ(fHelp.helpDirInit(Cp1251(fDocDir).constData(), "zentrop", 0), 104);
    EXPECT_EQ(fHelp.helpContents(), 104);
    EXPECT_EQ(Messages(), QStringList{kCrfError});
}

TEST_F(TVireloTest, UnreadableCrossRefFileGives104) {
    Write(QStringLiteral("host/zentrop.crf"), kCrf);
    // Leaving only the write permission makes the file unreadable to its owner; a process that can
    // still open it cannot test this, so the test is skipped.
    QFile::setPermissions(Temp(QStringLiteral("host/zentrop.crf")), QFile::WriteOwner);
    if (QFile(Temp(QStringLiteral("host/zentrop.crf"))).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(fHelp.helpDirInit(Cp1251(fDocDir).constData(), "zentrop", 0), 104);
}

TEST_F(TVireloTest, DirInitWithoutDocumentationDirectory) {
    Write(QStringLiteral("host/zentrop.crf"), kCrf);
    // An empty string, a path that does not exist and a null pointer all give 102.
    for (const char* dir : std::initializer_list<const char*>{"", "/no/such/directory", nullptr})
        EXPECT_EQ(fHelp.helpDirInit(dir, "zentrop", 0), 102) << (dir ? dir : "null");
    // A file is no directory either.
    EXPECT_EQ(fHelp.helpDirInit(Cp1251(fDocDir + QStringLiteral("main.htm")).constData(), "zentrop", 0), 102);
}

TEST_F(TVireloTest, InitTakesTheDocumentationDirectoryFromTheSettings) {
    Write(QStringLiteral("host/zentrop.crf"), kCrf);
    Write(QStringLiteral("host/docs/main.htm"), "");
    struct TCase {
        const char* what;
        QByteArray ini; // empty: no virelo.ini
        int32_t result;
    };
    // Settings come from virelo.ini in the host directory, from the Doc key of the HELP section.
    // Section and key match without regard to case, blanks around '=' are allowed, the text may be
    // UTF-8 or Windows-1251, and a relative Doc is taken from the program's directory.
    const std::vector<TCase> cases = {
        {"no settings file", {}, 102},
        {"no Doc", "[HELP]\nRegKey=Software\\Somewhere\n", 102},
        {"empty Doc", "[HELP]\nDoc=\n", 102},
        {"Doc in another section", "[OTHER]\nDoc=" + fDocDir.toUtf8() + "\n", 102},
        {"Doc that does not exist", "[HELP]\nDoc=/no/such/directory\n", 102},
        {"UTF-8 Doc without trailing slash", "[help]\r\ndoc = " + fDocDir.chopped(1).toUtf8() + "\r\n", 0},
        {"Windows-1251 Doc", "[HELP]\nDoc=" + Cp1251(fDocDir) + "\n", 0},
        {"Doc relative to the program", "[HELP]\nDoc=docs\n", 0},
    };
    for (const TCase& c : cases) {
        QFile::remove(fHostDir + QStringLiteral("virelo.ini"));
        if (!c.ini.isEmpty())
            Write(QStringLiteral("host/virelo.ini"), c.ini);
        EXPECT_EQ(fHelp.helpInit("zentrop", 0), c.result) << c.what;
        EXPECT_EQ(fHelp.helpTopic(30), c.result) << c.what;
    }
    // The record is never cleared here, so the five failing cases leave one not-installed message
    // each, and the three successes leave three browser starts.
    EXPECT_EQ(Messages(), QStringList(5, kNotInstalled));
    EXPECT_EQ(BrowserCalls(3).size(), 3);
}

TEST_F(TVireloTest, ReinitialisingReplacesTheTopics) {
    ASSERT_EQ(DirInit(kCrf), 0);
    // The second file lacks topic 152, so the old topics must be gone: the display asks its
    // question, returns 0 and starts nothing.
    ASSERT_EQ(DirInit("[TOPICS]\nTOPIC30=main.htm\n"), 0);
    EXPECT_EQ(fHelp.helpTopic(152), 0);
    EXPECT_EQ(Messages(), QStringList{kNoTopic});
    // A failed initialisation leaves nothing usable behind.
    ASSERT_EQ(fHelp.helpDirInit("/no/such/directory", "zentrop", 0), 102);
    // Topic 30 is in both files, yet after the failed init it returns the new 102 instead of using
    // the earlier topics.
    EXPECT_EQ(fHelp.helpTopic(30), 102);
}

TEST_F(TVireloTest, BrowserCommand) {
    const QString notExecutable = Write(QStringLiteral("bin dir/plain"), "#!/bin/sh\n");
    const QString broken = Write(QStringLiteral("bin dir/broken"), QByteArray(64, '\x7f'));
    QFile::setPermissions(broken, QFile::ReadOwner | QFile::ExeOwner);
    const QString emptyPath = Temp(QStringLiteral("empty"));
    QDir().mkpath(emptyPath);
    // The record keeps each message on one line, so the line break inside this text appears as a
    // backslash and n.
    const QString noBrowser = QStringLiteral("error\tВ операционной системе не назначен HTML-браузер.\\n"
                                             "Установите(переустановите) HTML-браузер, например, Firefox!");
    struct TCase {
        QByteArray browser; // empty: unset
        QByteArray path;    // empty: unchanged
        int32_t result;
        QString message;
    };
    // The quotes in $BROWSER are needed because "bin dir" holds a blank. A missing path, an
    // unknown command and a non-executable file give 31. An executable file of junk bytes gives 5
    // instead.
    const std::vector<TCase> cases = {
        {"/no/such/browser", {}, 31, noBrowser},
        {"no-such-browser-command", {}, 31, noBrowser},
        {('"' + notExecutable + '"').toUtf8(), {}, 31, noBrowser},
        {('"' + broken + '"').toUtf8(), {}, 5, QStringLiteral("error\tДоступ к файлу запрещен.")},
        // Without $BROWSER xdg-open is used, here missing from the search path.
        {{}, emptyPath.toUtf8(), 31, noBrowser},
    };
    const QByteArray path = qgetenv("PATH");
    for (const TCase& c : cases) {
        QFile::remove(Temp(QStringLiteral("messages.txt")));
        // The fixture's own BROWSER is replaced in every case, including the ones where it is
        // removed.
        c.browser.isEmpty() ? qunsetenv("BROWSER") : qputenv("BROWSER", c.browser);
        if (!c.path.isEmpty())
            qputenv("PATH", c.path);
        ASSERT_EQ(DirInit(kCrf), 0);
        // PATH is narrowed only around DirInit and restored before helpContents, so the last case
        // relies on the browser being resolved during initialisation.
        qputenv("PATH", path);
        EXPECT_EQ(fHelp.helpContents(), c.result) << c.browser.toStdString();
        EXPECT_EQ(Messages(), QStringList{c.message}) << c.browser.toStdString();
    }
}

// Further words of $BROWSER are arguments given before the page.
TEST_F(TVireloTest, BrowserCommandWithArguments) {
    // The quoted words are split as separate arguments: "two words" stays one argument, and the
    // page URL comes last.
    qputenv("BROWSER", ('"' + fBrowserScript + "\" --new-window \"two words\"").toUtf8());
    ASSERT_EQ(DirInit(kCrf), 0);
    EXPECT_EQ(fHelp.helpMainContents(), 0);
    const QList<QStringList> calls = BrowserCalls(1);
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].size(), 3);
    EXPECT_EQ(calls[0].first(2), (QStringList{QStringLiteral("--new-window"), QStringLiteral("two words")}));
    EXPECT_EQ(PathAndAnchor(calls[0][2]).first, fDocDir + QStringLiteral("index.htm"));
}

// A console host has no message boxes: the texts go to stderr, and a question nobody can answer
// leaves the topic's own result.
TEST_F(TVireloTest, ConsoleHostWritesMessagesToStderr) {
    // Without the record path the library has nowhere to log, so it prints the texts to stderr.
    qunsetenv("VIRELO_TEST_MESSAGES");
    ASSERT_EQ(DirInit(kCrf), 0);
    testing::internal::CaptureStderr();
    // With nobody to answer, the unknown topic keeps its own 106 instead of the 0 it returns after
    // an answered question.
    const int32_t unknownTopic = fHelp.helpTopic(999);
    const int32_t missingPage = fHelp.helpTopic(40);
    const QString printed = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(unknownTopic, 106);
    EXPECT_EQ(missingPage, 105);
    EXPECT_TRUE(printed.contains(
        QStringLiteral("Отстутствует помощь к данному подразделу.\nПоказать оглавление раздела?")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Не найдена помощь к данному разделу.")))
        << printed.toStdString();
}

// Initialising and showing from several threads at once neither crashes nor mixes up results.
TEST_F(TVireloTest, ConcurrentCalls) {
    qputenv("BROWSER", "/no/such/browser");
    ASSERT_EQ(DirInit(kCrf), 0);
    const QByteArray docDir = Cp1251(fDocDir);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, and only when a call returns something unexpected, so
    // any nonzero entry names the code that went wrong.
    std::vector<int32_t> results(8);
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < 50; ++n) {
                const int32_t result =
                    i % 2 ? fHelp.helpDirInit(docDir.constData(), "zentrop", 0) : fHelp.helpTopic(40);
                if (result != (i % 2 ? 0 : 105))
                    results[i] = result;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(results, std::vector<int32_t>(8, 0));
}

} // namespace
