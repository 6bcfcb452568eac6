/*
 * A modal dialog that edits the interval list of a TScheduleEdit in place. A scrollable
 * TMultiTimeSlider draws the list and a legend explains its colours. Two masked hh:mm fields, each
 * with its day label, give the bounds, and buttons add, change or delete intervals. Clicking or
 * resizing on the slider calls ShowSelection, which fills the fields and enables the buttons as
 * SelectionFields decides. The buttons turn the fields into minutes through fEdit.ReadField and
 * run the list change inside Apply, which reports EZentropError. EditScheduleInteractively loads
 * the edit beforehand and saves it only when the dialog is accepted.
 */
#include "intervaleditor.h"

#include "dialogbuttons.h"
#include "intervallist.h"
#include "patterntimes.h"
#include "scheduleedit.h"
#include "timeslider.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Height of the bar area in pixels; the slider's full height adds the ruler on top of it.
constexpr int kBarHeight = 36;
// Widest slider view in pixels; a wider slider scrolls inside a view of this width.
constexpr int kMaxSliderView = 870; // a month scrolls; a few days fit

QString DayText(QDate day) {
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

TfmIntervalEditor::TfmIntervalEditor(TScheduleEdit& edit, QWidget* parent) : QDialog(parent), fEdit(edit) {
    setObjectName(QStringLiteral("IntervalEditor"));
    setWindowTitle(fEdit.Caption());
    setAccessibleName(windowTitle());

    auto* column = new QVBoxLayout(this);
    column->addWidget(SliderArea());
    column->addWidget(LegendArea());
    column->addWidget(FieldsArea());
    column->addWidget(ButtonsArea());
    auto* buttons = new TEnterCancelHelpButtons(*this, HelpContext);
    buttons->Enter()->setText(Tr("ОК"));
    buttons->Enter()->setObjectName(QStringLiteral("OkButton"));
    buttons->Cancel()->setObjectName(QStringLiteral("CancelButton"));
    buttons->Help()->setObjectName(QStringLiteral("HelpButton"));
    column->addWidget(buttons);

    // Besides the texts, ShowField stores each field's day in fStartDay or fFinishDay, which
    // ReadFields later uses to turn hh:mm into minutes.
    ShowField(fStart, fStartDayLabel, fStartDay, fEdit.InitialStartField());
    ShowField(fFinish, fFinishDayLabel, fFinishDay, fEdit.InitialFinishField());
    // The change and delete buttons stay disabled until a selection on the slider enables them.
    fChange->setEnabled(false);
    fDelete->setEnabled(false);
    fStart->setFocus();
}

QWidget* TfmIntervalEditor::SliderArea() {
    fSlider = new TMultiTimeSlider(this);
    // The slider gets the address of fEdit's own list, so changes made through Apply show in the
    // slider directly.
    fSlider->SetIntervals(&fEdit.Intervals());
    fSlider->SetStartDate(fEdit.InitialStartField().Day);
    // Type 1 intervals are drawn in the inter-shift colours, and the legend takes its swatch from
    // the same function.
    fSlider->SetIntervalColors(1, InterShiftIntervalColors());
    fSlider->setFixedHeight(kBarHeight + fSlider->RulerHeight());
    connect(fSlider, &TMultiTimeSlider::Change, this, &TfmIntervalEditor::ShowSelection);
    connect(fSlider, &TMultiTimeSlider::ResizeInterval, this, &TfmIntervalEditor::ShowSelection);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SliderScroll"));
    scroll->setAccessibleName(Tr("Расписание периода"));
    scroll->setWidget(fSlider);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A long period scrolls sideways; the bar gets room of its own below the ruler.
    const bool scrolls = fSlider->width() > kMaxSliderView;
    scroll->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Polishing first makes frameWidth reflect the style in use.
    scroll->ensurePolished();
    const int frame = 2 * scroll->frameWidth();
    scroll->setFixedHeight(fSlider->height() + frame +
                           (scrolls ? scroll->horizontalScrollBar()->sizeHint().height() : 0));
    // A 600-pixel slider gets a 600-pixel view plus the frame; anything wider is capped at 870
    // plus the frame.
    scroll->setMinimumWidth(std::min(fSlider->width(), kMaxSliderView) + frame);
    return scroll;
}

QWidget* TfmIntervalEditor::LegendArea() {
    auto* legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("Legend"));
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
        auto* swatch = new QLabel(legend);
        swatch->setObjectName(QString::fromLatin1(item.name));
        swatch->setAccessibleName(Tr(item.caption));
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

QWidget* TfmIntervalEditor::FieldsArea() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* caption;
        const char* name;
        const char* dayName;
        // Reference members let the loop assign the widgets straight into fStart, fFinish and
        // their day labels.
        QLineEdit*& field;
        QLabel*& dayLabel;
    } fields[] = {
        {"Начало интервала:", "StartEdit", "StartDayLabel", fStart, fStartDayLabel},
        {"Конец интервала:", "FinishEdit", "FinishDayLabel", fFinish, fFinishDayLabel},
    };
    int line = 0;
    for (const auto& f : fields) {
        auto* caption = new QLabel(Tr(f.caption), area);
        f.dayLabel = new QLabel(area);
        f.dayLabel->setObjectName(QString::fromLatin1(f.dayName));
        f.field = new QLineEdit(area);
        f.field->setObjectName(QString::fromLatin1(f.name));
        f.field->setAccessibleName(Tr(f.caption));
        // The mask accepts digits only, in two pairs around a colon; a partly filled text still
        // reaches ReadField, which decides whether it is valid.
        f.field->setInputMask(QStringLiteral("99:99"));
        // The field is the width of "00:00" plus 16 pixels for the frame and cursor.
        f.field->setFixedWidth(f.field->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
        caption->setBuddy(f.field);
        grid->addWidget(caption, line, 0);
        grid->addWidget(f.dayLabel, line, 1);
        grid->addWidget(f.field, line, 2);
        ++line;
    }
    grid->setColumnStretch(3, 1);
    return area;
}

