#pragma once

#include "reportkinds.h"
#include "reportrequest.h"
#include "reportschemes.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TChINIFile;
class TDatePicker;
class TFbStatement;
class TfrPersonsSelect;

// The setup dialog of every report kind, "Настройка отчета \"…\"": the saved setups of the kind
// (its scheme file), the period, the people, the pass options and the kind's own choices (the cell
// contents and visible columns of the working-time reports, the minutes of late arrivals and early
// departures). OK checks the choices in the dialogs' order and keeps the dialog open on a refusal;
// closing by any button stores the period for the next time.
class TfmReportSetup : public QDialog {
    Q_OBJECT
public:
    // schemePath: the kind's scheme file (ReportSchemeFilePath(kind.SchemeFile)); statement: the
    // report statement, inside the report bracket, that the people frame reads through.
    TfmReportSetup(const TReportKind& kind, TFbStatement& statement, const QString& schemePath,
                   QWidget* owner = nullptr);
    ~TfmReportSetup() override;

    // After OK: the period, the choices, the selected people and the departments text.
    const TReportRequest& Request() const { return fRequest; }

    TDatePicker* Period() const { return fPeriod; }
    TfrPersonsSelect* People() const { return fPeople; }
    QComboBox* Schemes() const { return fSchemes; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* SchemeArea();
    QWidget* MainPage();
    QWidget* ViewPage();
    QWidget* LatenessArea(QWidget* parent);
    QWidget* ButtonRow();

    TSchemeKeys Keys() const;
    TSchemeChoices Choices() const;
    void ShowChoices(const TSchemeChoices& choices);
    void LoadStandard();
    // Fills the list and selects the entry of number (none when it is not listed).
    void FillSchemes(int selectNumber);
    int SelectedNumber() const; // -1 when nothing is selected
    void SchemeChosen(int index);
    void UpdateSchemeButtons();
    // Runs the action of a scheme button, showing what it raises.
    void RunSchemeAction(void (TfmReportSetup::*run)());
    void SaveInto(int number);
    void SaveScheme();
    void SaveSchemeAs();
    void DeleteScheme();
    void MakeDefault();
    // The checks of OK; raises with the refusal's text.
    void TakeChoices();
    void Ok();

    const TReportKind& fKind;
    TFbStatement& fStatement;
    std::unique_ptr<TChINIFile> fIni;
    std::unique_ptr<TReportSchemes> fSchemeList;
    TReportRequest fRequest;
    bool fShown = false;

    QComboBox* fSchemes = nullptr;
    QPushButton* fSave = nullptr;
    QPushButton* fSaveAs = nullptr;
    QPushButton* fDelete = nullptr;
    QPushButton* fDefault = nullptr;
    QTabWidget* fPages = nullptr;
    TDatePicker* fPeriod = nullptr;
    TfrPersonsSelect* fPeople = nullptr;
    QButtonGroup* fEnters = nullptr;
    QButtonGroup* fExits = nullptr;
    QCheckBox* fMustBeInOut = nullptr;
    QCheckBox* fCalc[4] = {};
    QListWidget* fColumns = nullptr;
    QLineEdit* fMinutes = nullptr;
};
