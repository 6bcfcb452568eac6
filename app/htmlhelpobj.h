#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The library's table of functions (virelo.h), kept out of this header: its type names clash with
// the help topics' names.
struct THELP_EXPORT_LIST;

// The program's side of the help library libvirelo.so: loads it at run time, takes its table of
// six functions, initialises it with the program's cross-reference file and asks it for pages.
// The library shows its own messages about the documentation; this class only reports that the
// library itself is missing or unusable.
class THtmlHelpObj {
public:
    // Looks for the library in the program folder, then beside the executable, then through the
    // system's library search, and initialises it with crfFileName.
    explicit THtmlHelpObj(const QString& crfFileName = QStringLiteral("zentrop.crf"));
    // Loads libraryFile (a path, or a bare name for the system's search) instead.
    THtmlHelpObj(const QString& libraryFile, const QString& crfFileName);
    ~THtmlHelpObj();
    THtmlHelpObj(const THtmlHelpObj&) = delete;
    THtmlHelpObj& operator=(const THtmlHelpObj&) = delete;

    // The library's file name, as the messages name it.
    static QString LibraryName();
    // Where the default constructor looks, in order.
    static QStringList LibraryCandidates();

    bool LibraryLoaded() const { return fLibHandle != nullptr; }
    // True until the library's export table was filled.
    bool LoadError() const { return fLoadError; }

    // Shows the page of a help topic; the library reports a missing page or documentation itself.
    void ShowHelpTopic(int topic) const;
    void HelpContents() const;
    void HelpMainContents() const;

    // "Ошибка инициализации подсистемы помощи!", also shown when there is no help object at all.
    static void ShowInitError();

private:
    void Load(const QStringList& candidates, const QString& crfFileName);
    // Whether one of the library's display functions can be called; shows why not.
    bool CanCall(bool functionPresent) const;

    void* fLibHandle = nullptr;
    std::unique_ptr<THELP_EXPORT_LIST> fHelpExpList; // all six functions empty until filled
    bool fLoadError = true;
};
