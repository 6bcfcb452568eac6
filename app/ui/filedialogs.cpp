/*
 * Builds the save-file dialog from a TSaveFileQuestion and hands it to the installed answerer if
 * there is one, or else runs it modally and turns the user's choice into a TSaveFileAnswer.
 */
#include "filedialogs.h"

#include <QFileDialog>

namespace {

TSaveFileAnswerer gAnswerer;

TSaveFileAnswer ShowDialog(QFileDialog& dialog, const TSaveFileQuestion&) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The filter index is the position of the chosen filter in the dialog's list, or -1 when
    // indexOf does not find it there.
    return {dialog.selectedFiles().constFirst(),
            static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()))};
}

} // namespace

TSaveFileAnswer AskSaveFile(QWidget* owner, const TSaveFileQuestion& question,
                            const std::function<void(QFileDialog&)>& prepare) {
    QFileDialog dialog(owner, question.Caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(question.Filters);
    if (question.FilterIndex >= 0 && question.FilterIndex < question.Filters.size())
        dialog.selectNameFilter(question.Filters[question.FilterIndex]);
    dialog.setDefaultSuffix(question.DefaultSuffix);
    dialog.selectFile(question.FileName);
    if (prepare)
        prepare(dialog);
    return gAnswerer ? gAnswerer(dialog, question) : ShowDialog(dialog, question);
}

TSaveFileAnswerer SetSaveFileAnswerer(TSaveFileAnswerer answerer) {
    // After the swap the parameter holds the previous answerer, which is returned to the caller.
    std::swap(gAnswerer, answerer);
    return answerer;
}
