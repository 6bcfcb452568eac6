/*
 * Draws an interval list as a horizontal bar with an hour and day ruler beneath it, and turns
 * mouse presses, drags and releases into selections and new pixel positions for that list. The
 * slider reads each interval's position from the list whenever it paints. During a drag only
 * fStart and fFinish change; Drop then writes them back through SetPixels. The list reports
 * changes through the callbacks set in Subscribe, which keep the active item and its drag limits
 * (Recompute) up to date. A tool-tip label shows the minutes of the interval under the mouse or
 * being dragged.
 */
#include "timeslider.h"

#include "uihelpers.h"
#include "zentroperror.h"

#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

constexpr int kMinutesPerDay = 1440;
// One pixel covers kMul minutes, so with kMul = 5 an hour is 12 pixels and a day is 288.
constexpr int kPixelsPerHour = 60 / TMultiTimeSlider::kMul;
constexpr int kHintMaxWidth = 200;

// Division that rounds toward minus infinity; for example -1 / 1440 gives 0 remainder -1, so the
// result is -1. This puts negative minutes on the day before minute 0.
int FloorDiv(int32_t value, int32_t divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// "hh:mm" of the minute within its day.
QString TimeOfDay(int32_t minute) {
    // With floor division the remainder always lies in 0..1439: minute 1500 gives 60, which is
    // "01:00"; minute -30 gives -30 + 1440 = 1410, which is "23:30".
    const int inDay = minute - FloorDiv(minute, kMinutesPerDay) * kMinutesPerDay;
    return QStringLiteral("%1:%2")
        .arg(inDay / 60, 2, 10, QLatin1Char('0'))
        .arg(inDay % 60, 2, 10, QLatin1Char('0'));
}

// A frame of one pixel: topLeft on the top and left edges, bottomRight on the others.
void DrawFrame(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

} // namespace

TMultiTimeSlider::TMultiTimeSlider(QWidget* parent, int32_t maxTime)
    : TMultiTimeSlider(parent, std::make_unique<TMultiIntervalList>(maxTime, kMul)) {}

// fIntervals starts on the owned list; SetIntervals can point it elsewhere later, but fOwnList
// stays alive for a later return to it.
TMultiTimeSlider::TMultiTimeSlider(QWidget* parent, std::unique_ptr<TMultiIntervalList> ownList)
    : QWidget(parent), fOwnList(std::move(ownList)), fIntervals(fOwnList.get()), fHint(new QLabel(this)) {
    setObjectName(QStringLiteral("TimeSlider"));
    setAccessibleName(Tr("Шкала времени"));
    // Taking focus on a click lets focusOutEvent hide a hint that a drag has left showing.
    setFocusPolicy(Qt::ClickFocus);
    // Tracking delivers moves with no button held, so HoverAt can set the cursor and hint.
    setMouseTracking(true);
    // Qt does not clear the widget before paintEvent; the bar and ruler code fills the areas it
    // draws.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The hint floats above the slider like a tool tip but follows the mouse while it drags.
    fHint->setWindowFlags(Qt::ToolTip);
    fHint->setObjectName(QStringLiteral("TimeSliderHint"));
    fHint->setAccessibleName(Tr("Время интервала"));
    fHint->setForegroundRole(QPalette::ToolTipText);
    fHint->setBackgroundRole(QPalette::ToolTipBase);
    fHint->setAutoFillBackground(true);
    fHint->setFrameShape(QFrame::Box);
    fHint->setAlignment(Qt::AlignCenter);
    fHint->hide();

    // The list's callbacks must be set before AxisChanged, which sizes the widget from the list's
    // axis and clears the selection.
    Subscribe();
    AxisChanged();
}

TMultiTimeSlider::~TMultiTimeSlider() {
    // A list the caller owns lives on: it must not call back into a slider that is gone.
    Unsubscribe();
}

void TMultiTimeSlider::SetIntervals(TMultiIntervalList* list) {
    HideHint();
    // Any drag or selection in progress on the old list is dropped with it.
    fMoving = fSelecting = fSelText = false;
    // The old list must stop calling back before fIntervals is pointed at another list.
    Unsubscribe();
    fIntervals = list ? list : fOwnList.get();
    Subscribe();
    AxisChanged();
}

void TMultiTimeSlider::Subscribe() {
    fIntervals->SetOnGrow([this](TMultiIntervalList&, int index) { ListGrew(index); });
    fIntervals->SetOnChange([this](TMultiIntervalList&) { ListChanged(); });
    fIntervals->SetOnDelete([this](TMultiIntervalList&, int index) { ListDeleted(index); });
}

void TMultiTimeSlider::Unsubscribe() {
    fIntervals->SetOnGrow(nullptr);
    fIntervals->SetOnChange(nullptr);
    fIntervals->SetOnDelete(nullptr);
}

void TMultiTimeSlider::AxisChanged() {
    // The axis length fixes the width: MaxPixel + 2, so pixel p draws at x = p + 1 with one border
    // column on each side.
    setFixedWidth(fIntervals->MaxPixel() + 2);
    MeasureRuler();
    SetIndex(-1, false);
}

void TMultiTimeSlider::MeasureRuler() {
    const int text = fontMetrics().height();
    // The ruler holds one text line of hour numbers, plus a second line of day labels when the
    // axis spans more than a day, plus 5 pixels for the ticks the labels sit under.
    fTextHeight = (fIntervals->MaxTime() > kMinutesPerDay ? 2 * text : text) + 5;
    updateGeometry();
}

QSize TMultiTimeSlider::sizeHint() const {
    return {fIntervals->MaxPixel() + 2, fTextHeight + 2 * fontMetrics().height()};
}

QSize TMultiTimeSlider::minimumSizeHint() const {
    return {fIntervals->MaxPixel() + 2, fTextHeight + 8};
}

// ---- the active item ----

bool TMultiTimeSlider::ActiveIntervalValid() const {
    // Only a work interval whose index is inside the list counts; a gap, including the gap after
    // the last interval at index Count, never does.
    return fIsWork && fActiveIntervalIndex >= 0 && fActiveIntervalIndex < fIntervals->Count();
}

void TMultiTimeSlider::SetIndex(int index, bool isWork) {
    // Any negative index becomes -1, and isWork is dropped when there is no index. So (2, false)
    // means the gap before interval 2.
    fActiveIntervalIndex = index < 0 ? -1 : index;
    fIsWork = isWork && fActiveIntervalIndex >= 0;
    Recompute();
    update();
}

// Derives the active item's drag limits from the list as it stands now.
void TMultiTimeSlider::Recompute() {
    const int maxX = fIntervals->MaxPixel() + 1;
    if (!ActiveIntervalValid()) {
        // The active item is cleared when its index lies past Count, or when it was a work
        // interval that is no longer in the list. A gap index up to Count survives. Example: 3
        // intervals, with the work interval at 3 active, are cleared; with the gap 3 active, they
        // are kept.
        if (fActiveIntervalIndex > fIntervals->Count() || (fIsWork && fActiveIntervalIndex >= 0)) {
            fActiveIntervalIndex = -1;
            fIsWork = false;
        }
        fActiveIntervalType = 0;
        fResizeLeft = fResizeRight = false;
        fStart = fFinish = fWidth = 0;
        return;
    }
    const TMinuteInterval pixels = fIntervals->GetPixels(fActiveIntervalIndex);
    const TMinuteInterval range = fIntervals->GetMaxPixels(fActiveIntervalIndex);
    fActiveIntervalType = fIntervals->GetIntervalType(fActiveIntervalIndex);
    // List pixels are shifted by the one-pixel border to widget x; the drag limits from
    // GetMaxPixels are also kept inside 1..maxX.
    fStart = pixels.Start + 1;
    fFinish = pixels.Finish + 1;
    fMin = std::max(range.Start + 1, 1);
    fMax = std::min(range.Finish + 1, maxX);
    fWidth = fFinish - fStart;
    // Width of the grab zone at each edge: 1 pixel for widths up to 3, 2 up to 7, 3 beyond; a
    // 10-pixel interval has 3-pixel zones.
    fSizeBorder = fWidth <= 3 ? 1 : fWidth <= 7 ? 2 : 3;
    fResizeLeft = fStart > 0;
    fResizeRight = fFinish <= maxX;
}

void TMultiTimeSlider::ListGrew(int index) {
    // An interval the list has just inserted becomes the active item, and the page hears of it
    // through Change.
    SetIndex(index, true);
    emit Change(fActiveIntervalIndex);
}

void TMultiTimeSlider::ListChanged() {
    Recompute();
    update();
}

void TMultiTimeSlider::ListDeleted(int index) {
    // When the active work interval is deleted, the first gap becomes active and Change(0) is
    // raised.
    if (fActiveIntervalIndex == index && fIsWork) {
        SetIndex(0, false);
        emit Change(0);
        return;
    }
    // Items after the deleted one, gaps included, move down one index so the same item stays
    // active.
    if (fActiveIntervalIndex > index)
        --fActiveIntervalIndex;
    Recompute();
    update();
}

// ---- appearance ----

void TMultiTimeSlider::SetStartDate(QDate date) {
    fStartDate = date;
    update();
}

void TMultiTimeSlider::SetUse3DStyle(bool value) {
    f3DStyle = value;
    update();
}

void TMultiTimeSlider::SetRestColor(const QColor& color) {
    fRestColor = color;
    update();
}

void TMultiTimeSlider::SetRestColorActiveFrame(const QColor& color) {
    fRestColorActiveFrame = color;
    update();
}

const TIntervalColors& TMultiTimeSlider::GetIntervalColors(int16_t intervalType) const {
    return fColors.Get(intervalType);
}

void TMultiTimeSlider::SetIntervalColors(int16_t intervalType, const TIntervalColors& colors) {
    fColors.Set(intervalType, colors);
    update();
}

bool TMultiTimeSlider::HaveColorsIntervalType(int16_t intervalType) const {
    return fColors.Has(intervalType);
}

void TMultiTimeSlider::changeEvent(QEvent* event) {
    // A new font changes the ruler's line height, so the ruler is measured again before Qt handles
    // the event.
    if (event->type() == QEvent::FontChange)
        MeasureRuler();
    QWidget::changeEvent(event);
}

// ---- texts ----

QString TMultiTimeSlider::DateOfMinute(int32_t minute) const {
    // Floor division keeps negative minutes on the day before fStartDate.
    return fStartDate.addDays(FloorDiv(minute, kMinutesPerDay)).toString(QStringLiteral("dd.MM.yyyy"));
}

QString TMultiTimeSlider::HintText(int32_t a, int32_t b) const {
    return QStringLiteral("(%1) %2 - (%3) %4")
        .arg(DateOfMinute(a), TimeOfDay(a), DateOfMinute(b), TimeOfDay(b));
}

QString TMultiTimeSlider::DayLabel(int day) const {
    return fStartDate.addDays(day).toString(QStringLiteral("dd.MM.yyyy"));
}

// ---- painting ----

int TMultiTimeSlider::BarHeight() const {
    // At least 3 pixels, so the frame leaves one row inside for the intervals.
    return std::max(height() - fTextHeight, 3);
}

TMultiTimeSlider::TSpan TMultiTimeSlider::IntervalSpan(int index) const {
    const int maxX = fIntervals->MaxPixel() + 1;
    int left = 0;
    int right = 0;
    // During a drag the list still holds the old position, so the active interval is drawn from
    // fStart/fFinish instead.
    if (fMoving && fIsWork && index == fActiveIntervalIndex) {
        left = fStart;
        right = fFinish;
    } else {
        const TPracticMinuteInterval& item = fIntervals->Items()[index];
        left = item.PixelStart + 1;
        right = item.PixelFinish + 1;
    }
    return {std::clamp(left, 1, maxX), std::clamp(right, 1, maxX)};
}

TMultiTimeSlider::TSpan TMultiTimeSlider::GapSpan(int index) const {
    // Gap i lies between interval i-1 and interval i. Gap 0 starts at the first column, and gap
    // Count runs to the end of the axis. With 2 intervals there are gaps 0, 1 and 2.
    const int left = index == 0 ? 1 : IntervalSpan(index - 1).Right;
    const int right = index == fIntervals->Count() ? fIntervals->MaxPixel() + 1 : IntervalSpan(index).Left;
    return {left, right};
}

void TMultiTimeSlider::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect clip = event->rect();
    // The ruler is repainted only when the clip reaches below the bar.
    if (clip.bottom() >= BarHeight()) {
        painter.fillRect(QRect(0, BarHeight(), width(), height() - BarHeight()), palette().window());
        PaintRuler(painter, clip);
    }
    if (clip.top() < BarHeight())
        PaintBar(painter, clip);
}

