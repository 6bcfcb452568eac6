#pragma once

#include "helptopics.h"
#include "phisicaltable.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TEnterCancelHelpButtons;
class THeaderedTableGrid;
class TMultiTimeSlider;
class TPatternEditor;
struct TMinuteInterval;

// The pattern editor "Настройка (нового) шаблона расписания" over a TPatternEditor, in three tabs:
// "Общие" (name, kind, day count), "Расписание" (the time slider over the whole cycle, the time
// fields with their day kept beside them, the four interval buttons and the legend) and "Реакции
// на праздники" (holiday type, reaction, the buttons, the information line and the grid; hidden
// when there are no reactions to choose). The dialog edits the editor in place; "ОК" refuses an
// empty name and saving is the caller's (TPatternList::Save).
class TfmPatternDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htPatternEditor;

    // editor must be loaded and outlive the dialog.
    explicit TfmPatternDialog(TPatternEditor& editor, QWidget* parent = nullptr);
    ~TfmPatternDialog() override;

    TMultiTimeSlider& Slider() const { return *fSlider; }
    THeaderedTableGrid& ReactionsGrid() const { return *fReactionsGrid; }

    void accept() override;

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildScheduleTab();
    QWidget* BuildSliderArea(QWidget* parent);
    QWidget* BuildLegend(QWidget* parent);
    QWidget* BuildFields(QWidget* parent);
    QWidget* BuildIntervalButtons(QWidget* parent);
    QWidget* BuildReactionsTab();
    QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr);

    // The kind or the day count changed: the editor replaces its list and the slider takes the
    // new one (it lets go of the old one first).
    void ChangeLength(bool periodic, int days);

    void ShowField(QLineEdit* field, int& day, int minute);
    void ShowSelection();
    // The interval the fields give; false when one of them is refused (shown, focused).
    bool ReadFields(TMinuteInterval& interval);
    // Runs a change of the list; a refusal is shown and the start field focused.
    template <class TAction> void Apply(TAction action);
    void AddInterval(int16_t intervalType);
    void ChangeInterval();
    void DeleteInterval();

    void ShowReactions(int currentRow);
    void ReactionRowChosen(int row);
    void ShowInformation();
    void UpdateReactionButtons();
    void AddReaction();
    void ReplaceReaction();
    void DeleteReactions();

    TPatternEditor& fEditor;
    QTabWidget* fTabs = nullptr;
    QLineEdit* fName = nullptr;
    QRadioButton* fOrdinary = nullptr;
    QRadioButton* fPeriodic = nullptr;
    QSpinBox* fDays = nullptr;

    TMultiTimeSlider* fSlider = nullptr;
    QLineEdit* fStart = nullptr;
    QLineEdit* fFinish = nullptr;
    int fStartDay = 0;
    int fFinishDay = 0;
    QPushButton* fChange = nullptr;
    QPushButton* fDelete = nullptr;

    QSpinBox* fHolidayType = nullptr;
    QComboBox* fReaction = nullptr;
    QPushButton* fReplaceReaction = nullptr;
    QLabel* fInformation = nullptr;
    TPhisicalTable fReactions;
    THeaderedTableGrid* fReactionsGrid = nullptr;
    TEnterCancelHelpButtons* fButtons = nullptr;
};
