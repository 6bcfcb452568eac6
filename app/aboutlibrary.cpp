/*
 * Loads the about library with dlopen from a list of candidates, looks up its two exported
 * functions, passes the comment through a fixed zero-filled buffer, shows the window and unloads
 * the library again. Failures are not thrown: a library that does not load or a missing function
 * only produces an error message box.
 */
#include "aboutlibrary.h"

#include "messagebox.h"
#include "programfolder.h"
#include "translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

#include <dlfcn.h>

namespace {

using TSetComment = void (*)(const char16_t*);
using TShowAbout = void (*)();

void ShowError(const QString& text) {
    CaptionedMessageBox(text, TranslateText(QStringLiteral("Ошибка")), mbIconError | mbOK);
}

void ShowMissingFunction(const char* function) {
    ShowError(TranslateText(QStringLiteral("Функция ")) + QString::fromLatin1(function) +
              TranslateText(QStringLiteral(" в библиотеке ")) + AboutLibraryName() +
              TranslateText(QStringLiteral(" не найдена")));
}

// Returns the handle of the first candidate dlopen accepts, or nullptr when none does; RTLD_LOCAL
// keeps the library's symbols out of the global namespace, so only dlsym reaches them.
void* LoadFirst(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        // A path is tried only when the file is there; a bare name goes to the system's search.
        if (candidate.contains(u'/') && !QFileInfo::exists(candidate))
            continue;
        if (void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    }
    return nullptr;
}

} // namespace

QString AboutLibraryName() {
    return QStringLiteral("lib_About.so");
}

QStringList AboutLibraryCandidates() {
    QStringList candidates{ProgramFile(AboutLibraryName())};
    const QString besideExecutable =
        QDir(QCoreApplication::applicationDirPath()).filePath(AboutLibraryName());
    // The executable's folder is added only when its path differs as a string from the
    // program-folder path, so one file is not tried twice.
    if (!candidates.contains(besideExecutable))
        candidates << besideExecutable;
    candidates << AboutLibraryName();
    return candidates;
}

void ShowAboutBox(const QString& comment, const QStringList& candidates) {
    void* library = LoadFirst(candidates);
    if (!library) {
        ShowError(TranslateText(QStringLiteral("Не удалось загрузить библиотеку ")) + AboutLibraryName());
        return;
    }
    const auto showAbout = reinterpret_cast<TShowAbout>(dlsym(library, "show_about"));
    const auto setComment = reinterpret_cast<TSetComment>(dlsym(library, "set_comment"));

    // 256 zeroed units with at most 255 copied always leave a terminator; example: a 300-unit
    // comment whose 255th unit is a high surrogate copies 254.
    std::array<char16_t, 256> buffer{};
    const QString text = comment.isEmpty() ? QStringLiteral("!") : comment;
    qsizetype count = std::min<qsizetype>(text.size(), 255);
    if (count < text.size() && text.at(count - 1).isHighSurrogate())
        --count; // never half a character
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), count, buffer.begin());

    // show_about is called only once set_comment has been found and called.
    if (!setComment)
        ShowMissingFunction("set_comment");
    else {
        setComment(buffer.data());
        if (showAbout)
            showAbout();
        else
            ShowMissingFunction("show_about");
    }
    // Reached on every path after a successful load, missing functions included.
    dlclose(library);
}
