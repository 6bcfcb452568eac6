/*
 * Runs the setup dialog of a report kind. The constructor builds the scheme area, the main page, a
 * view page for working-time kinds and the buttons, then shows the standard choices, the period
 * and the default scheme. Saved setups are numbered sections of the kind's scheme file (fIni),
 * which fSchemeList lists. The combo box keeps each entry's number as item data; number 0 stands
 * for the standard setup, which LoadStandard produces instead of reading a section. Choices and
 * ShowChoices convert between widgets and TSchemeChoices, skipping the widgets a kind lacks. OK
 * fills fRequest through TakeChoices, and done stores the period on any close.
 */
#include "reportsetupdialog.h"

#include "asktext.h"
#include "chinifile.h"
#include "clock.h"
#include "datepicker.h"
#include "dialogbuttons.h"
#include "globaloptions.h"
#include "helptopics.h"
#include "lateness.h"
#include "messagebox.h"
#include "personsselect.h"
#include "reportsetup.h"
#include "translation.h"
#include "uihelpers.h"
#include "windowplacement.h"
#include "zentroperror.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// The keys of the people selection in a scheme section.
const QString kState = QStringLiteral("State");
const QString kOwners = QStringLiteral("Owners");
const QString kDeparts = QStringLiteral("Departs");
const QString kNullDepart = QStringLiteral("NullDepart");
const QString kZeroDepart = QStringLiteral("0Depart");

// Ids of the two radio buttons in each pass group. Choices reads FirstEnter from riFirst in the
// enter group but LastExit from riLast in the exit group, so one id means opposite fields in the
// two groups.
enum TRadioItem { riFirst = 0, riLast = 1 };

// The date part of TClock::Now(), which both the initial period and the kind's setup check use.
QDate Today() {
    return TClock::Now().date();
}

// Returns the widget it was given, so a new expression can be wrapped in place while it gets its
// object name and accessible name.
template <typename T> T* Named(T* widget, const char* name, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}

} // namespace

namespace {

// The setup dialogs' topics follow the guide's order of the report kinds.
int SetupHelpTopic(TReportKindID kind) {
    // The help topic is htReportSetupFirst plus the kind's position here. For example rkWorkTime,
    // at index 2, gets htReportSetupFirst + 2, and a kind missing from the list gets an offset of
    // 7.
    constexpr TReportKindID guideOrder[] = {rkWorkTimeDev, rkTimesheetDev, rkWorkTime, rkLate,
                                            rkEarly,       rkAbsent,       rkTimesheet};
    const auto* found = std::find(std::begin(guideOrder), std::end(guideOrder), kind);
    return htReportSetupFirst + static_cast<int>(found - std::begin(guideOrder));
}

} // namespace

// Every widget is built before LoadStandard, SetDates and FillSchemes run, because those calls
// write into the widgets.
TfmReportSetup::TfmReportSetup(const TReportKind& kind, TFbStatement& statement, const QString& schemePath,
                               QWidget* owner)
    : QDialog(owner), fKind(kind), fStatement(statement), fIni(std::make_unique<TChINIFile>(schemePath)) {
    setObjectName(QStringLiteral("ReportSetup"));
    setWindowTitle(kind.SetupCaption());
    // Built in the body so that fIni, which it reads through, already exists.
    fSchemeList = std::make_unique<TReportSchemes>(*fIni);

    auto* column = new QVBoxLayout(this);
    column->addWidget(SchemeArea());
    fPages = Named(new QTabWidget(this), "Pages", Tr("Страницы настройки"));
    fPages->addTab(MainPage(), Tr("Основные"));
    // Only working-time kinds get fColumns and fCalc. For other kinds they stay null, which
    // Choices and ShowChoices test through fColumns.
    if (kind.Setup == svWorkTime)
        fPages->addTab(ViewPage(), Tr("Вид отчета"));
    column->addWidget(fPages, 1);
    column->addWidget(ButtonRow());

    // The standard choices come first, so they stay on screen when no default scheme exists or it
    // fails to load.
    LoadStandard();
    // InitialPeriod chooses between a from/to interval and a year/month pair, and each needs its
    // own SetDates overload.
    const TPeriodChoice period = InitialPeriod(GlobalOptions().RepAutoTime, *fIni, Today());
    if (period.IsInterval)
        fPeriod->SetDates(period.From, period.To);
    else
        fPeriod->SetDates(period.Year, period.Month);
    // DefaultIndex is negative when no default is set, and FillSchemes(-1) then selects nothing.
    // The default scheme's contents load later, in showEvent.
    const int defaultIndex = fSchemeList->DefaultIndex();
    FillSchemes(defaultIndex >= 0 ? fSchemeList->Entries()[defaultIndex].Number : -1);
    TranslateWindow(this);
    RememberPlacement(*this, QStringLiteral("ReportSetup"));
}

