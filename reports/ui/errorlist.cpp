/*
 * Lists error lines read-only and lets the user save them to a file. The enter button of the
 * shared button row becomes "Сохранить и закрыть" and drives the overridden accept, which asks for
 * a file name, writes the lines and closes only when the write succeeds; the cancel button simply
 * closes.
 */
#include "errorlist.h"

#include "dialogbuttons.h"
#include "filedialogs.h"
#include "messagebox.h"
#include "uihelpers.h"
#include "windowplacement.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

TfmErrorList::TfmErrorList(const QString& caption, const QStringList& lines, const QString& suggestedFileName,
                           QWidget* owner)
    : QDialog(owner), fLines(lines), fSuggestedFileName(suggestedFileName), fText(new QPlainTextEdit(this)),
      fButtons(new TEnterCancelHelpButtons(*this, HelpContext)) {
    setObjectName(QStringLiteral("ErrorList"));
    setWindowTitle(caption);

    fText->setObjectName(QStringLiteral("ErrorLines"));
    fText->setAccessibleName(Tr("Список ошибок"));
    fText->setReadOnly(true);
    // One error a line, as in the saved file.
    fText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines are joined with newlines; the saved file adds a final newline as well.
    fText->setPlainText(lines.join(u'\n'));

    QPushButton* save = fButtons->Enter();
    save->setText(Tr("Сохранить и закрыть"));
    save->setObjectName(QStringLiteral("SaveAndCloseButton"));
    save->setAccessibleName(save->text());
    save->setEnabled(!lines.isEmpty());
    QPushButton* close = fButtons->Cancel();
    close->setText(Tr("Закрыть"));
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAccessibleName(close->text());
    // With no lines Save is disabled and Close becomes the default, so Enter closes.
    if (lines.isEmpty())
        close->setDefault(true);
    QPushButton* help = fButtons->Help();
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAccessibleName(help->text());

    auto* column = new QVBoxLayout(this);
    column->addWidget(fText, 1);
    column->addWidget(fButtons);
    resize(640, 320);
    RememberPlacement(*this, QStringLiteral("ErrorList"));
}

void TfmErrorList::accept() {
    // Guards the Enter path too: with nothing to save the dialog stays open.
    if (fLines.isEmpty())
        return;
    TSaveFileQuestion question;
    question.Caption = Tr("Сохранение списка ошибок");
    question.Filters = QStringList{Tr("Log файлы (*.log)"), Tr("Все файлы (*)")};
    question.FileName = fSuggestedFileName;
    question.DefaultSuffix = QStringLiteral("log");
    const TSaveFileAnswer answer = AskSaveFile(this, question);
    // An empty name means the file question was cancelled, and the dialog stays open, as it does
    // after a failed write.
    if (!answer.FileName.isEmpty() && SaveTo(answer.FileName))
        QDialog::accept();
}

bool TfmErrorList::SaveTo(const QString& fileName) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file intact; both an open and a commit failure end in the message
    // with the file's error text.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        file.write((fLines.join(u'\n') + u'\n').toUtf8());
        if (file.commit())
            return true;
    }
    AppMessageBox(Tr("Не удалось сохранить файл \"%1\":\r\n%2").arg(fileName, file.errorString()),
                  mbIconError | mbOK);
    return false;
}
