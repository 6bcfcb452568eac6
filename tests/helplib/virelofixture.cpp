/*
 * Supports the help library tests with a fixture that loads the library fresh for each test. SetUp
 * loads it, fills the function table from the one exported symbol, creates the host and
 * documentation directories and writes an executable fake browser. It then points the environment
 * at the host directory, the message record and that browser; TearDown clears those variables and
 * unloads the library. The helpers Messages and BrowserCalls read back the record and the browser
 * log, and PathAndAnchor splits the file: URLs found there.
 */
#include "virelofixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QThread>
#include <QUrl>

#include <dlfcn.h>

// Lets gtest print QString values as quoted text in failure messages instead of as raw bytes.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

QByteArray Cp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    EXPECT_TRUE(encoder.isValid()) << "this Qt has no Windows-1251 codec";
    // The check does not stop the test, so a missing codec shows up as this failure and then as
    // wrong bytes.
    return encoder.encode(text);
}

void TVireloFixture::SetUp() {
    ASSERT_TRUE(fTemp.isValid());
    // RTLD_LOCAL keeps the library's symbols out of the global namespace, so nothing else resolves
    // against them.
    fLibrary = dlopen(VIRELO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(fLibrary, nullptr) << dlerror();
    auto getList = reinterpret_cast<THelpGetExportList>(dlsym(fLibrary, VIRELO_EXPORT_LIST_NAME));
    ASSERT_NE(getList, nullptr) << dlerror();
    getList(&fHelp);

    fHostDir = Temp(QStringLiteral("host/"));
    fDocDir = Temp(QStringLiteral("Мои документы/"));
    ASSERT_TRUE(QDir().mkpath(fHostDir));
    ASSERT_TRUE(QDir().mkpath(fDocDir));
    // Appends one line per start: every argument in angle brackets.
    fBrowserScript =
        Write(QStringLiteral("bin dir/browser.sh"),
              "#!/bin/sh\n{ for a in \"$@\"; do printf '<%s>' \"$a\"; done; printf '\\n'; } >> '" +
                  Temp(QStringLiteral("browser.log")).toUtf8() + "'\n");
    // The script needs execute permission to be started as the browser.
    QFile::setPermissions(fBrowserScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    qputenv("VIRELO_TEST_HOST_DIR", fHostDir.toUtf8());
    qputenv("VIRELO_TEST_MESSAGES", Temp(QStringLiteral("messages.txt")).toUtf8());
    qunsetenv("VIRELO_TEST_ANSWER");
    // The quotes keep the script path, which contains "bin dir", as one word of the command.
    qputenv("BROWSER", ('"' + fBrowserScript + '"').toUtf8());
}

void TVireloFixture::TearDown() {
    qunsetenv("VIRELO_TEST_HOST_DIR");
    qunsetenv("VIRELO_TEST_MESSAGES");
    qunsetenv("VIRELO_TEST_ANSWER");
    qunsetenv("BROWSER");
    // fLibrary is null when SetUp failed before loading.
    if (fLibrary)
        dlclose(fLibrary);
}

QString TVireloFixture::Temp(const QString& relativePath) const {
    return fTemp.path() + u'/' + relativePath;
}

QString TVireloFixture::Write(const QString& relativePath, const QByteArray& bytes) const {
    const QString path = Temp(relativePath);
    // Missing parent folders are created first, so callers may name files in new directories.
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

int32_t TVireloFixture::DirInit(const QByteArray& crf) {
    Write(QStringLiteral("host/zentrop.crf"), crf);
    // The documentation directory goes in as Windows-1251 bytes, and the cross-reference file is
    // named without its extension.
    return fHelp.helpDirInit(Cp1251(fDocDir).constData(), "zentrop", 0);
}

QStringList TVireloFixture::Messages() const {
    QFile file(Temp(QStringLiteral("messages.txt")));
    // No record file means nothing was reported, which gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QList<QStringList> TVireloFixture::BrowserCalls(int count) const {
    QFile file(Temp(QStringLiteral("browser.log")));
    QStringList lines;
    QElapsedTimer timer;
    timer.start();
    // The browser may start asynchronously, so the log is reread every 20 ms until it has count
    // lines or 5 seconds pass; after the timeout whatever was read is returned, letting the
    // caller's size check fail.
    do {
        if (file.open(QIODevice::ReadOnly)) {
            lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            file.close();
        }
        if (lines.size() >= count)
            break;
        QThread::msleep(20);
    } while (timer.elapsed() < 5000);
    QList<QStringList> calls;
    for (const QString& line : lines) {
        EXPECT_TRUE(line.startsWith(u'<') && line.endsWith(u'>')) << line.toStdString();
        // The outer brackets are cut off and the rest is split at "><", so the line <a><b c> gives
        // the list a, b c.
        calls.append(line.sliced(1, line.size() - 2).split(QStringLiteral("><")));
    }
    return calls;
}

std::pair<QString, QString> TVireloFixture::PathAndAnchor(const QString& url) {
    // Strict parsing rejects malformed URLs instead of silently fixing them up.
    const QUrl parsed(url, QUrl::StrictMode);
    EXPECT_TRUE(parsed.isValid() && parsed.isLocalFile()) << url.toStdString();
    return {parsed.toLocalFile(), parsed.fragment()};
}