TfmReportSetup::~TfmReportSetup() = default;

QWidget* TfmReportSetup::SchemeArea() {
    auto* box = Named(new QGroupBox(Tr("Настройки:"), this), "SchemeBox", Tr("Настройки"));
    auto* row = new QHBoxLayout(box);
    fSchemes = Named(new QComboBox(box), "SchemeList", Tr("Сохраненные настройки"));
    fSchemes->setMinimumContentsLength(24);
    row->addWidget(fSchemes, 1);
    // The accessible name drops the accelerator '&' and the trailing "...", so "Сохранить как..."
    // is read as "Сохранить как".
    const auto button = [box, row](const char* caption, const char* name) {
        auto* b = Named(new QPushButton(Tr(caption), box), name,
                        Tr(caption).remove(u'&').remove(QStringLiteral("...")));
        // Without autoDefault, Enter goes to OK (the dialog's default) and not to a scheme button
        // that has focus.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    fSave = button("Сохранить", "SaveScheme");
    fSaveAs = button("Сохранить как...", "SaveSchemeAs");
    fDelete = button("Удалить", "DeleteScheme");
    fDefault = button("По умолчанию...", "DefaultScheme");
    // activated fires only on the operator's choice. The setCurrentIndex call in FillSchemes
    // therefore never loads a scheme by itself.
    connect(fSchemes, &QComboBox::activated, this, &TfmReportSetup::SchemeChosen);
    // Each scheme button runs through RunSchemeAction, so a failing file operation shows its
    // message and the list is reread.
    const auto action = [this](QPushButton* button, void (TfmReportSetup::*run)()) {
        connect(button, &QPushButton::clicked, this, [this, run] { RunSchemeAction(run); });
    };
    action(fSave, &TfmReportSetup::SaveScheme);
    action(fSaveAs, &TfmReportSetup::SaveSchemeAs);
    action(fDelete, &TfmReportSetup::DeleteScheme);
    action(fDefault, &TfmReportSetup::MakeDefault);
    return box;
}

QWidget* TfmReportSetup::MainPage() {
    auto* page = new QWidget(fPages);
    auto* column = new QVBoxLayout(page);
    auto* periodRow = new QHBoxLayout;
    auto* periodLabel = new QLabel(Tr("Период:"), page);
    fPeriod = Named(new TDatePicker(page), "Period", Tr("Период отчета"));
    periodLabel->setBuddy(fPeriod);
    periodRow->addWidget(periodLabel);
    periodRow->addWidget(fPeriod);
    periodRow->addStretch(1);
    column->addLayout(periodRow);

    fPeople = Named(new TfrPersonsSelect(page), "People", Tr("Выбор людей"));
    column->addWidget(fPeople, 1);

    fEnters = RadioBox(page, column, "Если было зафиксировано несколько входов подряд, считать присутствие",
                       {{"С первого входа", riFirst}, {"С последнего входа", riLast}});
    fExits = RadioBox(page, column, "Если было зафиксировано несколько выходов подряд, считать присутствие",
                      {{"До первого выхода", riFirst}, {"До последнего выхода", riLast}});
    // RadioBox parents each group to its group box, which this cast relies on. The box's title
    // becomes its accessible name.
    for (QButtonGroup* group : {fEnters, fExits}) {
        auto* box = static_cast<QGroupBox*>(group->parent());
        box->setAccessibleName(box->title());
    }
    for (QButtonGroup* group : {fEnters, fExits})
        for (QAbstractButton* button : group->buttons())
            button->setAccessibleName(button->text());
    fEnters->parent()->setObjectName(QStringLiteral("Enters"));
    fExits->parent()->setObjectName(QStringLiteral("Exits"));
    fMustBeInOut =
        Named(new QCheckBox(Tr("Считать присутствующим только если зафиксированы И вход И выход"), page),
              "MustBeInOut", Tr("Считать присутствующим только если зафиксированы И вход И выход"));
    column->addWidget(fMustBeInOut);
    // Only lateness kinds get fMinutes; for every other kind it stays null.
    if (fKind.Setup == svLateness)
        column->addWidget(LatenessArea(page));
    return page;
}

QWidget* TfmReportSetup::LatenessArea(QWidget* parent) {
    auto* area = new QWidget(parent);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    // rkLate gets the late-arrival wording, and any other lateness kind gets the early-departure
    // wording.
    const bool late = fKind.ID == rkLate;
    auto* before = new QLabel(late ? Tr("Считать человека опоздавшим, если он опоздал более чем на")
                                   : Tr("Считать человека ушедшим раньше, если он ушел ранее"),
                              area);
    fMinutes = Named(new QLineEdit(area), "Minutes", Tr("Минуты"));
    // The field takes at most two digits and may be empty while being edited. TakeChoices checks
    // the text again when OK is pressed.
    fMinutes->setMaxLength(2);
    fMinutes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), fMinutes));
    // The width fits three zeros plus 12 pixels of frame.
    fMinutes->setFixedWidth(fMinutes->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    before->setBuddy(fMinutes);
    row->addWidget(before);
    row->addWidget(fMinutes);
    row->addWidget(new QLabel(Tr("минут."), area));
    row->addStretch(1);
    return area;
}

