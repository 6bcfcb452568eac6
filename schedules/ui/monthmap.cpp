/*
 * Draws the month grid declared in monthmap.h and turns mouse and key input into a selected run of
 * days. The grid's size comes from the current font: DayWidth gives square cells and TableTop
 * gives the header height. DayRect and DayAt convert between day indexes and cells, shifted by the
 * column of the 1st (StartDay). Mouse and key handlers share fSelStart, fSelLength and fAnchor,
 * and every run they make goes through SelectRun. Only those handlers emit SelChanged. ShowMonth
 * clears the marks on a real change of month and pulls the selection back inside the new month.
 */
#include "monthmap.h"

#include "uihelpers.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace {

// The header's weekday names, Monday first, in Russian like the rest of the program whatever the
// system's locale.
QString WeekdayName(int column) {
    // standaloneDayName counts 1 = Monday … 7 = Sunday, so column 0 is Monday.
    return QLocale(QLocale::Russian).standaloneDayName(column + 1, QLocale::ShortFormat).toUpper();
}

constexpr int kColumns = 7;
// A 31-day month whose 1st falls on a Sunday (column 6) reaches cell 6 + 30 = 36, which is the
// sixth row.
constexpr int kRows = 6;
constexpr int kTextMargin = 2;

// Dark fills (the page's blue selection) would swallow black numbers: those get white ones.
QColor ReadableOn(const QColor& fill, const QColor& preferred) {
    // These are the Rec. 601 luma weights. A navy fill (0, 0, 128) gives about 0.057 and black
    // gives 0, so the gap is under 0.4 and the fill is below 0.5: the number is drawn white.
    const auto luminance = [](const QColor& c) {
        return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
    };
    if (std::abs(luminance(fill) - luminance(preferred)) >= 0.4)
        return preferred;
    return luminance(fill) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

// The colours start from the palette and stay that way until the Set…Color methods replace them.
TMonthMap::TMonthMap(QWidget* parent)
    : QWidget(parent), fSetColor(palette().color(QPalette::Button)),
      fEmptyColor(palette().color(QPalette::Base)), fDateColor(palette().color(QPalette::ButtonText)),
      fSelColor(palette().color(QPalette::Highlight)) {
    setObjectName(QStringLiteral("MonthMap"));
    setAccessibleName(Tr("Дни месяца"));
    setFocusPolicy(Qt::StrongFocus);
    // Because the policy is fixed, the widget is always as large as sizeHint, which depends on the
    // font.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TMonthMap::SetYear(int year) {
    // The current month is kept. ShowMonth does nothing when neither the year nor the month
    // changes, so the marks survive.
    ShowMonth(year, fMonth);
}

void TMonthMap::SetMonth(int month) {
    // Out-of-range months are clamped, so 13 becomes 12 and 0 becomes 1.
    ShowMonth(fYear, std::clamp(month, 1, 12));
}

void TMonthMap::ShowMonth(int year, int month) {
    if (year == fYear && month == fMonth)
        return;
    fYear = year;
    fMonth = month;
    fSetted.fill(false);
    // Example: the 31st (index 30) is selected and the month becomes February 2004 (last index
    // 28), so the selection becomes index 28 with length 1. A run starting at 20 with length 10
    // shrinks to min(10, 28 + 1 − 20) = 9.
    if (fSelStart >= 0) {
        if (fSelStart > GetDayCount()) {
            fSelStart = GetDayCount();
            fSelLength = 1;
        } else {
            fSelLength = std::min(fSelLength, GetDayCount() + 1 - fSelStart);
        }
    }
    // A drag in progress ends, so a later mouse move cannot extend a run from the old month.
    fSelecting = false;
    update();
}

int TMonthMap::GetDayCount() const {
    // February 2004 has 29 days, so this returns 28.
    return QDate(fYear, fMonth, 1).daysInMonth() - 1;
}

int TMonthMap::StartDay() const {
    return QDate(fYear, fMonth, 1).dayOfWeek() - 1;
}

bool TMonthMap::GetSetted(int index) const {
    // The range check keeps the index inside the month and inside the 31-element array.
    return index >= 0 && index <= GetDayCount() && fSetted[index];
}

void TMonthMap::SetSetted(int index, bool value) {
    // An unchanged value causes no repaint; a real change repaints only that day's cell.
    if (index < 0 || index > GetDayCount() || fSetted[index] == value)
        return;
    fSetted[index] = value;
    update(DayRect(index));
}

void TMonthMap::SetSelStart(int index) {
    if (index < 0) {
        fSelStart = -1;
        fSelLength = 0;
    } else {
        fSelStart = std::min(index, GetDayCount());
        fSelLength = 1;
    }
    // The anchor moves with the start, so the next Shift+arrow extends from this day; −1 clears it
    // too.
    fAnchor = fSelStart;
    update();
}

void TMonthMap::SetSelLength(int length) {
    if (fSelStart < 0)
        return;
    // Example: in February 2004, start 25 with length 10 gives clamp(10, 1, 4) = 4, ending on the
    // 29th.
    fSelLength = std::clamp(length, 1, GetDayCount() + 1 - fSelStart);
    update();
}

void TMonthMap::SetSetColor(const QColor& color) {
    fSetColor = color;
    update();
}

void TMonthMap::SetEmptyColor(const QColor& color) {
    fEmptyColor = color;
    update();
}

void TMonthMap::SetDateColor(const QColor& color) {
    fDateColor = color;
    update();
}

void TMonthMap::SetSelColor(const QColor& color) {
    fSelColor = color;
    update();
}

int TMonthMap::DayWidth() const {
    // Room for a day number and for the header's weekday name.
    int widest = fontMetrics().horizontalAdvance(QStringLiteral("99"));
    for (int column = 0; column < kColumns; ++column)
        widest = std::max(widest, fontMetrics().horizontalAdvance(WeekdayName(column)));
    // Cells are square, since DayRect uses this width for the height as well.
    return widest + 8;
}

int TMonthMap::TableTop() const {
    return fontMetrics().boundingRect(QStringLiteral("СБ")).height() + 4;
}

QRect TMonthMap::DayRect(int index) const {
    const int cell = index + StartDay();
    const int size = DayWidth();
    // Example: 1 February 2004 is a Sunday (StartDay 6). Index 0 is cell 6, which is row 0, column
    // 6; index 1 is cell 7, which is row 1, column 0.
    return QRect((cell % kColumns) * size, TableTop() + (cell / kColumns) * size, size, size);
}

int TMonthMap::DayAt(QPoint point) const {
    const int size = DayWidth();
    if (point.x() < 0 || point.y() < TableTop() || point.x() >= kColumns * size)
        return -1;
    const int row = (point.y() - TableTop()) / size;
    if (row >= kRows)
        return -1;
    // Blank cells before the 1st give a negative index and cells after the last day give one above
    // GetDayCount; both fall out as −1 below.
    const int index = row * kColumns + point.x() / size - StartDay();
    return index >= 0 && index <= GetDayCount() ? index : -1;
}

QSize TMonthMap::sizeHint() const {
    return {kColumns * DayWidth() + 1, TableTop() + kRows * DayWidth() + 1};
}

bool TMonthMap::IsSelected(int index) const {
    // The run is half-open: start through start + length − 1.
    return fSelStart >= 0 && index >= fSelStart && index < fSelStart + fSelLength;
}

void TMonthMap::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    PaintHeader(painter);
    // Blank cells outside the month are not painted.
    for (int index = 0; index <= GetDayCount(); ++index)
        PaintDay(painter, index);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus frame encloses the day grid only, not the header.
        option.rect = QRect(0, TableTop(), kColumns * DayWidth() + 1, kRows * DayWidth() + 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

void TMonthMap::PaintHeader(QPainter& painter) const {
    painter.setPen(palette().color(QPalette::WindowText));
    for (int column = 0; column < kColumns; ++column) {
        const QRect rect(column * DayWidth(), 0, DayWidth(), TableTop());
        painter.drawText(rect, Qt::AlignCenter, WeekdayName(column));
    }
}

void TMonthMap::PaintDay(QPainter& painter, int index) const {
    const QRect cell = DayRect(index);
    // Selection takes precedence over marking, and marking over the empty colour.
    const QColor fill = IsSelected(index) ? fSelColor : fSetted[index] ? fSetColor : fEmptyColor;
    painter.fillRect(cell, fill);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(cell);
    painter.setPen(ReadableOn(fill, fDateColor));
    painter.drawText(cell.adjusted(kTextMargin, kTextMargin, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     QString::number(index + 1));
}

void TMonthMap::SelectRun(int from, int to) {
    fSelStart = std::min(from, to);
    // The ends can come in either order: from 10 to 3 gives start 3 with length 8.
    fSelLength = std::abs(to - from) + 1;
    update();
}

void TMonthMap::mousePressEvent(QMouseEvent* event) {
    // Focus is taken even off the days, so the arrow keys work after any click.
    setFocus(Qt::MouseFocusReason);
    const int day = DayAt(event->position().toPoint());
    if (day < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        fAnchor = day;
        fSelecting = true;
        // SelChanged is held back until the button is released.
        SelectRun(day, day);
    } else if (event->button() == Qt::RightButton && !IsSelected(day)) {
        fAnchor = day;
        SelectRun(day, day);
        emit SelChanged();
    }
}

void TMonthMap::mouseMoveEvent(QMouseEvent* event) {
    if (!fSelecting)
        return;
    const int day = DayAt(event->position().toPoint());
    // Moving off the month shrinks the run back to the anchor day.
    SelectRun(fAnchor, day < 0 ? fAnchor : day);
}

void TMonthMap::mouseReleaseEvent(QMouseEvent* event) {
    // Releases of other buttons do not end a left-button drag.
    if (!fSelecting || event->button() != Qt::LeftButton)
        return;
    fSelecting = false;
    const int day = DayAt(event->position().toPoint());
    SelectRun(fAnchor, day < 0 ? fAnchor : day);
    emit SelChanged();
}

void TMonthMap::mouseDoubleClickEvent(QMouseEvent* event) {
    const int day = DayAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && day >= 0)
        emit DayDoubleClicked(day);
}

void TMonthMap::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard the menu opens over the first selected day.
    const QPoint local = event->reason() == QContextMenuEvent::Mouse || fSelStart < 0
                             ? event->pos()
                             : DayRect(fSelStart).center();
    emit ContextMenuRequested(mapToGlobal(local));
}

void TMonthMap::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        // Up and Down move by one week, which is one row.
        step = -kColumns;
        break;
    case Qt::Key_Down:
        step = kColumns;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // With no selection, the first arrow key selects the 1st.
    if (fSelStart < 0) {
        SetSelStart(0);
        emit SelChanged();
        return;
    }
    // The moving end is the one away from the anchor of the run.
    const int anchor = fAnchor == fSelStart + fSelLength - 1 ? fAnchor : fSelStart;
    const int end = anchor == fSelStart ? fSelStart + fSelLength - 1 : fSelStart;
    // Steps past either edge stop there: Up from index 3 gives −4, which clamps to 0.
    const int moved = std::clamp(end + step, 0, GetDayCount());
    if (event->modifiers() & Qt::ShiftModifier) {
        fAnchor = anchor;
        SelectRun(anchor, moved);
    } else {
        // Without Shift the run collapses to the moved day, which becomes the new anchor.
        fAnchor = moved;
        SelectRun(moved, moved);
    }
    emit SelChanged();
}

void TMonthMap::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
