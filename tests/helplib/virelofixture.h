#pragma once

// A freshly loaded help library with its own temporary world: a host program directory, a
// documentation directory whose name has a blank and Cyrillic letters, a fake browser that records
// what it is started with, and the message record of the library's test hook.

#include "virelo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& text, std::ostream* os);

// Text as the library's interface wants it.
QByteArray Cp1251(const QString& text);

class TVireloFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file under the temporary directory, creating its folders.
    QString Write(const QString& relativePath, const QByteArray& bytes) const;
    // A path under the temporary directory.
    QString Temp(const QString& relativePath) const;
    // Initialises from the documentation directory with the cross-reference file crf, written to the
    // host program's directory as zentrop.crf.
    int32_t DirInit(const QByteArray& crf);

    // The messages recorded so far ("error\t…" / "question\t…").
    QStringList Messages() const;
    // The calls of the fake browser, waiting until there are count of them; each is its argument
    // list.
    QList<QStringList> BrowserCalls(int count) const;
    // A file: URL as the local path and the anchor it names.
    static std::pair<QString, QString> PathAndAnchor(const QString& url);

    THELP_EXPORT_LIST fHelp{};
    void* fLibrary = nullptr;
    QTemporaryDir fTemp;
    QString fHostDir; // with a trailing "/"
    QString fDocDir;  // with a trailing "/"
    QString fBrowserScript;
};
