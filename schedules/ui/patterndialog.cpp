/*
 * Dialog that edits a TPatternEditor. It has three tabs: the name and the weekly or periodic kind
 * with its day count; a time slider over the editor's interval list with start and finish fields;
 * and a table of holiday reactions. Every control writes straight into the editor; accept writes
 * the name once more and asks the editor whether the dialog may close. The slider holds a pointer
 * to the editor's interval list, so ChangeLength and the destructor detach it around any
 * replacement of that list. Refusals from the editor or from the time conversion arrive as
 * EZentropError; they are shown and focus returns to the field. fReactions is rebuilt from the
 * editor after every reaction change.
 */
#include "patterndialog.h"

#include "dialogbuttons.h"
#include "intervalcolorslist.h"
#include "intervallist.h"
#include "patterneditor.h"
#include "patterntimes.h"
#include "table.h"
#include "tablegrid.h"
#include "timeslider.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// SP_NAME holds 30 characters.
constexpr int kMaxNameLength = 30;
constexpr int kBarHeight = 36;
// Minimum viewport width of the slider's scroll area.
constexpr int kMaxSliderView = 870; // a day or three fit; a longer cycle scrolls

template <class TControl>
TControl* Named(TControl* control, const char* name, const QString& accessibleName) {
    // Sets both the object name and the accessible name, and returns the control so it can be used
    // inline.
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(accessibleName);
    return control;
}

// A field label without its colon, as a screen reader says it.
QString Spoken(const char* caption) {
    // Example: "Тип расписания " becomes "Тип расписания" after trimming, and "Тип праздника:"
    // loses its colon.
    QString text = Tr(caption).trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

} // namespace

