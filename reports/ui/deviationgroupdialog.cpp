/*
 * Enters one deviation for many people at once. The constructor reads the deviation types through
 * the statement, builds the shared fields, a people frame and the buttons, and starts the fields
 * from the current moment; the people frame is filled at the first show. accept checks the people
 * choice, the operator's right and the input in that order, then hands the chosen people, the
 * input and the reload callback to EnterDeviationForGroup and keeps its result. The dialog closes
 * after any completed entry, with a message when the result has a report.
 */
#include "deviationgroupdialog.h"

#include "clock.h"
#include "deviationfields.h"
#include "dialogbuttons.h"
#include "messagebox.h"
#include "peopletable.h"
#include "personsselect.h"
#include "phisicaltable.h"
#include "timetext.h"
#include "uihelpers.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmDeviationGroup::TfmDeviationGroup(TFbStatement& statement, const TDeviationOperator& op,
                                     TReloadAfterConflict reload, QWidget* parent)
    : QDialog(parent), fStatement(statement), fOperator(op), fReload(std::move(reload)) {
    setObjectName(QStringLiteral("DeviationGroup"));
    setWindowTitle(Tr("Ввод отклонения для группы сотрудников"));
    setAccessibleName(windowTitle());
    fFields = new TfrDeviationFields(LoadDeviationTypes(statement), this);
    fButtons = new TEnterCancelHelpButtons(*this, HelpContext);
    fButtons->setObjectName(QStringLiteral("DialogButtons"));
    fButtons->Enter()->setText(Tr("OK"));
    fButtons->Enter()->setObjectName(QStringLiteral("OkButton"));
    // Without the right "OK" is disabled; accept checks the right again, since it can be reached
    // without the button.
    fButtons->Enter()->setEnabled(fOperator.Can(orEditDeviations));
    fButtons->Cancel()->setObjectName(QStringLiteral("CancelButton"));
    fButtons->Help()->setObjectName(QStringLiteral("HelpButton"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(fFields);
    column->addSpacing(6);
    column->addWidget(BuildPeopleFrame(), 1);
    column->addWidget(fButtons);
    // These two links put the people frame between the fields and "OK" in the tab order.
    setTabOrder(fFields->LastField(), fPeople->DepartmentsRadio());
    setTabOrder(fPeople->ChooseButton(), fButtons->Enter());

    fFields->SetInput(TDeviationInput::Initial(TClock::Now()));
    fFields->FirstField()->setFocus();
}

QWidget* TfmDeviationGroup::BuildPeopleFrame() {
    auto* box = new QGroupBox(Tr("Сотрудники"), this);
    box->setObjectName(QStringLiteral("PeopleBox"));
    auto* column = new QVBoxLayout(box);
    fPeople = new TfrPersonsSelect(box);
    // The frame speaks of reports; here it chooses employees.
    fPeople->DepartmentsRadio()->setText(Tr("по подразделениям:"));
    fPeople->DepartmentsRadio()->setAccessibleName(fPeople->DepartmentsRadio()->text());
    fPeople->PeopleRadio()->setText(Tr("по сотрудникам:"));
    fPeople->PeopleRadio()->setAccessibleName(fPeople->PeopleRadio()->text());
    column->addWidget(fPeople);
    return box;
}

void TfmDeviationGroup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // std::exchange returns the old flag, so the frame is filled on the first show only; a failure
    // is shown and the dialog stays open with an empty frame.
    if (std::exchange(fShown, true))
        return;
    try {
        fPeople->AfterShowInit(fStatement);
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
    }
}

std::vector<TGroupPerson> TfmDeviationGroup::ChosenPeople() const {
    const TIntegerList& ids = fPeople->SelectList();
    // Names come from the shared people table; a person missing from it keeps the id as name, so
    // id 42 is reported as "42".
    const TPhisicalTable* table = GetPeopleTable(&fStatement);
    std::vector<TGroupPerson> people;
    people.reserve(static_cast<std::size_t>(ids.Count()));
    for (int i = 0; i < ids.Count(); ++i) {
        TGroupPerson person{ids.Get(i), QString::number(ids.Get(i))};
        // The name columns follow each other: last name, first name, middle name.
        if (const int row = table->Columns(pcOwnerID).IndexOfData(person.Id); row >= 0)
            person.Name = ShortPersonName(table->Columns(pcLastName).GetString(row),
                                          table->Columns(pcLastName + 1).GetString(row),
                                          table->Columns(pcLastName + 2).GetString(row));
        people.push_back(std::move(person));
    }
    return people;
}

void TfmDeviationGroup::accept() {
    try {
        // By departments the list is made from the ticked units first; an empty choice is refused.
        fPeople->PrepareForOk();
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return;
    }
    // A refused input has already been shown and focused by InputPasses, so the dialog simply
    // stays.
    if (!fOperator.Can(orEditDeviations) || !fFields->InputPasses())
        return;
    try {
        TWaitCursor wait;
        // fResult is assigned only when the entry returns, so after an exception it still holds
        // the previous outcome and the dialog stays open.
        fResult = EnterDeviationForGroup(fStatement, fOperator, ChosenPeople(), fFields->Input(), fReload);
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return;
    }
    // Whoever was entered stays entered: the dialog closes either way, and the report says who was
    // left out.
    if (const QString report = fResult.Report(); !report.isEmpty())
        AppMessageBox(report, (fResult.Entered.empty() ? mbIconError : mbIconWarning) | mbOK);
    QDialog::accept();
}
