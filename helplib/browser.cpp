/*
 * Resolves the browser command and starts it detached on a file: URL built from the page and its
 * anchor.
 */
#include "browser.h"

#include "virelo.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The full path of program, or an empty text when there is no such executable.
QString ResolveProgram(const QString& program) {
    // A bare name is looked up on PATH; a name with a slash must itself be an executable file.
    if (!program.contains(u'/'))
        return QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

TBrowser TBrowser::FromEnvironment() {
    TBrowser browser;
    QStringList words = QProcess::splitCommand(qEnvironmentVariable("BROWSER"));
    // An unset or blank $BROWSER leaves the xdg-open default with no arguments.
    if (!words.isEmpty()) {
        browser.fProgram = words.takeFirst();
        browser.fArguments = words;
    }
    return browser;
}

std::int32_t TBrowser::Open(const QString& file, const QString& anchor) const {
    const QString program = ResolveProgram(fProgram);
    if (program.isEmpty())
        return VIRELO_NO_BROWSER;
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    // Full encoding percent-escapes blanks and any "#" inside the path, so only the fragment set
    // above reads as an anchor.
    return QProcess::startDetached(program, fArguments + QStringList{url.toString(QUrl::FullyEncoded)})
               ? VIRELO_OK
               : VIRELO_ACCESS_DENIED;
}