QWidget* TfmReportSetup::ViewPage() {
    auto* page = new QWidget(fPages);
    auto* column = new QVBoxLayout(page);
    auto* calcBox = Named(new QGroupBox(Tr("Считать в отчете: "), page), "CalcBox", Tr("Считать в отчете"));
    auto* calcColumn = new QVBoxLayout(calcBox);
    // These are in the order of Calc.Enter, Calc.Exit, Calc.Time and Calc.Zentrop, the order
    // ShowChoices fills them in.
    const char* calcCaptions[4] = {"Время первого прихода", "Время последнего ухода",
                                   "Время, проведенное на территории предприятия", "Рабочее время"};
    const char* calcNames[4] = {"CalcFE", "CalcLE", "CalcTime", "CalcWT"};
    for (int i = 0; i < 4; ++i) {
        fCalc[i] = Named(new QCheckBox(Tr(calcCaptions[i]), calcBox), calcNames[i], Tr(calcCaptions[i]));
        calcColumn->addWidget(fCalc[i]);
    }
    column->addWidget(calcBox);

    auto* columnsBox =
        Named(new QGroupBox(Tr("Видимые колонки: "), page), "ColumnsBox", Tr("Видимые колонки"));
    auto* columnsColumn = new QVBoxLayout(columnsBox);
    fColumns = Named(new QListWidget(columnsBox), "Columns", Tr("Видимые колонки"));
    // These rows are Columns[0..2] in this order, and every row starts checked.
    for (const char* caption : {"ФИО", "Табельный номер", "Подразделение"}) {
        auto* item = new QListWidgetItem(Tr(caption), fColumns);
        item->setCheckState(Qt::Checked);
    }
    // "ФИО" is always shown.
    fColumns->item(0)->setFlags(fColumns->item(0)->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled);
    AddCheckListMenu(*fColumns, Tr("Выделить все"), Tr("Убрать выделение"), Tr("Инвертировать выделение"), 1);
    columnsColumn->addWidget(fColumns);
    column->addWidget(columnsBox, 1);
    return page;
}

