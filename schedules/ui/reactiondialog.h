#pragma once

#include "helptopics.h"
#include "reactioneditor.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The reaction editor "Настройка реакции на праздничный день": the tab "Общие" with the name and
// one tab per kind of day with the nine actions, the time fields of the actions that take a time
// (enabled only while their action is chosen) and "Настроить расписание..." for the actions that
// use a special schedule. The dialog shows the editor's data and writes it back on "ОК"; saving is
// the page's (TReactionList::Save).
class TfmReactionDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htReactionEditor;

    // editor must outlive the dialog.
    explicit TfmReactionDialog(TReactionEditor& editor, QWidget* parent = nullptr);
    ~TfmReactionDialog() override;

    // "ОК": the name is required and each chosen time must be a time of day; a refusal is shown,
    // its tab and field activated, and the dialog stays open.
    void accept() override;

private:
    struct TDayControls {
        QWidget* Tab = nullptr;
        QButtonGroup* Actions = nullptr;
        std::array<QLineEdit*, kReactionActionCount> Times{}; // items 2–5 only
        QPushButton* Schedule = nullptr;
    };

    QWidget* BuildGeneralTab();
    QWidget* BuildDayTab(TReactionDayKind kind);
    void ShowDay(TReactionDayKind kind);
    void UpdateDay(TReactionDayKind kind);
    void EditSchedule(TReactionDayKind kind);
    // The check on leaving a time field: an unreadable time is refused and the field takes the
    // focus back.
    void FocusChanged(QWidget* old, QWidget* now);
    // Writes the day's controls into the editor; raises ETemplateError for an unreadable time
    // (its field is then current).
    void ReadDay(TReactionDayKind kind);
    // The chosen action's time field, nullptr for the actions without one.
    QLineEdit* ChosenTimeField(TReactionDayKind kind) const;

    TReactionEditor& fEditor;
    QTabWidget* fTabs = nullptr;
    QLineEdit* fName = nullptr;
    QPushButton* fCancel = nullptr;
    std::array<TDayControls, kReactionDayKinds> fDays;
    bool fChecking = false;
};
