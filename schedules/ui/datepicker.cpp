/*
 * Builds a panel for picking a report period. A mode button sits beside a stacked widget whose
 * page 0 is a month combo with a year spin box and whose page 1 is a pair of date edits. fPickMode
 * decides which controls StartDate and FinishDate read. ShowMode is the one place that sets
 * fPickMode, switches the page and redraws the button. Each SetDates overload fills one page and
 * then shows it, and the button converts the current period into the other form. Both pages must
 * exist before ShowMode or any date read runs, so the constructor builds them first.
 */
#include "datepicker.h"

#include "clock.h"
#include "uihelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// One year range is shared by the year spin box and both date edits, so a month picked on one page
// can always be shown on the other.
constexpr int kMinYear = 2000;
constexpr int kMaxYear = 9999;
// Logical size of the glyph; the pixmap itself is scaled by the device pixel ratio.
constexpr int kGlyphSize = 16;

// Combo index i stands for month i + 1, and StartDate relies on that order.
const char* const kMonthNames[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                   "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// The mode button's glyphs, drawn in the button's text colour so that they follow the theme: a
// calendar sheet for a month, a span between two bounds for an interval.
QIcon ModeGlyph(TPickMode mode, const QWidget& button) {
    // Keeps the glyph sharp on high-DPI screens: at ratio 2 the pixmap holds 32×32 pixels, while
    // drawing still uses 16×16 coordinates.
    const qreal ratio = button.devicePixelRatioF();
    QPixmap pixmap(QSize(kGlyphSize, kGlyphSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor ink = button.palette().color(QPalette::ButtonText);
    painter.setPen(QPen(ink, 1));
    // Month glyph: a sheet outline, a filled header band, and a 3 × 4 grid of day dots at x 3, 6,
    // 9, 12 and y 7, 9, 11.
    if (mode == pmPeriod) {
        painter.drawRect(1, 2, 13, 12);
        painter.fillRect(1, 2, 14, 3, ink);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                painter.fillRect(3 + column * 3, 7 + row * 2, 2, 1, ink);
    } else {
        // Interval glyph: two vertical bounds at x 1 and 14 with a horizontal line between them at
        // y 8, which gets an arrowhead at each end pointing out towards the bounds.
        painter.drawLine(1, 3, 1, 12);
        painter.drawLine(14, 3, 14, 12);
        painter.drawLine(3, 8, 12, 8);
        painter.drawLine(3, 8, 6, 5);
        painter.drawLine(3, 8, 6, 11);
        painter.drawLine(12, 8, 9, 5);
        painter.drawLine(12, 8, 9, 11);
    }
    return QIcon(pixmap);
}

} // namespace

TDatePicker::TDatePicker(QWidget* parent)
    : QWidget(parent), fModeButton(new QToolButton(this)), fAreas(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("DatePicker"));
    setAccessibleName(Tr("Выбор периода"));

    fModeButton->setObjectName(QStringLiteral("PickModeButton"));
    fModeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fModeButton->setAccessibleDescription(Tr("Переключает выбор месяца и выбор интервала дат"));
    connect(fModeButton, &QToolButton::clicked, this, &TDatePicker::TogglePickMode);

    // The page order is fixed here: ShowMode maps month mode to index 0 and interval mode to index
    // 1.
    fAreas->addWidget(MonthArea());
    fAreas->addWidget(IntervalArea());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fModeButton);
    row->addWidget(fAreas);
    row->addStretch(1);

    // The button keeps the width of its longer caption, so that the fields do not shift.
    int buttonWidth = 0;
    // Shows each caption once to measure it, and keeps the larger size hint as the minimum width.
    for (const TPickMode mode : {pmInterval, pmPeriod}) {
        ShowMode(mode);
        buttonWidth = std::max(buttonWidth, fModeButton->sizeHint().width());
    }
    fModeButton->setMinimumWidth(buttonWidth);

    // The constructor opens in month mode on today's month. The interval edits are then seeded
    // with that month's first and last day, for example 01.03.2027 and 31.03.2027. This works only
    // because the mode is still month mode here, so StartDate and FinishDate read the month
    // controls.
    const QDate today = TClock::Now().date();
    SetDates(today.year(), today.month());
    fStart->setDate(StartDate());
    fFinish->setDate(FinishDate());
}