TfmPatternDialog::TfmPatternDialog(TPatternEditor& editor, QWidget* parent)
    : QDialog(parent), fEditor(editor) {
    setObjectName(QStringLiteral("PatternDialog"));
    setWindowTitle(fEditor.Caption());
    setAccessibleName(windowTitle());

    fTabs = Named(new QTabWidget(this), "PatternTabs", Tr("Шаблон расписания"));
    fTabs->addTab(BuildGeneralTab(), Tr("Общие"));
    fTabs->addTab(BuildScheduleTab(), Tr("Расписание"));
    // The reactions tab is always built, even when hidden, because ShowReactions, the handlers and
    // the destructor use its members.
    const int reactionsTab = fTabs->addTab(BuildReactionsTab(), Tr("Реакции на праздники"));
    fTabs->setTabVisible(reactionsTab, fEditor.HasReactionChoices());
    // F1 on a tab asks for the tabs' own topic; "Помощь" for the dialog's.
    for (int tab = 0; tab < fTabs->count(); ++tab)
        SetHelpTopic(fTabs->widget(tab), htPatternEditorTabs);

    fButtons = new TEnterCancelHelpButtons(*this, HelpContext);
    fButtons->Enter()->setText(Tr("ОК"));
    fButtons->Enter()->setAccessibleName(Tr("ОК"));
    fButtons->Enter()->setObjectName(QStringLiteral("OkButton"));
    fButtons->Cancel()->setObjectName(QStringLiteral("CancelButton"));
    fButtons->Help()->setObjectName(QStringLiteral("HelpButton"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(fTabs);
    column->addWidget(fButtons);

    // An empty list selects no row; otherwise the first row becomes current.
    ShowReactions(fEditor.Reactions().empty() ? -1 : 0);
    // Fills the information line for the spin box's starting holiday type.
    ShowInformation();
    fName->setFocus();
}

TfmPatternDialog::~TfmPatternDialog() {
    // The grid outlives the table member it shows; the slider lets go of the editor's list.
    fReactionsGrid->SetTable(nullptr);
    fSlider->SetIntervals(nullptr);
}

QWidget* TfmPatternDialog::BuildGeneralTab() {
    auto* tab = Named(new QWidget(this), "GeneralTab", Tr("Общие"));
    auto* column = new QVBoxLayout(tab);
    auto* form = new QFormLayout;
    fName = Named(new QLineEdit(fEditor.Name(), tab), "NameEdit", Spoken("Название шаблона расписания:"));
    fName->setMaxLength(kMaxNameLength);
    // The minimum width is half the width of 30 wide letters plus 24 pixels; the length limit
    // matches the 30-character name.
    fName->setMinimumWidth(fName->fontMetrics().horizontalAdvance(QString(kMaxNameLength, u'ж')) / 2 + 24);
    form->addRow(Tr("Название шаблона расписания:"), fName);
    column->addLayout(form);

    auto* kind = Named(new QGroupBox(Tr("Тип расписания "), tab), "TypeGroup", Spoken("Тип расписания "));
    auto* grid = new QGridLayout(kind);
    fOrdinary = new QRadioButton(Tr("Обыкновенное (недельное)"), kind);
    Named(fOrdinary, "OrdinaryRadio", fOrdinary->text());
    fPeriodic = new QRadioButton(Tr("Периодичное, с периодом (дней)"), kind);
    Named(fPeriodic, "PeriodicRadio", fPeriodic->text());
    fDays = Named(new QSpinBox(kind), "DaysSpin", Tr("Период (дней)"));
    fDays->setRange(TPatternEditor::kMinDays, TPatternEditor::kMaxDays);
    // The range comes from the editor's bounds, and the spin box is enabled only for a periodic
    // schedule.
    fDays->setValue(fEditor.DayCount());
    fDays->setEnabled(fEditor.Periodic());
    (fEditor.Periodic() ? fPeriodic : fOrdinary)->setChecked(true);
    grid->addWidget(fOrdinary, 0, 0, 1, 2);
    grid->addWidget(fPeriodic, 1, 0);
    grid->addWidget(fDays, 1, 1);
    grid->setColumnStretch(2, 1);
    column->addWidget(kind);
    column->addStretch(1);

    // The name reaches the editor on each keystroke; accept writes it again before checking.
    connect(fName, &QLineEdit::textChanged, this, [this](const QString& text) { fEditor.SetName(text); });
    // This fires when the periodic button becomes checked and also when it becomes unchecked, so
    // choosing the weekly kind arrives here as false.
    connect(fPeriodic, &QRadioButton::toggled, this, [this](bool periodic) {
        fDays->setEnabled(periodic);
        ChangeLength(periodic, fDays->value());
    });
    connect(fDays, &QSpinBox::valueChanged, this,
            [this](int days) { ChangeLength(fPeriodic->isChecked(), days); });
    setTabOrder(fName, fOrdinary);
    setTabOrder(fOrdinary, fPeriodic);
    setTabOrder(fPeriodic, fDays);
    return tab;
}

QWidget* TfmPatternDialog::BuildScheduleTab() {
    auto* tab = Named(new QWidget(this), "ScheduleTab", Tr("Расписание"));
    auto* column = new QVBoxLayout(tab);
    column->addWidget(BuildSliderArea(tab));
    column->addWidget(BuildFields(tab));
    column->addWidget(BuildIntervalButtons(tab));
    column->addWidget(BuildLegend(tab));
    column->addStretch(1);
    // Until the slider reports a selection, both fields show minute 0 and Change and Delete stay
    // disabled.
    ShowField(fStart, fStartDay, 0);
    ShowField(fFinish, fFinishDay, 0);
    fChange->setEnabled(false);
    fDelete->setEnabled(false);
    return tab;
}

QWidget* TfmPatternDialog::BuildSliderArea(QWidget* parent) {
    fSlider = Named(new TMultiTimeSlider(parent), "TimeSlider", Tr("Интервалы шаблона"));
    // The slider keeps a pointer into the editor, so whatever replaces the list has to reset this
    // pointer.
    fSlider->SetIntervals(&fEditor.Intervals());
    // Type 1 intervals get the inter-shift colours, which matches AddInterval(1) and the legend.
    fSlider->SetIntervalColors(1, InterShiftIntervalColors());
    fSlider->setFixedHeight(kBarHeight + fSlider->RulerHeight());
    // Both a change of selection and a resize by dragging refresh the fields and the buttons.
    connect(fSlider, &TMultiTimeSlider::Change, this, &TfmPatternDialog::ShowSelection);
    connect(fSlider, &TMultiTimeSlider::ResizeInterval, this, &TfmPatternDialog::ShowSelection);

    auto* scroll = Named(new QScrollArea(parent), "SliderScroll", Tr("Расписание шаблона"));
    scroll->setWidget(fSlider);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar of a longer cycle scrolls sideways; the scroll bar always has its room below it so
    // that changing the length does not move the controls.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The style is applied first so that frameWidth and the scroll bar's size hint are final.
    scroll->ensurePolished();
    const int frame = 2 * scroll->frameWidth();
    // Fixed height: the slider plus the frame on both sides plus the always-present horizontal
    // scroll bar.
    scroll->setFixedHeight(fSlider->height() + frame + scroll->horizontalScrollBar()->sizeHint().height());
    scroll->setMinimumWidth(kMaxSliderView + frame);
    return scroll;
}

QWidget* TfmPatternDialog::BuildLegend(QWidget* parent) {
    auto* legend = Named(new QWidget(parent), "Legend", Tr("Легенда:"));
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(Tr("Легенда:"), legend));
    const struct {
        const char* name;
        const char* caption;
        QColor color;
    } items[] = {
        {"WorkTimeSwatch", "Рабочее время", fSlider->GetIntervalColors(0).Normal},
        {"RestTimeSwatch", "Нерабочее время", QColor(0, 0, 128)},
        {"InterShiftSwatch", "Межсменный интервал", InterShiftIntervalColors().Normal},
    };
    for (const auto& item : items) {
        auto* swatch = Named(new QLabel(legend), item.name, Tr(item.caption));
        swatch->setFixedSize(24, 14);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, item.color);
        swatch->setPalette(palette);
        row->addSpacing(8);
        row->addWidget(swatch);
        row->addWidget(new QLabel(Tr(item.caption), legend));
    }
    row->addStretch();
    return legend;
}