void TMultiTimeSlider::PaintBar(QPainter& painter, const QRect& clip) const {
    const int barHeight = BarHeight();
    DrawFrame(painter, QRect(0, 0, width(), barHeight), palette().color(QPalette::Dark),
              palette().color(QPalette::Light));
    const auto visible = [&](TSpan span) {
        return span.Right >= clip.left() && span.Left <= clip.right() + 1;
    };
    const int count = fIntervals->Count();
    // Gaps and intervals alternate from left to right. The loop stops at the first gap that starts
    // past the clip, which relies on the list being ordered.
    for (int i = 0; i <= count; ++i) {
        const TSpan gap = GapSpan(i);
        if (gap.Left > clip.right() + 1)
            break;
        if (visible(gap))
            PaintGap(painter, gap, !fIsWork && i == fActiveIntervalIndex);
        if (i < count) {
            const TSpan span = IntervalSpan(i);
            if (visible(span))
                PaintInterval(painter, span, fIntervals->Items()[i].IntervalType,
                              fIsWork && i == fActiveIntervalIndex);
        }
    }
}

void TMultiTimeSlider::PaintGap(QPainter& painter, TSpan span, bool active) const {
    // Touching intervals leave an empty gap, and nothing is drawn for it.
    if (span.Right <= span.Left)
        return;
    const QRect rect(span.Left, 1, span.Right - span.Left, BarHeight() - 2);
    painter.fillRect(rect, fRestColor);
    if (active)
        DrawFrame(painter, rect, fRestColorActiveFrame, fRestColorActiveFrame);
}