// Must run before any SetDates(int, int) call, because that overload and StartDate use fMonth and
// fYear.
QWidget* TDatePicker::MonthArea() {
    auto* area = new QWidget(fAreas);
    fMonth = new QComboBox(area);
    fMonth->setObjectName(QStringLiteral("MonthCombo"));
    fMonth->setAccessibleName(Tr("Месяц"));
    for (const char* name : kMonthNames)
        fMonth->addItem(Tr(name));
    fYear = new QSpinBox(area);
    fYear->setObjectName(QStringLiteral("YearSpin"));
    fYear->setAccessibleName(Tr("Год"));
    // QSpinBox clamps setValue to this range, so SetDates(1999, 5) shows the year 2000.
    fYear->setRange(kMinYear, kMaxYear);

    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fMonth);
    row->addWidget(fYear);
    row->addStretch(1);
    return area;
}

QWidget* TDatePicker::IntervalArea() {
    auto* area = new QWidget(fAreas);
    fStart = DateEdit(area, "StartDateEdit", "Начальная дата");
    fFinish = DateEdit(area, "FinishDateEdit", "Конечная дата");
    auto* dash = new QLabel(QStringLiteral("–"), area);
    dash->setObjectName(QStringLiteral("IntervalDash"));
    dash->setAccessibleName(Tr("по"));

    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fStart);
    row->addWidget(dash);
    row->addWidget(fFinish);
    row->addStretch(1);
    return area;
}

// A Russian locale gives the calendar popup Russian month and day names. The date range matches
// the year spin box.
QDateEdit* TDatePicker::DateEdit(QWidget* parent, const char* name, const char* accessibleName) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(Tr(accessibleName));
    edit->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    edit->setDateRange(QDate(kMinYear, 1, 1), QDate(kMaxYear, 12, 31));
    return edit;
}

void TDatePicker::SetDates(QDate start, QDate finish) {
    fStart->setDate(start);
    fFinish->setDate(finish);
    ShowMode(pmInterval);
}

// The month is clamped before it becomes an index: 0 selects January (index 0) and 13 selects
// December (index 11).
void TDatePicker::SetDates(int year, int month) {
    fYear->setValue(year);
    fMonth->setCurrentIndex(qBound(1, month, 12) - 1);
    ShowMode(pmPeriod);
}

QDate TDatePicker::StartDate() const {
    // In month mode the date is built from the controls: combo index 2 with year 2027 gives
    // 01.03.2027.
    return fPickMode == pmInterval ? fStart->date() : QDate(fYear->value(), fMonth->currentIndex() + 1, 1);
}

QDate TDatePicker::FinishDate() const {
    if (fPickMode == pmInterval)
        return fFinish->date();
    const QDate first = StartDate();
    // Gets the last day through daysInMonth, so February 2028 ends on the 29th.
    return QDate(first.year(), first.month(), first.daysInMonth());
}

void TDatePicker::SetPickModeEnabled(bool enabled) {
    // Only the button is disabled; SetDates called from code still switches the mode.
    fModeButton->setEnabled(enabled);
}

bool TDatePicker::PickModeEnabled() const {
    return fModeButton->isEnabled();
}

// The icon is redrawn on every switch because the glyph depends on the mode and on the button's
// current palette.
void TDatePicker::ShowMode(TPickMode mode) {
    fPickMode = mode;
    fAreas->setCurrentIndex(mode == pmPeriod ? 0 : 1);
    fModeButton->setText(mode == pmPeriod ? Tr("Период") : Tr("Интервал"));
    fModeButton->setAccessibleName(fModeButton->text());
    fModeButton->setIcon(ModeGlyph(mode, *fModeButton));
}

void TDatePicker::TogglePickMode() {
    if (fPickMode == pmPeriod) {
        // StartDate and FinishDate are evaluated as arguments before SetDates changes the mode, so
        // both still read the month controls.
        SetDates(StartDate(), FinishDate());
    } else {
        const QDate start = fStart->date();
        SetDates(start.year(), start.month());
    }
}