QWidget* TfmPatternDialog::BuildFields(QWidget* parent) {
    auto* area = new QWidget(parent);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* caption;
        const char* name;
        // A reference to each member pointer, so the loop assigns fStart and fFinish themselves.
        QLineEdit*& field;
    } fields[] = {
        {"Начало интервала:", "StartEdit", fStart},
        {"Конец интервала:", "FinishEdit", fFinish},
    };
    for (const auto& f : fields) {
        auto* caption = new QLabel(Tr(f.caption), area);
        f.field = Named(new QLineEdit(area), f.name, Spoken(f.caption));
        // The mask limits input to two digit pairs around a colon. PatternFieldToMinutes checks
        // the value only when it is read.
        f.field->setInputMask(QStringLiteral("99:99"));
        f.field->setFixedWidth(f.field->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
        // The buddy lets the caption's mnemonic move focus to the field.
        caption->setBuddy(f.field);
        row->addWidget(caption);
        row->addWidget(f.field);
        row->addSpacing(16);
    }
    row->addStretch();
    return area;
}

QPushButton* TfmPatternDialog::Button(QWidget* parent, const char* name, const char* caption,
                                      const char* hint) {
    // When a hint is given it serves as both the accessible name and the tooltip; otherwise the
    // caption does.
    auto* button = Named(new QPushButton(Tr(caption), parent), name, hint ? Tr(hint) : Tr(caption));
    if (hint)
        button->setToolTip(Tr(hint));
    // A focused button here does not become the default, so Enter still goes to the dialog's
    // default button.
    button->setAutoDefault(false);
    return button;
}

QWidget* TfmPatternDialog::BuildIntervalButtons(QWidget* parent) {
    auto* area = new QWidget(parent);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* add = Button(area, "AddIntervalButton", "Добавить", "Добавить интервал рабочего времени");
    auto* addShift = Button(area, "AddShiftButton", "Добавить смену", "Добавить межсменный интервал");
    fChange = Button(area, "ChangeIntervalButton", "Изменить", "Изменить выделенный интервал");
    fDelete = Button(area, "DeleteIntervalButton", "Удалить", "Удалить выделенный интервал");
    // 0 is a work-time interval and 1 an inter-shift one, as coloured in BuildSliderArea.
    connect(add, &QPushButton::clicked, this, [this] { AddInterval(0); });
    connect(addShift, &QPushButton::clicked, this, [this] { AddInterval(1); });
    connect(fChange, &QPushButton::clicked, this, &TfmPatternDialog::ChangeInterval);
    connect(fDelete, &QPushButton::clicked, this, &TfmPatternDialog::DeleteInterval);
    for (QPushButton* button : {add, addShift, fChange, fDelete})
        row->addWidget(button);
    row->addStretch();
    return area;
}