void TMultiTimeSlider::PaintInterval(QPainter& painter, TSpan span, int16_t intervalType, bool active) const {
    if (span.Right <= span.Left)
        return;
    const TIntervalColors& colors = fColors.Get(intervalType);
    const QRect rect(span.Left, 1, span.Right - span.Left, BarHeight() - 2);
    if (!f3DStyle) {
        painter.fillRect(rect, colors.Normal);
        if (active)
            DrawFrame(painter, rect, colors.ActiveFrame, colors.ActiveFrame);
    } else if (active && rect.width() == 1) {
        painter.fillRect(rect, colors.Line);
    } else {
        painter.fillRect(rect, colors.Normal);
        // The active interval looks pressed in, the others stand out.
        if (active)
            DrawFrame(painter, rect, colors.Shadow, colors.HighLight);
        else
            DrawFrame(painter, rect, colors.HighLight, colors.Shadow);
    }
}

// Ticks every hour under the bar, long ones with the hour every two hours; the day under each
// midnight when the axis is longer than a day.
void TMultiTimeSlider::PaintRuler(QPainter& painter, const QRect& clip) const {
    const int top = BarHeight();
    const int lineHeight = fontMetrics().height();
    const int maxX = fIntervals->MaxPixel() + 1;
    const bool days = fIntervals->MaxTime() > kMinutesPerDay;
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setPen(ink);
    // Drawing starts two hours left of the clip and continues up to four hours past it, so centred
    // labels that spill into the clip are redrawn. For example, clip.left 100 gives (100 - 24) /
    // 12 = 6, so drawing starts at hour 6, x 73.
    const int first = std::max(0, (clip.left() - 2 * kPixelsPerHour) / kPixelsPerHour);
    for (int hour = first; hour * kPixelsPerHour + 1 <= maxX; ++hour) {
        const int x = hour * kPixelsPerHour + 1;
        if (x > clip.right() + 4 * kPixelsPerHour)
            break;
        // Odd hours get a 2-pixel tick. Even hours get a 5-pixel tick and the hour of the day, so
        // hour 26 reads "2".
        if (hour % 2 != 0) {
            painter.fillRect(QRect(x, top, 1, 2), ink);
            continue;
        }
        painter.fillRect(QRect(x, top, 1, 5), ink);
        const QString label = QString::number(hour % 24);
        const int labelWidth = fontMetrics().horizontalAdvance(label);
        // Labels at either end are pushed inward so they are not cut off by the widget edge.
        const int labelLeft = std::clamp(x - labelWidth / 2, 0, width() - labelWidth);
        painter.drawText(QRect(labelLeft, top + 5, labelWidth, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                         label);
        // Each midnight except the axis end gets the day label on the second line, kept 3 pixels
        // inside that day's width.
        if (days && hour % 24 == 0 && x < maxX)
            painter.drawText(QRect(x + 3, top + 5 + lineHeight, 24 * kPixelsPerHour - 6, lineHeight),
                             Qt::AlignLeft | Qt::AlignTop, DayLabel(hour / 24));
    }
}

// ---- the mouse ----

int32_t TMultiTimeSlider::EdgeMinute(int x, bool start) const {
    // An x past either end of the bar gives the interval's stored minute; any other x is turned
    // back into a list pixel and then into a minute.
    const TMinuteInterval own = fIntervals->GetInterval(fActiveIntervalIndex);
    if (start && x <= 0)
        return own.Start;
    if (!start && x > fIntervals->MaxPixel() + 1)
        return own.Finish;
    return fIntervals->MinuteByPixel(x - 1);
}

void TMultiTimeSlider::mousePressEvent(QMouseEvent* event) {
    // Only a left press with no drag in progress is handled here.
    if (event->button() != Qt::LeftButton || fMoving)
        return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    // A press on the ruler only marks that the release should clear the selection.
    if (pos.y() >= BarHeight()) {
        fSelText = true;
        return;
    }
    // The drag limits are read fresh from the list so that a press uses the current positions.
    Recompute();
    StartDrag(pos);
}

std::optional<TMultiTimeSlider::TMovingType> TMultiTimeSlider::DragTypeAt(int x) const {
    // Example: fStart 50, fFinish 60 with a border of 3 gives a left edge at 50..52, a right edge
    // at 58..60 and a body at 53..57. The body can be dragged only when both edges can.
    if (!ActiveIntervalValid() || x < fStart || x > fFinish)
        return std::nullopt;
    const bool leftZone = x < fStart + fSizeBorder;
    const bool rightZone = x > fFinish - fSizeBorder;
    if (leftZone && fResizeLeft)
        return mtLeft;
    if (rightZone && fResizeRight)
        return mtRight;
    if (!leftZone && !rightZone && fResizeLeft && fResizeRight)
        return mtAll;
    return std::nullopt;
}

void TMultiTimeSlider::StartDrag(QPoint pos) {
    const int x = pos.x();
    if (const auto type = DragTypeAt(x)) {
        fMovingType = *type;
        fMoving = true;
        // fMovingStart keeps the grab point, so a body drag moves the interval without jumping it
        // to the mouse.
        fMovingStart = x - fStart;
        fDragX = x;
        ShowHint(HintText(EdgeMinute(fStart, true), EdgeMinute(fFinish, false)), pos);
        return;
    }
    // A press outside any drag zone starts a selection, which is decided on release.
    fSelecting = true;
    fSelectPixel = x - 1;
}

void TMultiTimeSlider::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (fMoving) {
        // A move that does not leave the column of the last one changes nothing: an interval
        // without width must not grow by a mere click.
        if (pos.x() == fDragX)
            return;
        fDragX = pos.x();
        DragTo(pos.x());
        ShowHint(HintText(EdgeMinute(fStart, true), EdgeMinute(fFinish, false)), pos);
    } else if (!fSelecting && !fSelText) {
        HoverAt(pos);
    }
}

