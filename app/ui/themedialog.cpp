/*
 * Lets the operator pick a theme from a list and applies it. ChooseTheme gives up with a notice
 * when fewer than two themes exist, and otherwise runs TfmSelectTheme with the stored theme
 * preselected. On acceptance it first calls the reset function, then applies the chosen theme. It
 * records the theme in the settings file only when it differs from the stored one and the switch
 * succeeds.
 */
#include "themedialog.h"

#include "apptheme.h"
#include "chinifile.h"
#include "dialogbuttons.h"
#include "messagebox.h"
#include "themes.h"
#include "translation.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfmSelectTheme::TfmSelectTheme(const QStringList& themes, const QString& current, QWidget* owner)
    : QDialog(owner), fList(new QListWidget(this)),
      fButtons(new TEnterCancelHelpButtons(*this, HelpContext)) {
    setWindowTitle(TranslateText(QStringLiteral("Выбор темы оформления программы")));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(TranslateText(QStringLiteral("Доступны для выбора следующие темы:")), this));
    column->addWidget(fList);
    column->addWidget(fButtons);

    fList->addItems(themes);
    if (!themes.isEmpty())
        fList->setCurrentRow(static_cast<int>(ThemeIndex(themes, current)));
    fList->setFocus();
    // A double-click accepts just as "Ввод" does.
    connect(fList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(320, 240);
    TranslateWindow(this);
}

QString TfmSelectTheme::Chosen() const {
    const QListWidgetItem* item = fList->currentItem();
    return item ? item->text() : QString();
}

bool ChooseTheme(TChINIFile& ini, QWidget* owner, const std::function<void()>& resetWindows) {
    const QStringList themes = ThemeNames();
    if (themes.size() < 2) {
        AppMessageBox(NoThemesText(), mbIconInformation);
        return false;
    }
    const QString stored = StoredTheme(ini);
    TfmSelectTheme dialog(themes, stored, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // Runs on every acceptance, before the comparison, even when the same theme is chosen again.
    if (resetWindows)
        resetWindows();
    const QString chosen = dialog.Chosen();
    if (chosen.isEmpty() || chosen.compare(stored, Qt::CaseInsensitive) == 0)
        return true;
    // A failed switch still returns true and leaves the stored theme unchanged.
    if (!ApplyTheme(chosen)) {
        AppMessageBox(ThemeSwitchFailedText(chosen), mbIconError);
        return true;
    }
    ini.WriteString(ThemesSection.toString(), CurrentThemeKey.toString(), chosen);
    return true;
}