QWidget* TfmPatternDialog::BuildReactionsTab() {
    auto* tab = Named(new QWidget(this), "ReactionsTab", Tr("Реакции на праздники"));
    auto* column = new QVBoxLayout(tab);
    auto* controls = new QHBoxLayout;
    auto* typeCaption = new QLabel(Tr("Тип праздника:"), tab);
    fHolidayType = Named(new QSpinBox(tab), "HolidayTypeSpin", Spoken("Тип праздника:"));
    fHolidayType->setRange(0, 9999);
    typeCaption->setBuddy(fHolidayType);
    auto* reactionCaption = new QLabel(Tr("Реакция:"), tab);
    fReaction = Named(new QComboBox(tab), "ReactionCombo", Spoken("Реакция:"));
    for (const TReactionChoice& choice : fEditor.ReactionChoices())
        fReaction->addItem(choice.Name, choice.Id);
    reactionCaption->setBuddy(fReaction);
    controls->addWidget(typeCaption);
    controls->addWidget(fHolidayType);
    controls->addSpacing(16);
    controls->addWidget(reactionCaption);
    controls->addWidget(fReaction, 1);
    column->addLayout(controls);

    auto* buttons = new QHBoxLayout;
    auto* add = Button(tab, "AddReactionButton", "Добавить");
    fReplaceReaction = Button(tab, "ReplaceReactionButton", "Заменить");
    auto* remove = Button(tab, "DeleteReactionButton", "Удалить");
    for (QPushButton* button : {add, fReplaceReaction, remove})
        buttons->addWidget(button);
    buttons->addStretch();
    column->addLayout(buttons);

    fInformation = Named(new QLabel(tab), "InformationLabel", Tr("Праздники выбранного типа"));
    fInformation->setWordWrap(true);
    column->addWidget(fInformation);

    fReactions.AddColumn(std::make_unique<TColumn>())->Name = Tr("Тип праздника");
    fReactions.AddColumn(std::make_unique<TColumn>())->Name = Tr("Реакция");
    fReactionsGrid = Named(new THeaderedTableGrid(tab), "ReactionsGrid", Tr("Реакции на праздники"));
    // Range selection lets DeleteReactions remove several rows at once.
    fReactionsGrid->SetOptions(fReactionsGrid->Options() | tgoRangeSelect);
    fReactionsGrid->SetTable(&fReactions);
    column->addWidget(fReactionsGrid, 1);

    connect(fHolidayType, &QSpinBox::valueChanged, this, &TfmPatternDialog::ShowInformation);
    connect(add, &QPushButton::clicked, this, &TfmPatternDialog::AddReaction);
    connect(fReplaceReaction, &QPushButton::clicked, this, &TfmPatternDialog::ReplaceReaction);
    connect(remove, &QPushButton::clicked, this, &TfmPatternDialog::DeleteReactions);
    connect(fReactionsGrid, &THeaderedTableGrid::CurrentRowChanged, this,
            &TfmPatternDialog::ReactionRowChosen);
    connect(fReactionsGrid, &THeaderedTableGrid::SelChange, this, &TfmPatternDialog::UpdateReactionButtons);
    return tab;
}

// ChangeLength is called from the radio and spin-box handlers; it replaces the editor's interval
// list for the new kind or length.
void TfmPatternDialog::ChangeLength(bool periodic, int days) {
    // The editor frees the old list when it makes the new one: the slider shows its own meanwhile.
    fSlider->SetIntervals(nullptr);
    try {
        if (periodic)
            fEditor.SetDayCount(days);
        fEditor.SetPeriodic(periodic);
    } catch (...) {
        fSlider->SetIntervals(&fEditor.Intervals());
        throw;
    }
    fSlider->SetIntervals(&fEditor.Intervals());
    // The selection indexes belonged to the old list, so the fields and buttons are refreshed.
    ShowSelection();
}

void TfmPatternDialog::ShowField(QLineEdit* field, int& day, int minute) {
    // The minute offset is split into a day and a time text; the day is remembered for ReadFields.
    const TPatternTimeField value = PatternTimeToField(minute);
    day = value.Day;
    field->setText(value.Text);
}

void TfmPatternDialog::ShowSelection() {
    const TIntervalSelection selection =
        SelectionFields(fEditor.Intervals(), fSlider->ActiveIndex(), fSlider->ActiveIsWork());
    // When nothing is shown, the fields keep their previous text.
    if (selection.Shown) {
        ShowField(fStart, fStartDay, selection.Shown->Start);
        ShowField(fFinish, fFinishDay, selection.Shown->Finish);
    }
    fChange->setEnabled(selection.CanChange);
    fDelete->setEnabled(selection.CanChange);
}

bool TfmPatternDialog::ReadFields(TMinuteInterval& interval) {
    const struct {
        QLineEdit* field;
        int day;
        int32_t& value;
    } fields[] = {{fStart, fStartDay, interval.Start}, {fFinish, fFinishDay, interval.Finish}};
    // Start is read before Finish, and the first refusal stops the loop with the interval only
    // partly filled.
    for (const auto& f : fields) {
        try {
            f.value = PatternFieldToMinutes(f.day, f.field->text());
        } catch (const EZentropError& error) {
            ShowErrorMessage(error);
            f.field->setFocus();
            f.field->selectAll();
            return false;
        }
    }
    return true;
}

