#include "htmlhelpobj.h"

#include "messagebox.h"
#include "programfolder.h"
#include "translation.h"
#include "virelo.h"
#include "win1251.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

void ShowHelpMessage(const QString& text) {
    CaptionedMessageBox(TranslateText(text), TranslateText(QStringLiteral("Помощь")), mbIconError | mbOK);
}

} // namespace

THtmlHelpObj::THtmlHelpObj(const QString& crfFileName) : fHelpExpList(std::make_unique<THELP_EXPORT_LIST>()) {
    Load(LibraryCandidates(), crfFileName);
}

THtmlHelpObj::THtmlHelpObj(const QString& libraryFile, const QString& crfFileName)
    : fHelpExpList(std::make_unique<THELP_EXPORT_LIST>()) {
    Load({libraryFile}, crfFileName);
}

THtmlHelpObj::~THtmlHelpObj() {
    if (fLibHandle)
        dlclose(fLibHandle);
}

QString THtmlHelpObj::LibraryName() {
    return QStringLiteral(VIRELO_LIBRARY_NAME);
}

QStringList THtmlHelpObj::LibraryCandidates() {
    QStringList candidates{ProgramFile(LibraryName())};
    const QString besideExecutable = QDir(QCoreApplication::applicationDirPath()).filePath(LibraryName());
    if (!candidates.contains(besideExecutable))
        candidates << besideExecutable;
    candidates << LibraryName();
    return candidates;
}

void THtmlHelpObj::Load(const QStringList& candidates, const QString& crfFileName) {
    for (const QString& candidate : candidates) {
        // A path is loaded only when the file is there; a bare name goes to the system's search.
        if (candidate.contains(u'/') && !QFileInfo::exists(candidate))
            continue;
        fLibHandle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (fLibHandle)
            break;
    }
    if (!fLibHandle)
        return;
    // A library without the export stays loaded: every request then reports the failed start.
    const auto getExportList =
        reinterpret_cast<THelpGetExportList>(dlsym(fLibHandle, VIRELO_EXPORT_LIST_NAME));
    if (!getExportList)
        return;
    getExportList(fHelpExpList.get());
    fLoadError = false;
    // The library reports a missing documentation itself when a page is asked for.
    if (fHelpExpList->helpInit)
        fHelpExpList->helpInit(Win1251::Encode(crfFileName).constData(), 0);
}

void THtmlHelpObj::ShowInitError() {
    ShowHelpMessage(QStringLiteral("Ошибка инициализации подсистемы помощи!"));
}

bool THtmlHelpObj::CanCall(bool functionPresent) const {
    if (!fLibHandle) {
        ShowHelpMessage(QStringLiteral("Библиотека для работы с документацией/помощью (") + LibraryName() +
                        QStringLiteral(")\r\nне загружена!"));
        return false;
    }
    if (!functionPresent)
        ShowInitError();
    return functionPresent;
}

// The results need no answer here: the library has shown its own message for a failure.

void THtmlHelpObj::ShowHelpTopic(int topic) const {
    if (CanCall(fHelpExpList->helpTopic != nullptr))
        fHelpExpList->helpTopic(topic);
}

void THtmlHelpObj::HelpContents() const {
    if (CanCall(fHelpExpList->helpContents != nullptr))
        fHelpExpList->helpContents();
}

void THtmlHelpObj::HelpMainContents() const {
    if (CanCall(fHelpExpList->helpMainContents != nullptr))
        fHelpExpList->helpMainContents();
}
