/*
 * Builds the five-page program setup dialog over a copy of the global options, and writes the
 * edits back through EditProgramSettings. The constructor creates every page's controls, then
 * ShowOptions loads the copy into them, and UpdateEnabled ties the field list and the divider to
 * their choices. accept checks two entries, refusing by switching to the page that holds the bad
 * one. Only after both checks pass does it copy every control into the options and remember the
 * page. EditProgramSettings runs the dialog modally, replaces the global options on acceptance and
 * saves them, showing a save error as a warning rather than failing.
 */
#include "programsetupdialog.h"

#include "dialogbuttons.h"
#include "messagebox.h"
#include "metadatacache.h"
#include "translation.h"
#include "uihelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {

// The tab index last accepted, kept for the whole run and shared by every dialog; it starts on the
// first page and only accept changes it.
int gRememberedPage = 0;

// Tab indices in the order the constructor adds the pages; Refuse uses them to bring the page with
// the bad entry forward.
enum TPage { pgGeneral, pgReports, pgWorkTime, pgDepartments, pgInterval };

// An id with no button in the group, such as a stored ShowPasses of 7, leaves the group unchanged.
void Check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

// Report period presets 3 and 4 are older spellings of "the previous day".
int ShownInterval(int repAutoTime) { return repAutoTime >= 3 && repAutoTime <= 5 ? 5 : repAutoTime; }

} // namespace

// ShowOptions touches controls on all five pages, so it runs only after every page exists; the
// remembered page is selected after that.
TfmProgramSetup::TfmProgramSetup(const TGlobalOptions& options, QList<TPersonnelNumberField> candidates,
                                 QWidget* owner)
    : QDialog(owner), fOptions(options), fCandidates(std::move(candidates)), fPages(new QTabWidget(this)) {
    setWindowTitle(Tr("Настройка программы"));
    fPages->addTab(GeneralPage(), Tr("Общие"));
    fPages->addTab(ReportsPage(), Tr("Отчеты"));
    fPages->addTab(WorkTimePage(), Tr("Рабочее время"));
    fPages->addTab(DepartmentsPage(), Tr("Подразделения"));
    fPages->addTab(IntervalPage(), Tr("Отчетный интервал"));

    fButtons = new TEnterCancelHelpButtons(*this, HelpContext);
    fButtons->Help()->setText(Tr("&Help"));
    fDefaults = new QPushButton(Tr("По умолчанию"), this);
    // Not auto-default, so Enter typed into the dialog does not restore the defaults.
    fDefaults->setAutoDefault(false);
    connect(fDefaults, &QPushButton::clicked, this, &TfmProgramSetup::RestoreDefaults);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(fDefaults);
    buttonRow->addWidget(fButtons, 1);

    auto* column = new QVBoxLayout(this);
    column->addWidget(fPages);
    column->addLayout(buttonRow);
    // SetFixedSize keeps the window at the layout's size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    ShowOptions(fOptions);
    fPages->setCurrentIndex(gRememberedPage);
    TranslateWindow(this);
}

