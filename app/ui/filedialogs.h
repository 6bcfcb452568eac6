#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

// The program's save-file questions go through one routine, so that tests can answer them in
// advance instead of facing a modal file dialog.

// What a save-file question asks: caption, Qt name filters ("Log файлы (*.log)"), the filter shown
// first (index into filters), the proposed name (may carry a folder) and the extension appended to
// a name typed without one (without the dot).
struct TSaveFileQuestion {
    QString Caption;
    QStringList Filters;
    int FilterIndex = 0;
    QString FileName;
    QString DefaultSuffix;
};

// The answer: the chosen file and the filter it was chosen with; an empty name means cancelled.
struct TSaveFileAnswer {
    QString FileName;
    int FilterIndex = 0;
};

// Shows a question on a dialog prepared by the caller; returns the answer.
using TSaveFileAnswerer =
    std::function<TSaveFileAnswer(QFileDialog& dialog, const TSaveFileQuestion& question)>;

// Asks where to save: the overwrite question on, the folder must exist. prepare may adjust the
// dialog before it shows (the export dialog switches the extension with the type).
TSaveFileAnswer AskSaveFile(QWidget* owner, const TSaveFileQuestion& question,
                            const std::function<void(QFileDialog&)>& prepare = {});
// Installs what answers the questions instead of the user (tests); an empty answerer restores the
// dialog. Returns the one it replaces.
TSaveFileAnswerer SetSaveFileAnswerer(TSaveFileAnswerer answerer);