// While dragging, fMovingStart holds where in the interval the mouse took it.
void TMultiTimeSlider::DragTo(int x) {
    const int maxX = fIntervals->MaxPixel() + 1;
    switch (fMovingType) {
    case mtLeft:
        // The left edge stays at or right of fMin and at least one pixel before the right edge;
        // the next case keeps the right edge at least one pixel after the left.
        fStart = std::min(std::max(x, fMin), fFinish - 1);
        break;
    case mtRight:
        fFinish = std::max(std::min(x, std::min(maxX, fMax)), fStart + 1);
        break;
    case mtAll:
        // The body keeps its width and stays within [fMin, fMax - fWidth]. For example, fMin 1,
        // fMax 289 and width 24 let the start go no further than 265.
        fStart = std::max(std::min(x - fMovingStart, fMax - fWidth), fMin);
        fFinish = fStart + fWidth;
        break;
    }
    UpdateAroundActive();
}

// Only the moving interval and the gaps on either side of it change during a drag.
void TMultiTimeSlider::UpdateAroundActive() {
    const int index = fActiveIntervalIndex;
    // The repaint runs from the previous interval's right edge to the next one's left edge, one
    // pixel wider on each side.
    const int left = index > 0 ? IntervalSpan(index - 1).Right : 0;
    const int right = index + 1 < fIntervals->Count() ? IntervalSpan(index + 1).Left : width();
    update(QRect(left - 1, 0, right - left + 2, BarHeight()));
}

