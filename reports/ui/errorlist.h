#pragma once

#include "helptopics.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class TEnterCancelHelpButtons;

// The lines of what went wrong (a report's people that could not be computed), read-only, with
// "Сохранить и закрыть" (the default: asks for a .log file, writes the lines to it and closes;
// disabled without lines), "Закрыть" and "Помощь". A file that cannot be written is reported and
// the window stays open.
//
//   TfmErrorList list(Tr("Список произошедших ошибок"), errors, Tr("Ошибки создания отчета"), owner);
//   list.exec();
class TfmErrorList : public QDialog {
    Q_OBJECT
public:
    // The errors come from a report run: its window's topic explains them.
    static constexpr int HelpContext = htReportWindow;

    TfmErrorList(const QString& caption, const QStringList& lines, const QString& suggestedFileName,
                 QWidget* owner = nullptr);

    QPlainTextEdit* Lines() const { return fText; }

public slots:
    // "Сохранить и закрыть".
    void accept() override;

private:
    bool SaveTo(const QString& fileName);

    QStringList fLines;
    QString fSuggestedFileName;
    QPlainTextEdit* fText;
    TEnterCancelHelpButtons* fButtons;
};