QWidget* TfmReportSetup::ButtonRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto* ok = Named(new QPushButton(Tr("OK"), row), "Ok", Tr("OK"));
    auto* help = Named(new QPushButton(Tr("Помощь"), row), "Help", Tr("Помощь"));
    auto* cancel = Named(new QPushButton(Tr("Отмена"), row), "Cancel", Tr("Отмена"));
    ok->setDefault(true);
    layout->addWidget(ok);
    layout->addWidget(help);
    layout->addWidget(cancel);
    // OK goes to Ok rather than accept, so a refusal keeps the dialog open. OK and Отмена both end
    // in done, which stores the period.
    connect(ok, &QPushButton::clicked, this, &TfmReportSetup::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    BindHelpButton(*this, *help, SetupHelpTopic(fKind.ID));
    return row;
}

// Each kind saves under the key set of its setup view; any view other than working time and
// lateness uses the pass keys.
TSchemeKeys TfmReportSetup::Keys() const {
    switch (fKind.Setup) {
    case svWorkTime:
        return skWorkingTime;
    case svLateness:
        return skLateness;
    default:
        return skPasses;
    }
}

// Choices the kind has no widget for keep the TSchemeChoices defaults.
TSchemeChoices TfmReportSetup::Choices() const {
    TSchemeChoices choices;
    choices.MustBeInOut = fMustBeInOut->isChecked();
    choices.FirstEnter = fEnters->checkedId() == riFirst;
    choices.LastExit = fExits->checkedId() == riLast;
    if (fColumns) {
        choices.Calc = {fCalc[0]->isChecked(), fCalc[1]->isChecked(), fCalc[2]->isChecked(),
                        fCalc[3]->isChecked()};
        for (int i = 0; i < 3; ++i)
            choices.Columns[static_cast<std::size_t>(i)] = fColumns->item(i)->checkState() == Qt::Checked;
    }
    if (fMinutes)
        choices.LastTime = fMinutes->text().toInt();
    return choices;
}