void TMultiTimeSlider::HoverAt(QPoint pos) {
    if (pos.y() >= BarHeight()) {
        unsetCursor();
        HideHint();
        return;
    }
    const int x = pos.x();
    const auto type = DragTypeAt(x);
    // The arrow means no drag is possible, the split cursor an edge drag, the horizontal cursor a
    // body drag.
    setCursor(!type ? Qt::ArrowCursor : *type == mtAll ? Qt::SizeHorCursor : Qt::SplitHCursor);
    bool isWork = false;
    // IndexbyPixel reports through isWork whether the pixel falls on an interval or a gap.
    const int index = fIntervals->IndexbyPixel(x - 1, isWork);
    if (isWork) {
        const TMinuteInterval interval = fIntervals->GetInterval(index);
        ShowHint(HintText(interval.Start, interval.Finish), pos);
    } else {
        HideHint();
    }
}

void TMultiTimeSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int x = event->position().toPoint().x();
    if (fMoving) {
        fMoving = false;
        Drop();
    } else if (fSelecting) {
        fSelecting = false;
        bool downWork = false;
        bool upWork = false;
        const int down = fIntervals->IndexbyPixel(fSelectPixel, downWork);
        const int up = fIntervals->IndexbyPixel(x - 1, upWork);
        // A selection is made only when press and release fall on the same item of the same kind;
        // -1 means neither fell on an item.
        if (down != -1 && down == up && downWork == upWork) {
            SetIndex(down, downWork);
            emit Change(down);
        }
    } else if (fSelText) {
        fSelText = false;
        SetIndex(-1, false);
        emit Change(-1);
    }
}

