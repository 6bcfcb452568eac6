#pragma once

#include <QString>

#include <functional>

// After an export: the offer to open the file with the program the desktop associates with its
// type.

// Opens a file with its associated program; returns 0, or why not as the error codes of
// OpenExportedFileErrorText (2 no such file, 3 no such folder, 5 no access, 31 no program).
using TFileOpener = std::function<int(const QString& fileName)>;

// The desktop's opener: xdg-open started on its own, without a shell, after checking the file.
int OpenWithAssociatedProgram(const QString& fileName);
// Installs the opener OfferOpenExportedFile uses (tests); an empty one restores the desktop's.
// Returns the one it replaces.
TFileOpener SetExportedFileOpener(TFileOpener opener);

// With a file name: asks text + "Открыть экспортированный файл?" (Yes/No, "No" preselected) and on
// "Yes" opens the file; a failure is shown with the error icon, the file stays.
void OfferOpenExportedFile(const QString& text, const QString& fileName);