QPushButton* TfmIntervalEditor::Button(const char* name, const char* caption, const char* hint) {
    auto* button = new QPushButton(Tr(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(Tr(hint));
    // With auto-default off, Enter triggers the dialog's default button rather than whichever of
    // these buttons has focus.
    button->setAutoDefault(false);
    return button;
}

QWidget* TfmIntervalEditor::ButtonsArea() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* add = Button("AddButton", "Добавить", "Добавить интервал рабочего времени");
    auto* addShift = Button("AddShiftButton", "Добавить смену", "Добавить межсменный интервал");
    fChange = Button("ChangeButton", "Изменить", "Изменить выделенный интервал");
    fDelete = Button("DeleteButton", "Удалить", "Удалить выделенный интервал");
    // "Добавить" adds a type 0 interval (work time) and "Добавить смену" adds a type 1 interval
    // (inter-shift).
    connect(add, &QPushButton::clicked, this, [this] { AddInterval(0); });
    connect(addShift, &QPushButton::clicked, this, [this] { AddInterval(1); });
    connect(fChange, &QPushButton::clicked, this, &TfmIntervalEditor::ChangeInterval);
    connect(fDelete, &QPushButton::clicked, this, &TfmIntervalEditor::DeleteInterval);
    for (QPushButton* button : {add, addShift, fChange, fDelete})
        row->addWidget(button);
    row->addStretch();
    return area;
}

void TfmIntervalEditor::ShowField(QLineEdit* field, QLabel* dayLabel, QDate& day,
                                  const TScheduleField& value) {
    day = value.Day;
    dayLabel->setText(DayText(value.Day));
    field->setText(value.Text);
    field->setEnabled(value.Enabled);
}

void TfmIntervalEditor::ShowSelection() {
    const TIntervalSelection selection =
        SelectionFields(fEdit.Intervals(), fSlider->ActiveIndex(), fSlider->ActiveIsWork());
    // The fields are rewritten only when SelectionFields returns something to show; the buttons
    // follow CanChange either way.
    if (selection.Shown) {
        ShowField(fStart, fStartDayLabel, fStartDay, fEdit.StartField(selection.Shown->Start));
        ShowField(fFinish, fFinishDayLabel, fFinishDay, fEdit.FinishField(selection.Shown->Finish));
    }
    fChange->setEnabled(selection.CanChange);
    fDelete->setEnabled(selection.CanChange);
}

// Reads start, then finish. On the first failure it shows the error, focuses and selects that
// field, and returns false; a failed start leaves the finish unread and the interval partly
// filled.
bool TfmIntervalEditor::ReadFields(TMinuteInterval& interval) {
    const struct {
        QLineEdit* field;
        QDate day;
        int32_t& value;
    } fields[] = {{fStart, fStartDay, interval.Start}, {fFinish, fFinishDay, interval.Finish}};
    for (const auto& f : fields) {
        try {
            f.value = fEdit.ReadField(f.field->text(), f.day);
        } catch (const EZentropError& error) {
            ShowErrorMessage(error);
            f.field->setFocus();
            f.field->selectAll();
            return false;
        }
    }
    return true;
}

// Catches only EZentropError; focus goes back to the start field, or to the finish field when
// start is disabled. Any other exception propagates.
template <class TAction> void TfmIntervalEditor::Apply(TAction action) {
    try {
        action(fEdit.Intervals());
    } catch (const EZentropError& error) {
        ShowErrorMessage(error);
        (fStart->isEnabled() ? fStart : fFinish)->setFocus();
    }
}

void TfmIntervalEditor::AddInterval(int16_t intervalType) {
    TMinuteInterval interval;
    if (ReadFields(interval))
        Apply([&](TMultiIntervalList& list) { list.Add(interval, intervalType, 0); });
}

void TfmIntervalEditor::ChangeInterval() {
    TMinuteInterval interval;
    // The index is taken before the fields are read, and ShowSelection then refreshes the fields
    // and buttons whether or not a change was made.
    const int index = fSlider->ActiveIndex();
    // Only an active work interval is changed; otherwise nothing is applied.
    if (fSlider->ActiveIsWork() && ReadFields(interval))
        Apply([&](TMultiIntervalList& list) { list.SetInterval(index, interval); });
    ShowSelection();
}

void TfmIntervalEditor::DeleteInterval() {
    const int index = fSlider->ActiveIndex();
    // As with changing, only an active work interval is deleted, and the selection display is
    // refreshed afterwards.
    if (fSlider->ActiveIsWork())
        Apply([&](TMultiIntervalList& list) { list.Delete(index); });
    ShowSelection();
}

TScheduleChangeResult EditScheduleInteractively(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                                QWidget* parent) {
    TScheduleEdit edit(schedule, period);
    edit.Load();
    TfmIntervalEditor editor(edit, parent);
    // A declined dialog returns scDeclined without saving; the changes made to the edit's list are
    // left unsaved. Otherwise the result of Save is returned.
    if (editor.exec() != QDialog::Accepted)
        return scDeclined;
    return edit.Save();
}