void TMultiTimeSlider::Drop() {
    HideHint();
    if (!ActiveIntervalValid())
        return update();
    const TMinuteInterval stored = fIntervals->GetPixels(fActiveIntervalIndex);
    // Widget x goes back to list pixels by undoing the border offset.
    const TMinuteInterval dropped{fStart - 1, fFinish - 1};
    // A click that moved nothing leaves the minutes alone: storing the same pixels would round
    // them to whole pixels.
    if (dropped == stored) {
        update();
        return;
    }
    // The list may refuse the new pixels. Recompute then restores the stored position and the
    // error is shown, and ResizeInterval is not raised.
    try {
        fIntervals->SetPixels(fActiveIntervalIndex, dropped);
    } catch (const EZentropError& error) {
        Recompute();
        update();
        ShowErrorMessage(error);
        return;
    }
    fSizeBorder = fWidth < 5 ? 1 : fWidth > 8 ? 3 : 2;
    emit ResizeInterval();
}

// ---- the hint ----

void TMultiTimeSlider::ShowHint(const QString& text, QPoint pos) {
    const QFontMetrics metrics(fHint->font());
    // The text width is capped at kHintMaxWidth and padded by 20. The hint sits 5 pixels above the
    // slider at the mouse's x, in screen coordinates, because it is a separate tool-tip window.
    const int hintWidth = std::min(metrics.horizontalAdvance(text), kHintMaxWidth) + 20;
    const int hintHeight = metrics.height() + 6;
    const QPoint origin = mapToGlobal(QPoint(pos.x(), 0));
    fHint->setText(text);
    fHint->setGeometry(origin.x(), origin.y() - 5 - hintHeight, hintWidth, hintHeight);
    fHint->show();
}

void TMultiTimeSlider::HideHint() {
    fHint->hide();
}

void TMultiTimeSlider::leaveEvent(QEvent* event) {
    HideHint();
    QWidget::leaveEvent(event);
}

void TMultiTimeSlider::focusOutEvent(QFocusEvent* event) {
    HideHint();
    QWidget::focusOutEvent(event);
}

// ---- TTimeSlider ----

TTimeSlider::TTimeSlider(QWidget* parent, int32_t maxTime)
    : TMultiTimeSlider(parent, std::make_unique<TIntervalList>(maxTime, kMul)) {}

void TTimeSlider::SetShowDate(bool value) {
    fShowDate = value;
    update();
}

QString TTimeSlider::HintText(int32_t a, int32_t b) const {
    if (fShowDate)
        return TMultiTimeSlider::HintText(a, b);
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (Intervals().MaxTime() <= kMinutesPerDay)
        return QStringLiteral("   %1:%2  -   %3:%4").arg(two(a / 60), two(a % 60), two(b / 60), two(b % 60));
    const auto edge = [&](int32_t minute) {
        const int inDay = minute % kMinutesPerDay;
        return QStringLiteral("(%1) %2:%3")
            .arg(minute / kMinutesPerDay + 1)
            .arg(two(inDay / 60), two(inDay % 60));
    };
    return edge(a) + QStringLiteral(" - ") + edge(b);
}

QString TTimeSlider::DayLabel(int day) const {
    // Without dates, ruler days are counted from 1 to match the hint.
    return fShowDate ? TMultiTimeSlider::DayLabel(day) : QString::number(day + 1);
}
