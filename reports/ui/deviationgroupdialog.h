#pragma once

#include "deviationgroup.h"
#include "helptopics.h"

#include <QDialog>

#include <vector>

class TEnterCancelHelpButtons;
class TfrDeviationFields;
class TfrPersonsSelect;

// "Ввод отклонения для группы сотрудников": one deviation ("Тип отклонения:", "Начало:", "Конец:",
// "Действует только в рабочее время") for the people chosen in the frame "Сотрудники" ("по
// подразделениям:" or "по сотрудникам:"). "OK" (enabled only with orEditDeviations) enters it
// person by person and reports who was and was not entered when one failed; a refused choice or
// input is shown and the dialog stays.
class TfmDeviationGroup : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htDeviationGroup;

    // Reads the deviation types through statement (the page's, kept while the dialog lives); the
    // people frame is filled when the dialog shows.
    TfmDeviationGroup(TFbStatement& statement, const TDeviationOperator& op, TReloadAfterConflict reload = {},
                      QWidget* parent = nullptr);

    TfrDeviationFields* Fields() const { return fFields; }
    TfrPersonsSelect* People() const { return fPeople; }
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }
    // How the last "OK" ended (empty before the first).
    const TGroupEntryResult& Result() const { return fResult; }

    // "OK": closes the dialog once the deviation has been entered for the chosen people.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildPeopleFrame();
    // The chosen people with the names the report of the entry uses.
    std::vector<TGroupPerson> ChosenPeople() const;

    TFbStatement& fStatement;
    TDeviationOperator fOperator;
    TReloadAfterConflict fReload;
    TGroupEntryResult fResult;
    TfrDeviationFields* fFields = nullptr;
    TfrPersonsSelect* fPeople = nullptr;
    TEnterCancelHelpButtons* fButtons = nullptr;
    bool fShown = false;
};
