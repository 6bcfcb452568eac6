#pragma once

// The help object of a loaded library: where the documentation is, which page belongs to each
// topic, and the result of the last initialisation, which every display call checks first.
//
// virelo.ini and relative cross-reference file names are looked up beside the host program; the
// installed program has them in ../share/zentrop from its folder instead.
//
// For tests: the environment variable VIRELO_TEST_HOST_DIR, when set, stands for the directory of
// the host program.

#include "browser.h"

#include <QString>

#include <cstdint>
#include <map>
#include <mutex>

class THelpObj {
public:
    // Documentation directory from virelo.ini ([HELP] Doc) of the host program.
    std::int32_t Init(const QString& crfFileName);
    // Documentation directory given by the caller.
    std::int32_t DirInit(const QString& baseDir, const QString& crfFileName);

    std::int32_t Topic(std::int32_t number);
    std::int32_t Contents();
    std::int32_t MainContents();

private:
    // A page of the documentation: an absolute file path and an optional anchor.
    struct TPage {
        QString file;
        QString anchor;
    };

    // What a display call works with, copied under the lock so that no lock is held while a
    // message box runs its event loop (which may call into the library again).
    struct TDisplay {
        std::int32_t state;
        TBrowser browser;
        TPage page;
    };

    std::int32_t InitFrom(const QString& docDir, const QString& crfFileName);
    std::int32_t Load(const QString& crfPath);
    TPage PageOf(const QString& relative) const;
    TDisplay Snapshot(const TPage& page) const;
    std::int32_t ShowStored(TPage THelpObj::*page);
    // Shows the text of a non-zero state and returns it.
    static std::int32_t ReportState(std::int32_t state);
    static std::int32_t Show(const TDisplay& display);

    mutable std::mutex fLock;
    std::int32_t fState = 100;
    QString fDocDir; // with a trailing "/"
    TPage fContents;
    TPage fMainContents;
    std::map<std::int32_t, TPage> fTopics;
    TBrowser fBrowser;
};
