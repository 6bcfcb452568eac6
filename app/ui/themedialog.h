#pragma once

#include "helptopics.h"
#include <QDialog>

#include <functional>

class QListWidget;
class TChINIFile;
class TEnterCancelHelpButtons;

// "Выбор темы оформления программы": the theme names with the current one selected (the first
// when it is not in the list). "Ввод" or a double-click on a name accepts.
class TfmSelectTheme : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htThemeChoice;

    TfmSelectTheme(const QStringList& themes, const QString& current, QWidget* owner = nullptr);

    QListWidget* List() const { return fList; }
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }
    // The selected name; empty when nothing is selected.
    QString Chosen() const;

private:
    QListWidget* fList;
    TEnterCancelHelpButtons* fButtons;
};

// The theme choice on the settings file ini. On "Ввод" calls resetWindows (the main window closes
// its pages and collapses its trees), then, when the chosen theme differs from the stored one,
// switches to it and stores its name; a theme that cannot be applied is reported and not stored.
// Returns whether "Ввод" was pressed.
bool ChooseTheme(TChINIFile& ini, QWidget* owner = nullptr, const std::function<void()>& resetWindows = {});
