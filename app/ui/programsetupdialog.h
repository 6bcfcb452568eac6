#pragma once

#include "globaloptions.h"
#include "helptopics.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TEnterCancelHelpButtons;

// "Настройка программы": the options of MAIN_OPTIONS on five pages. The dialog edits a copy of
// the options; "Ввод" checks the personnel-number choice and the divider before it closes.
class TfmProgramSetup : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htProgramSetup;

    // candidates: the columns that may serve as personnel number, in the relation's order.
    TfmProgramSetup(const TGlobalOptions& options, QList<TPersonnelNumberField> candidates,
                    QWidget* owner = nullptr);

    // The options as the controls set them; valid after the dialog was accepted.
    const TGlobalOptions& Options() const { return fOptions; }

    QTabWidget* Pages() const { return fPages; }
    QCheckBox* RefreshPeople() const { return fRefreshPeople; }
    QRadioButton* OtherField() const { return fOtherField; }
    QRadioButton* AutoField() const { return fAutoField; }
    QComboBox* Fields() const { return fFields; }
    QCheckBox* MarkWorkDays() const { return fMarkWorkDays; }
    QButtonGroup* ShowPasses() const { return fShowPasses; }
    QButtonGroup* Lating() const { return fLating; }
    QButtonGroup* DepartmentFormat() const { return fDepartmentFormat; }
    QLineEdit* Divider() const { return fDivider; }
    QButtonGroup* ReportInterval() const { return fReportInterval; }
    QPushButton* Defaults() const { return fDefaults; }
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }

    // The page the dialog opens on: the one it was last accepted on during this run.
    static int RememberedPage();

    void accept() override;

private:
    QWidget* GeneralPage();
    QWidget* ReportsPage();
    QWidget* WorkTimePage();
    QWidget* DepartmentsPage();
    QWidget* IntervalPage();
    void ShowOptions(const TGlobalOptions& options);
    void RestoreDefaults();
    void UpdateEnabled();
    bool Refuse(int page, const char* text);

    TGlobalOptions fOptions;
    QList<TPersonnelNumberField> fCandidates;
    QTabWidget* fPages = nullptr;
    QCheckBox* fRefreshPeople = nullptr;
    QRadioButton* fOtherField = nullptr;
    QRadioButton* fAutoField = nullptr;
    QComboBox* fFields = nullptr;
    QCheckBox* fMarkWorkDays = nullptr;
    QButtonGroup* fShowPasses = nullptr;
    QButtonGroup* fLating = nullptr;
    QButtonGroup* fDepartmentFormat = nullptr;
    QLineEdit* fDivider = nullptr;
    QButtonGroup* fReportInterval = nullptr;
    QPushButton* fDefaults = nullptr;
    TEnterCancelHelpButtons* fButtons = nullptr;
};

// Opens the setup dialog on the global options; on "Ввод" copies the result into them, remembers
// the page and saves them with SaveGlobalOptions (a failed check is shown as a warning). With a
// report open the operator is told that the department format applies to reports opened anew.
// Returns whether the dialog was accepted.
bool EditProgramSettings(TFbStatement& statement, TChINIFile& settings, bool reportOpen,
                         QWidget* owner = nullptr);
