#pragma once

#include <QString>
#include <QStringList>

// The program's "about" window lives in an optional library, lib_About.so, with two C functions:
// set_comment(const char16_t*) and show_about(). A missing library or function only produces a
// message (captioned "Ошибка").

// The library's file name, as the messages name it.
QString AboutLibraryName();
// Where the library is looked for, in order: the program folder, the executable's folder, the
// system's library search.
QStringList AboutLibraryCandidates();

// Loads the first candidate that loads, hands it the comment (a zeroed buffer of 256 UTF-16 units,
// at most 255 of them copied; "!" for an empty comment), shows the window and unloads the library.
void ShowAboutBox(const QString& comment, const QStringList& candidates = AboutLibraryCandidates());
