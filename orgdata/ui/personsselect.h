#pragma once

#include "globaloptions.h"
#include "peopleselection.h"

#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class TCheckTreeView;
class TChINIFile;
class TFbStatement;

// The people-selection frame every report setup dialog embeds. The user either ticks units in
// the department tree ("Отчет по подразделениям:") or picks persons ("Личный отчет:" and
// "Выбрать..."); the picture button beside the tree turns the ticked units into a list of persons
// and switches to the personal report. The result is the list of person IDs (OWNER.OW_ID) and,
// for the report header, the departments text.
//
// How the host dialog uses it:
//   1. when it shows:             frame->AfterShowInit(statement);
//   2. the saved scheme:          frame->LoadDepartments("Scheme_N", "State", "Owners", "Departs",
//                                                        "NullDepart", "0Depart", ini);
//      or the standard settings:  frame->LoadDefault();
//   3. on OK:                     try { frame->PrepareForOk(); }
//                                 catch (const EZentropError& e) { show e, keep the dialog open }
//                                 then read frame->SelectList() and frame->GetDepartmentsString();
//   4. saving the scheme:         frame->SaveDepartments(same keys, ini);
// The frame keeps the list itself; the host reads it after PrepareForOk.
class TfrPersonsSelect : public QWidget {
    Q_OBJECT
public:
    explicit TfrPersonsSelect(QWidget* parent = nullptr);
    ~TfrPersonsSelect() override;

    // Loads the people table and the OWNER relation through statement (the host's, on its
    // transaction; kept and used again by the buttons and PrepareForOk, so it must outlive the
    // frame's use), rebuilds the tree with the root "<без подразделения>" and starts with nothing
    // ticked, an empty list and "Отчет по подразделениям:". The options give HasSubdivisions and
    // TabFieldName. Raises "Не найдены необходимые поля в Relation. Обратитесь к разработчикам."
    // when the relation lacks the family name or the personnel-number field, or the error of the
    // failing read; the frame then stays as it was.
    void AfterShowInit(TFbStatement& statement, const TGlobalOptions& options = GlobalOptions());

    TEasySelectType EasyState() const { return fSelection.EasyState(); }
    // estDepartment enables the tree and its button and disables "Выбрать..."; estPeople the
    // opposite.
    void SetEasyState(TEasySelectType state);

    // The persons of the ticked units into the list (the mode stays). Raises
    // "Необходимо отметить хотя бы одно подразделение." or "В отмеченные подразделения не входит
    // ни одного человека."; the list then stays as it was.
    void FillSelectListbyWorksites();
    // What the host's OK calls: by departments fills the list as above, by people refuses an empty
    // list with "Необходимо выбрать хотя бы одного человека.". On failure the control to correct
    // gets the focus and the error passes on to be shown.
    void PrepareForOk();

    // A selection saved in a scheme section under the keys the caller names (mode, person IDs,
    // checked units, the root, work site 0); see TPeopleSelection. Call after AfterShowInit.
    void LoadDepartments(const QString& SectionName, const QString& iniState, const QString& iniPeoples,
                         const QString& iniDeparts, const QString& iniNoDepart, const QString& ini0Depart,
                         const TChINIFile& INI);
    void SaveDepartments(const QString& SectionName, const QString& iniState, const QString& iniPeoples,
                         const QString& iniDeparts, const QString& iniNoDepart, const QString& ini0Depart,
                         TChINIFile& INI) const;
    // Nothing ticked, an empty list, "Отчет по подразделениям:".
    void LoadDefault();

    // The departments text of the report header: empty for a personal report; the ticked units
    // in tree order joined by ", ", or "<все>" when every unit is ticked.
    QString GetDepartmentsString() const { return fSelection.GetDepartmentsString(); }
    // The selected person IDs.
    const TIntegerList& SelectList() const { return fSelection.SelectList(); }
    const TPeopleSelection& Selection() const { return fSelection; }
    // The count label from the list: "Выбрано человек: N." or "Не выбрано.".
    void UpdateSelectCount();

    TCheckTreeView* Tree() const { return fTree; }
    QRadioButton* DepartmentsRadio() const { return fByDepartments; }
    QRadioButton* PeopleRadio() const { return fByPeople; }
    QPushButton* ChooseButton() const { return fChoose; }
    QPushButton* FillButton() const { return fFill; }
    QLabel* CountLabel() const { return fCount; }

private:
    void BuildDepartmentsArea(QGridLayout* grid);
    void BuildPeopleArea(QGridLayout* grid);
    void ShowState();
    void OpenPicker();
    void FillAndSwitch();
    TFbStatement& Statement() const;
    QStringList OwnerSelectAll() const;

    TPeopleSelection fSelection;
    TFbStatement* fStatement = nullptr;
    QButtonGroup* fModes;
    QRadioButton* fByDepartments = nullptr;
    QRadioButton* fByPeople = nullptr;
    TCheckTreeView* fTree = nullptr;
    QPushButton* fFill = nullptr;
    QPushButton* fChoose = nullptr;
    QLabel* fCount = nullptr;
};
