#include "openexportedfile.h"

#include "exportflow.h"
#include "messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace {

// Codes of OpenExportedFileErrorText.
enum : int {
    kOpened = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kAccessDenied = 5,
    kNoAssociation = 31,
};

TFileOpener& InstalledOpener() {
    static TFileOpener opener;
    return opener;
}

} // namespace

int OpenWithAssociatedProgram(const QString& fileName) {
    const QFileInfo file(fileName);
    if (!file.dir().exists())
        return kPathNotFound;
    if (!file.exists())
        return kFileNotFound;
    if (!file.isReadable())
        return kAccessDenied;
    // The path goes as one argument: no shell sees it. $BROWSER names a web browser, not the
    // program of a file type.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty() || !QProcess::startDetached(program, {file.absoluteFilePath()}))
        return kNoAssociation;
    return kOpened;
}

TFileOpener SetExportedFileOpener(TFileOpener opener) {
    return std::exchange(InstalledOpener(), std::move(opener));
}

void OfferOpenExportedFile(const QString& text, const QString& fileName) {
    if (fileName.isEmpty())
        return;
    if (AppMessageBox(OpenExportedFileQuestion(text), mbIconInformation | mbYesNo | mbDefButton2) != mrYes)
        return;
    // A copy: the opener may replace itself.
    const TFileOpener opener = InstalledOpener();
    const int code = opener ? opener(fileName) : OpenWithAssociatedProgram(fileName);
    if (code != kOpened)
        AppMessageBox(OpenExportedFileErrorText(code), mbIconError | mbOK);
}