void TfmReportSetup::ShowChoices(const TSchemeChoices& choices) {
    fMustBeInOut->setChecked(choices.MustBeInOut);
    // Every group gets one button checked, so checkedId in Choices never returns -1 afterwards.
    fEnters->button(choices.FirstEnter ? riFirst : riLast)->setChecked(true);
    fExits->button(choices.LastExit ? riLast : riFirst)->setChecked(true);
    if (fColumns) {
        const bool calc[4] = {choices.Calc.Enter, choices.Calc.Exit, choices.Calc.Time, choices.Calc.Zentrop};
        for (int i = 0; i < 4; ++i)
            fCalc[i]->setChecked(calc[i]);
        for (int i = 0; i < 3; ++i)
            fColumns->item(i)->setCheckState(
                choices.Columns[static_cast<std::size_t>(i)] || i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    if (fMinutes)
        fMinutes->setText(QString::number(choices.LastTime));
}

// This is what scheme number 0 stands for: default choices and the people frame's default
// selection.
void TfmReportSetup::LoadStandard() {
    ShowChoices(TSchemeChoices());
    fPeople->LoadDefault();
}

// clear and addItem do not emit activated, so refilling the list loads nothing. A negative number
// leaves no entry selected.
void TfmReportSetup::FillSchemes(int selectNumber) {
    fSchemes->clear();
    for (const TSchemeEntry& entry : fSchemeList->Entries())
        fSchemes->addItem(entry.Name, entry.Number);
    fSchemes->setCurrentIndex(selectNumber >= 0 ? fSchemeList->IndexOf(selectNumber) : -1);
    UpdateSchemeButtons();
}

// The item data is the scheme's number, so 0 means the standard setup and a positive number means
// a saved section.
int TfmReportSetup::SelectedNumber() const {
    return fSchemes->currentIndex() < 0 ? -1 : fSchemes->currentData().toInt();
}

// Save and Delete need a saved scheme (number above 0). Default also accepts the standard setup
// (0).
void TfmReportSetup::UpdateSchemeButtons() {
    const int number = SelectedNumber();
    fSave->setEnabled(number > 0);
    fDelete->setEnabled(number > 0);
    fDefault->setEnabled(number >= 0);
}

// The index is ignored; the number comes from the current item.
void TfmReportSetup::SchemeChosen(int index) {
    UpdateSchemeButtons();
    const int number = SelectedNumber();
    if (number < 0)
        return;
    if (number == 0) {
        LoadStandard();
        return;
    }
    try {
        const QString section = TReportSchemes::SectionName(number);
        // A listed scheme whose section is missing counts as a damaged file and falls into the
        // same message as a failed read.
        if (!fIni->SectionExists(section))
            throw EReportSchemeError(QString());
        fPeople->LoadDepartments(section, kState, kOwners, kDeparts, kNullDepart, kZeroDepart, *fIni);
        TSchemeChoices choices;
        choices.Load(*fIni, section, Keys());
        ShowChoices(choices);
    } catch (const std::exception&) {
        AppMessageBox(Tr("Не удалось загрузить настройки т.к. файл настроек поврежден."), mbIconError);
    }
}

void TfmReportSetup::RunSchemeAction(void (TfmReportSetup::*run)()) {
    try {
        (this->*run)();
    } catch (const std::exception& error) {
        // A scheme file that cannot be read back or written (a folder in its place, a full disk):
        // the reason is shown and the list shows what the file holds now.
        ShowErrorMessage(error);
        // The selection is taken before Refill, so FillSchemes can select the same scheme number
        // again afterwards.
        const int selected = SelectedNumber();
        fSchemeList->Refill();
        FillSchemes(selected);
    }
}

// The people selection goes into the section first, and the choices follow under the key set of
// this kind.
void TfmReportSetup::SaveInto(int number) {
    const QString section = TReportSchemes::SectionName(number);
    fPeople->SaveDepartments(section, kState, kOwners, kDeparts, kNullDepart, kZeroDepart, *fIni);
    Choices().Save(*fIni, section, Keys());
}

void TfmReportSetup::SaveScheme() {
    const int number = SelectedNumber();
    // The standard setup (0) and no selection (-1) are not saved.
    if (number <= 0)
        return;
    fSchemeList->PrepareSave(number);
    SaveInto(number);
}

void TfmReportSetup::SaveSchemeAs() {
    const int current = SelectedNumber();
    // The prompt starts from the current name only when a saved scheme is selected.
    QString name = current > 0 ? fSchemes->currentText() : QString();
    // The prompt repeats until it gets a name that is neither empty nor broken across lines, or
    // until the operator cancels.
    for (;;) {
        if (!AskText(Tr("Сохранение настроек"), Tr("Сохранить настройки под именем:"), name))
            return;
        if (name.isEmpty())
            AppMessageBox(Tr("Требуется ввести имя настроек."), mbIconWarning);
        // A pasted text can bring line breaks, which a name in the scheme file cannot hold.
        else if (name.contains(u'\n') || name.contains(u'\r'))
            AppMessageBox(Tr("Имя настроек не может содержать перевод строки."), mbIconWarning);
        else
            break;
    }
    int number = fSchemeList->FindByName(name);
    // Once the operator confirms, a name already in the list is overwritten under its own number.
    if (number > 0) {
        if (AppMessageBox(Tr("Настройки с именем \"") + name + Tr("\" уже существуют\r\nПереписать их?"),
                          mbIconQuestion | mbYesNo) != mrYes)
            return;
        SaveInto(number);
        FillSchemes(number);
        return;
    }
    // The section is written before the name is registered, so a failed write adds no entry to the
    // list.
    number = fSchemeList->NewNumber();
    SaveInto(number);
    fSchemeList->Register(number, name);
    FillSchemes(number);
}

void TfmReportSetup::DeleteScheme() {
    const int number = SelectedNumber();
    if (number <= 0)
        return;
    fSchemeList->Delete(number);
    // The deleted scheme is gone, so nothing is selected afterwards.
    FillSchemes(-1);
}

void TfmReportSetup::MakeDefault() {
    const int number = SelectedNumber();
    if (number < 0)
        return;
    if (AppMessageBox(Tr("Сделать настройки \"") + fSchemes->currentText() +
                          Tr("\" настройками по умолчанию?"),
                      mbIconQuestion | mbYesNo) == mrYes)
        fSchemeList->SetDefault(number);
}

// The people frame reads through the statement only once the dialog shows, and fShown keeps later
// shows from doing it again. A failure is reported and the dialog stays open.
void TfmReportSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (fShown)
        return;
    fShown = true;
    try {
        fPeople->AfterShowInit(fStatement);
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
    }
    // The default scheme is loaded once the dialog shows, as a choice of it would.
    if (SelectedNumber() > 0)
        SchemeChosen(fSchemes->currentIndex());
}

// The checks run in this order: minutes, the kind's own check, then the people. fRequest is
// written as they go, so a refusal leaves it partly filled, and only an accepted dialog's Request
// is complete.
void TfmReportSetup::TakeChoices() {
    const TSchemeChoices choices = Choices();
    TReportRequest& request = fRequest;
    request.Params.MustBeInOut = choices.MustBeInOut;
    request.Params.FirstEnter = choices.FirstEnter;
    // The dialog asks for the last exit, but the request holds the first exit, hence the
    // inversion.
    request.Params.FirstExit = !choices.LastExit;
    request.Calc = choices.Calc;
    request.ColVisibling = choices.Columns;
    SetReportDays(request.Params, {fPeriod->StartDate(), fPeriod->FinishDate()});
    if (fMinutes) {
        const QString refusal = CheckLatenessMinutes(fMinutes->text());
        if (!refusal.isEmpty()) {
            // Focus goes to the field before the throw, so the operator can correct it after the
            // message.
            fMinutes->setFocus();
            throw EReportSetupError(refusal);
        }
        request.Params.LastTime = LatenessMinutes(fMinutes->text());
    }
    fKind.CheckSetup(request, Today());
    // PrepareForOk runs before SelectList, and the list is taken from its result.
    fPeople->PrepareForOk();
    request.Params.IDs = fPeople->SelectList();
    // Units that hold nobody give no list; a report needs somebody to compute.
    if (request.Params.IDs.Count() == 0)
        throw EReportSetupError(Tr("Необходимо выбрать хотя бы одного человека."));
    request.Params.FieldName = fPeople->GetDepartmentsString();
}

// accept is called only after every check in TakeChoices passes; otherwise the refusal is shown
// and the dialog stays open.
void TfmReportSetup::Ok() {
    try {
        TakeChoices();
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return;
    }
    accept();
}

// The period is stored for every result, Отмена included. Interval mode keeps both dates; month
// mode keeps the year and month of the start date.
void TfmReportSetup::done(int result) {
    try {
        const QDate first = fPeriod->StartDate();
        StorePeriod(*fIni, fPeriod->PickMode() == pmInterval
                               ? TPeriodChoice::Interval(first, fPeriod->FinishDate())
                               : TPeriodChoice::MonthOf(first.year(), first.month()));
    } catch (const std::exception&) {
        // A scheme file that cannot be written does not keep the dialog open.
    }
    QDialog::done(result);
}