template <class TAction> void TfmPatternDialog::Apply(TAction action) {
    // Only EZentropError is caught here; any other exception propagates out of the button handler.
    try {
        action(fEditor.Intervals());
    } catch (const EZentropError& error) {
        ShowErrorMessage(error);
        fStart->setFocus();
    }
}

void TfmPatternDialog::AddInterval(int16_t intervalType) {
    TMinuteInterval interval;
    if (ReadFields(interval))
        Apply([&](TMultiIntervalList& list) { list.Add(interval, intervalType, 0); });
}

void TfmPatternDialog::ChangeInterval() {
    TMinuteInterval interval;
    const int index = fSlider->ActiveIndex();
    // Only a work interval is changed, and nothing is written if a field is refused. The selection
    // is refreshed in every case.
    if (fSlider->ActiveIsWork() && ReadFields(interval))
        Apply([&](TMultiIntervalList& list) { list.SetInterval(index, interval); });
    ShowSelection();
}

void TfmPatternDialog::DeleteInterval() {
    const int index = fSlider->ActiveIndex();
    // Only a work interval can be deleted; otherwise the click just refreshes the fields.
    if (fSlider->ActiveIsWork())
        Apply([&](TMultiIntervalList& list) { list.Delete(index); });
    ShowSelection();
}

void TfmPatternDialog::ShowReactions(int currentRow) {
    fReactions.Clear();
    for (const TPatternReaction& reaction : fEditor.Reactions())
        fReactions.AddRow({reaction.HolidayType, reaction.ReactionName});
    fReactionsGrid->UpdateData();
    fReactionsGrid->AutoWidth(true);
    // An out-of-range row, such as −1, leaves no current row. The real row is mapped to the grid's
    // view index before it is set.
    if (currentRow >= 0 && currentRow < fReactions.RowCount())
        fReactionsGrid->SetRealRow(fReactionsGrid->View().RealToIndex(currentRow));
    UpdateReactionButtons();
}

void TfmPatternDialog::ReactionRowChosen(int row) {
    // A row outside the editor's list only refreshes the buttons.
    if (row >= 0 && row < static_cast<int>(fEditor.Reactions().size())) {
        const TPatternReaction& reaction = fEditor.Reactions()[static_cast<std::size_t>(row)];
        fHolidayType->setValue(reaction.HolidayType);
        fReaction->setCurrentIndex(reaction.ChoiceIndex);
    }
    UpdateReactionButtons();
}

void TfmPatternDialog::ShowInformation() {
    fInformation->setText(fEditor.ReactionInformationLine(fHolidayType->value()));
}

void TfmPatternDialog::UpdateReactionButtons() {
    // Replace needs at least one row and at most one selected.
    fReplaceReaction->setEnabled(fReactions.RowCount() > 0 && fReactionsGrid->SelCount() <= 1);
}

void TfmPatternDialog::AddReaction() {
    if (fReaction->currentIndex() < 0)
        return;
    // When the editor refuses, the table is not rebuilt. Otherwise the new last row becomes
    // current.
    if (fEditor.AddReaction(fHolidayType->value(), fReaction->currentIndex()))
        ShowReactions(static_cast<int>(fEditor.Reactions().size()) - 1);
}

void TfmPatternDialog::ReplaceReaction() {
    const int row = fReactionsGrid->RealRow();
    if (row < 0 || fReaction->currentIndex() < 0)
        return;
    if (fEditor.ReplaceReaction(row, fHolidayType->value(), fReaction->currentIndex()))
        ShowReactions(row);
}

void TfmPatternDialog::DeleteReactions() {
    std::vector<int> rows;
    for (int i = 0; i < fReactions.RowCount(); ++i)
        if (fReactionsGrid->View().PhisicalSelected(i))
            rows.push_back(i);
    // With nothing range-selected, the current row is deleted.
    if (rows.empty() && fReactionsGrid->RealRow() >= 0)
        rows.push_back(fReactionsGrid->RealRow());
    if (rows.empty())
        return;
    fEditor.DeleteReactions(rows);
    // The row at the first deleted index stays current, clamped to the new last row. Example:
    // deleting rows 2 and 3 out of 4 leaves 2 rows, so min(2, 1) = 1; an emptied list gives −1 and
    // no current row.
    ShowReactions(std::min(rows.front(), static_cast<int>(fEditor.Reactions().size()) - 1));
}

void TfmPatternDialog::accept() {
    fEditor.SetName(fName->text());
    // On refusal the dialog stays open, with the General tab shown and the name field focused.
    if (!fEditor.CheckCanClose()) {
        fTabs->setCurrentIndex(0);
        fName->setFocus();
        return;
    }
    QDialog::accept();
}