QWidget* TfmProgramSetup::GeneralPage() {
    auto* page = new QWidget(fPages);
    auto* column = new QVBoxLayout(page);
    fRefreshPeople = new QCheckBox(Tr("Обновлять страницу \"Люди\" при каждом открытии"), page);
    column->addWidget(fRefreshPeople);

    auto* box = new QGroupBox(Tr("В качестве табельного номера использовать поле "), page);
    auto* grid = new QGridLayout(box);
    fOtherField = new QRadioButton(Tr("Другое:"), box);
    fFields = new QComboBox(box);
    // Each entry shows the translated caption, or the column name when there is none, and carries
    // the column name as item data. Entries keep fCandidates' order, so a combo index is also an
    // index into fCandidates.
    for (const TPersonnelNumberField& field : std::as_const(fCandidates))
        fFields->addItem(field.Caption.isEmpty() ? field.Name : TranslateText(field.Caption), field.Name);
    // Left without text here; ShowOptions gives it one that names the detected field.
    fAutoField = new QRadioButton(box);
    grid->addWidget(fOtherField, 0, 0);
    grid->addWidget(fFields, 0, 1);
    grid->addWidget(fAutoField, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    column->addWidget(box);
    column->addStretch(1);
    // The two radio buttons share the box and are exclusive, so checking either one toggles this
    // one and re-runs UpdateEnabled.
    connect(fOtherField, &QRadioButton::toggled, this, &TfmProgramSetup::UpdateEnabled);
    return page;
}

QWidget* TfmProgramSetup::ReportsPage() {
    auto* page = new QWidget(fPages);
    auto* column = new QVBoxLayout(page);
    fMarkWorkDays = new QCheckBox(
        Tr("Отмечать с помощью \"1\" в отчете \"Стандартный табель\" рабочие дни (иначе отмечаются полностью "
           "отработанные)"),
        page);
    column->addWidget(fMarkWorkDays);
    // The numbers are button ids: ShowOptions checks by them and accept stores the checked one as
    // ShowPasses.
    fShowPasses = RadioBox(page, column, "В списке событий за день показывать ",
                           {{"Все события человека, связанные с проходом", 0},
                            {"Все проходы (включая внутризональные)", 1},
                            {"Межзональные проходы", 2},
                            {"Входы/выходы c рабочего места", 3}});
    column->addStretch(1);
    return page;
}

QWidget* TfmProgramSetup::WorkTimePage() {
    auto* page = new QWidget(fPages);
    auto* column = new QVBoxLayout(page);
    // The ids are the TLatingType values themselves, so accept casts checkedId straight back.
    fLating = RadioBox(page, column, "Считать человека опоздавшим или ушедшим раньше: ",
                       {{"за целый день (рекомендуется)", ltWholeDay},
                        {"в пределах каждого рабочего интервала", ltEveryInterval}});
    column->addStretch(1);
    return page;
}

QWidget* TfmProgramSetup::DepartmentsPage() {
    auto* page = new QWidget(fPages);
    auto* column = new QVBoxLayout(page);
    // Only modes 2 and 3 have buttons; ShowOptions folds any other stored mode into 2.
    fDepartmentFormat = RadioBox(page, column, "Формат столбца \"Подразделение\"",
                                 {{"Подразделение и субподразделение", 2}, {"Полный путь", 3}});
    auto* dividerRow = new QHBoxLayout;
    auto* dividerLabel = new QLabel(Tr("Разделитель:"), page);
    fDivider = new QLineEdit(page);
    fDivider->setMaxLength(9);
    dividerLabel->setBuddy(fDivider);
    dividerRow->addWidget(dividerLabel);
    dividerRow->addWidget(fDivider, 1);
    column->addLayout(dividerRow);
    column->addStretch(1);
    // The divider is enabled once either format is checked, because checkedId is -1 only while no
    // button of the group is checked.
    connect(fDepartmentFormat, &QButtonGroup::idToggled, this, &TfmProgramSetup::UpdateEnabled);
    return page;
}

QWidget* TfmProgramSetup::IntervalPage() {
    auto* page = new QWidget(fPages);
    auto* column = new QVBoxLayout(page);
    // Ids 3 and 4 have no button; ShownInterval maps them to 5, so an old stored value still
    // checks a button.
    fReportInterval = RadioBox(page, column, "Интервал для отчета: ",
                               {{"Как в прошлый раз", 0},
                                {"За предыдущий месяц", 1},
                                {"С начала месяца", 2},
                                {"За предыдущий день", 5},
                                {"С начала дня", 6}});
    column->addStretch(1);
    return page;
}

void TfmProgramSetup::ShowOptions(const TGlobalOptions& options) {
    // The check box shows the inverse of NoOwnerRefresh.
    fRefreshPeople->setChecked(!options.NoOwnerRefresh);
    const bool automatic = options.TabMethod == tmAutomatic;
    (automatic ? fAutoField : fOtherField)->setChecked(true);
    // Cleared first, so a name that matches no candidate leaves no entry selected; accept then
    // refuses the other-field choice until one is picked.
    fFields->setCurrentIndex(-1);
    QString detected = options.TabFieldName;
    // The match is case-insensitive, and index i matches the combo entry because both follow
    // fCandidates' order. detected keeps the raw name when nothing matches.
    for (int i = 0; i < fCandidates.size(); ++i) {
        if (fCandidates[i].Name.compare(options.TabFieldName, Qt::CaseInsensitive) == 0) {
            fFields->setCurrentIndex(i);
            detected = fCandidates[i].Text();
            break;
        }
    }
    QString autoText = Tr("Автоопределять при старте");
    // Only automatic mode names the field. An empty TabFieldName gives " (?)", a matched field
    // gives its Text() in brackets, and an unmatched one gives its raw name.
    if (automatic)
        autoText += options.TabFieldName.isEmpty() ? QStringLiteral(" (?)") : QStringLiteral(" (") + detected + u')';
    fAutoField->setText(autoText);

    fMarkWorkDays->setChecked(options.MarkWorkDays);
    Check(fShowPasses, options.ShowPasses);
    Check(fLating, options.LatingType);
    // Any mode other than 3 shows as 2; for example, a stored 1 checks "Подразделение и
    // субподразделение".
    Check(fDepartmentFormat, options.DepStringMode == 3 ? 3 : 2);
    fDivider->setText(options.DepStringDivider);
    Check(fReportInterval, ShownInterval(options.RepAutoTime));
    // setChecked emits toggled only on a change, so the enabling is brought in line with the new
    // checks explicitly.
    UpdateEnabled();
}

void TfmProgramSetup::RestoreDefaults() {
    // Nothing changes unless the operator answers Yes.
    if (AppMessageBox(Tr("Восстановить настройки по умолчанию?"), mbIconQuestion | mbYesNo) != mrYes)
        return;
    // Only the controls change; the options copy stays as it was until accept, so "Отмена" still
    // discards the defaults. The field list selection and the automatic text are left as they
    // were.
    fAutoField->setChecked(true);
    fRefreshPeople->setChecked(false);
    fMarkWorkDays->setChecked(false);
    Check(fShowPasses, 3);
    Check(fDepartmentFormat, 2);
    fDivider->setText(QStringLiteral("."));
    Check(fReportInterval, 0);
    Check(fLating, ltWholeDay);
}

void TfmProgramSetup::UpdateEnabled() {
    fFields->setEnabled(fOtherField->isChecked());
    fDivider->setEnabled(fDepartmentFormat->checkedId() >= 0);
}

// Shows the page, warns with the translated text and returns false.
bool TfmProgramSetup::Refuse(int page, const char* text) {
    fPages->setCurrentIndex(page);
    AppMessageBox(Tr(text), mbIconWarning | mbOK);
    return false;
}

void TfmProgramSetup::accept() {
    // Named-field mode needs a list entry; the index is -1 when ShowOptions found no match or the
    // list is empty.
    if (fOtherField->isChecked() && fFields->currentIndex() < 0) {
        Refuse(pgGeneral, "Необходимо выбрать поле для использования в качестве табельного номера.");
        return;
    }
    // An empty divider is refused whichever department format is chosen.
    if (fDivider->text().isEmpty()) {
        Refuse(pgDepartments, "Необходимо ввести разделитель.");
        return;
    }
    // The copy changes only now, so that a refused "Ввод" followed by "Отмена" leaves nothing behind.
    if (fOtherField->isChecked()) {
        fOptions.TabMethod = tmNamed;
        // Stores the column name from the item data, upper-cased, not the caption that is shown.
        fOptions.TabFieldName = fFields->currentData().toString().toUpper();
    } else {
        // Automatic mode keeps the previous TabFieldName.
        fOptions.TabMethod = tmAutomatic;
    }
    fOptions.NoOwnerRefresh = !fRefreshPeople->isChecked();
    fOptions.MarkWorkDays = fMarkWorkDays->isChecked();
    fOptions.ShowPasses = fShowPasses->checkedId();
    fOptions.LatingType = static_cast<TLatingType>(fLating->checkedId());
    fOptions.DepStringMode = fDepartmentFormat->checkedId();
    fOptions.DepStringDivider = fDivider->text();
    // Stores 5 for the previous day even when the old value was 3 or 4.
    fOptions.RepAutoTime = fReportInterval->checkedId();
    // Changes only on acceptance, so a cancelled dialog does not move the page the next dialog
    // opens on.
    gRememberedPage = fPages->currentIndex();
    QDialog::accept();
}

int TfmProgramSetup::RememberedPage() { return gRememberedPage; }

bool EditProgramSettings(TFbStatement& statement, TChINIFile& settings, bool reportOpen, QWidget* owner) {
    // The candidates come from the owner relation found through the statement; the dialog edits a
    // copy of the current global options.
    TfmProgramSetup dialog(GlobalOptions(), PersonnelNumberCandidates(GetOwnerRelation(&statement)), owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The global options change before the save, so a failed save below leaves them changed in
    // memory.
    GlobalOptions() = dialog.Options();
    // Only a warning; the open report keeps its department format.
    if (reportOpen)
        AppMessageBox(Tr("Настройки формата столбца подразделения вступят в силу после переоткрытия отчета."),
                      mbIconWarning | mbOK);
    try {
        // A save error does not undo acceptance: its message gets a full stop if it lacks one, so
        // "No access" becomes "No access.", and the function still returns true.
        SaveGlobalOptions(statement, settings);
    } catch (const EZentropError& error) {
        QString text = error.Message();
        if (!text.endsWith(u'.'))
            text += u'.';
        AppMessageBox(text, mbIconWarning | mbOK);
    }
    return true;
}
