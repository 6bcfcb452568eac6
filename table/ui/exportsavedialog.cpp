/*
 * Builds the save question for a report export. AskExportFile collects the default extensions of
 * the offered types and proposes the name with the first one. It hooks SwitchExtensionWithType, so
 * that picking another filter swaps the extension in the name field through ChangeFileExtension.
 * Suffix strips the dot for setDefaultSuffix.
 */
#include "exportsavedialog.h"

#include "filedialogs.h"
#include "uihelpers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The extension as QFileDialog::setDefaultSuffix takes it: without the dot.
QString Suffix(const QString& extension) {
    // ".txt" becomes "txt"; "txt" stays as it is.
    return extension.startsWith(u'.') ? extension.mid(1) : extension;
}

} // namespace

QString ChangeFileExtension(const QString& fileName, const QString& extension) {
    // With no slash, lastIndexOf gives -1, so nameStart is 0.
    const qsizetype nameStart = fileName.lastIndexOf(u'/') + 1;
    // "dir/report.old" gives nameStart 4 and dot 10, so it becomes "dir/report.txt". "a.b/name"
    // has dot 1, which is not after nameStart 4, so it becomes "a.b/name.txt".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A leading dot names a hidden file, it starts no extension.
    if (dot > nameStart)
        return fileName.left(dot) + extension;
    return fileName + extension;
}

void SwitchExtensionWithType(QFileDialog& dialog, const QStringList& defaultExtensions) {
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, defaultExtensions](const QString& filter) {
                         // Filters and extensions share one order, so the filter's position picks
                         // its extension.
                         const qsizetype type = dialog.nameFilters().indexOf(filter);
                         if (type < 0 || type >= defaultExtensions.size())
                             return;
                         const QString extension = defaultExtensions[type];
                         dialog.setDefaultSuffix(Suffix(extension));
                         const QStringList chosen = dialog.selectedFiles();
                         // Nothing typed: the dialog answers with its folder.
                         if (chosen.isEmpty() || QFileInfo(chosen.constFirst()).isDir())
                             return;
                         // The path relative to the dialog's folder keeps the name field short,
                         // holding only the name for a file in that folder.
                         const QString typed = dialog.directory().relativeFilePath(chosen.constFirst());
                         dialog.selectFile(ChangeFileExtension(typed, extension));
                     });
}

TExportFileChoice AskExportFile(QWidget* owner, const QString& proposedName, int high) {
    const std::vector<TFileTypeInfo>& types = ExportFileTypes();
    QStringList extensions;
    // Stops at high or at the end of the type list, whichever comes first.
    for (int i = 0; i <= high && i < static_cast<int>(types.size()); ++i)
        extensions << types[static_cast<std::size_t>(i)].defext;

    TSaveFileQuestion question;
    question.Caption = Tr("Сохранить как");
    question.Filters = ExportNameFilters(high);
    question.FilterIndex = 0;
    // With no types, value(0) is empty and the name is proposed bare.
    question.FileName = proposedName + extensions.value(0);
    question.DefaultSuffix = Suffix(extensions.value(0));
    // AskSaveFile asks before overwriting and wants an existing folder; Qt's dialog has no
    // read-only check box to hide.
    const TSaveFileAnswer answer = AskSaveFile(
        owner, question, [&extensions](QFileDialog& dialog) { SwitchExtensionWithType(dialog, extensions); });
    // An empty name means the user cancelled; the default choice with an empty FileName is
    // returned.
    if (answer.FileName.isEmpty())
        return {};
    return {answer.FileName, answer.FilterIndex + 1};
}
