/*
 * Draws one day of a person as a widget: a legend, a 24-hour axis, a bar for each stay and each
 * scheduled interval, and a coloured tick per pass with a label of its time and reader. Relayout
 * works out every position from the font and the widget size, then places the labels. It runs on
 * construction, resize, font change and each new picture. paintEvent, the tooltip and the
 * accessible description then read only those stored rectangles and the picture the pointer refers
 * to. PassAt finds a pass first by its label, then by a tick near the pointer.
 */
#include "daypicture.h"

#include "daypasses.h"
#include "timetext.h"
#include "uihelpers.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Space kept free at the edges of the widget.
constexpr int kMargin = 8;
constexpr int kLabelGap = 8;         // between two labels on one line
constexpr int kMaxReaderWidth = 180; // longer reader names are elided in the labels
constexpr int kPickDistance = 4;     // how near a tick the pointer must be
constexpr int kHintLabelLines = 6;

const QColor kStayColor(30, 136, 229);
const QColor kStayEdge(13, 71, 161);
const QColor kScheduleColor(255, 183, 77);
const QColor kScheduleEdge(200, 120, 0);
const QColor kTrackColor(240, 240, 240);
const QColor kGridColor(215, 215, 215);

// Enter and exit have their own colours; pdNone and any other value get grey.
QColor PassColor(TPassDirection direction) {
    switch (direction) {
    case pdEnter:
        return {46, 125, 50};
    case pdExit:
        return {198, 40, 40};
    case pdNone:
        break;
    }
    return {110, 110, 110};
}

// The legend's entries, in order.
enum { lgStay, lgSchedule, lgEnter, lgExit, lgOther, lgCount };

// Every other item, lgOther included, falls to the default text.
QString LegendText(int item) {
    switch (item) {
    case lgStay:
        return Tr("Присутствие на территории");
    case lgSchedule:
        return Tr("Рабочее время по графику");
    case lgEnter:
        return Tr("вход");
    case lgExit:
        return Tr("выход");
    default:
        return Tr("прочие события");
    }
}

// Vertical layout of the parts between the legend and the event labels, from the font.
struct TBands {
    int HoursTop;
    int Axis;
    int StayTop;
    int StayHeight;
    int ScheduleTop;
    int ScheduleHeight;
    int LabelsTop;
    int LabelLine;

    // Each band starts below the one before, with fixed gaps. With a 16-pixel line and
    // legendBottom 40: HoursTop 50, Axis 70, StayTop 76, StayHeight 24, ScheduleTop 105,
    // ScheduleHeight 12, LabelsTop 129, LabelLine 19.
    TBands(const QFontMetrics& fm, int legendBottom) {
        const int line = fm.height();
        HoursTop = legendBottom + 10;
        Axis = HoursTop + line + 4;
        StayTop = Axis + 6;
        StayHeight = line + 8;
        ScheduleTop = StayTop + StayHeight + 5;
        ScheduleHeight = line / 2 + 4;
        LabelsTop = ScheduleTop + ScheduleHeight + 12;
        LabelLine = line + 3;
    }
};

// "hh:mm" of a second of the day (86400 reads 24:00).
QString ClockText(int second) {
    // Drops the seconds: second 3725 is minute 62.
    return MinutesToStr(second / 60);
}

QString SecondsText(int second) {
    // Adds the seconds to the minutes: 3725 reads as minute 62 followed by ":05".
    return MinutesToStr(second / 60) + QStringLiteral(":%1").arg(second % 60, 2, 10, QLatin1Char('0'));
}

QString SpanText(int start, int finish) {
    // Start and finish are minutes, and the bracket holds their difference: 480 and 1020 give a
    // length of 540 minutes.
    return QStringLiteral("%1 – %2 (%3)")
        .arg(MinutesToStr(start), MinutesToStr(finish), MinutesToStr(finish - start));
}

QString StayEndNote(TStayEnd end, bool start) {
    switch (end) {
    // Only put-in and beyond-day ends get a note; a registered end gives empty text, which
    // ToolTipAt leaves out.
    case sePutIn:
        return start ? Tr("вход не зарегистрирован: от начала смены")
                     : Tr("выход не зарегистрирован: до конца смены");
    case seBeyondDay:
        return start ? Tr("с предыдущего дня") : Tr("до следующего дня");
    case seRegistered:
        break;
    }
    return {};
}

// Draws one end of a stay: a registered pass as a solid edge; one put in at a window bound as a
// dashed edge over a hatched tip, so that it stands out from a registered one; a stay going on
// over midnight has no edge.
void PaintStayEdge(QPainter& painter, int x, const QRect& bar, TStayEnd end, bool start) {
    if (end == seBeyondDay)
        return;
    if (end == sePutIn) {
        // The hatch is at most 8 pixels and at most a third of the bar, so a narrow bar keeps most
        // of its colour. At the finish end it lies left of x and ends on it.
        const int tip = std::min(8, bar.width() / 3);
        painter.fillRect(start ? QRect(x, bar.top(), tip, bar.height())
                               : QRect(x - tip + 1, bar.top(), tip, bar.height()),
                         QBrush(Qt::white, Qt::BDiagPattern));
    }
    // Here end is registered or put in; only a registered end gets a solid line.
    painter.setPen(QPen(kStayEdge, 2, end == seRegistered ? Qt::SolidLine : Qt::DashLine));
    painter.drawLine(x, bar.top(), x, bar.bottom());
}

} // namespace

// Relayout runs at once, so the legend and bands have positions before the first paint, even with
// no picture set.
TDayPicture::TDayPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DayPicture"));
    setAccessibleName(Tr("Графика проходов за день"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    Relayout();
}

// Only the pointer is kept, so every later paint, tooltip and layout reads the data it points to.
// A null pointer clears the labels and the description.
void TDayPicture::SetPicture(const TDayPictureData* picture) {
    fPicture = picture;
    Relayout();
    UpdateDescription();
    update();
}

int TDayPicture::XOfMinute(double minute) const {
    // Maps a minute of the day linearly onto the time line: minute 0 is the left edge, a whole day
    // the right edge, and half a day falls midway.
    return fTimeLine.left() + qRound(minute * (fTimeLine.right() - fTimeLine.left()) / kMinutesPerDay);
}

QRect TDayPicture::StayRect(int index) const {
    // at() throws for an index outside the stays.
    const TDayStay& stay = fPicture->Stays.at(static_cast<std::size_t>(index));
    return QRect(QPoint(XOfMinute(stay.Start), fStayBand.top()),
                 QPoint(XOfMinute(stay.Finish), fStayBand.bottom()));
}

QRect TDayPicture::ScheduledRect(int index) const {
    const TMinuteInterval& work = fPicture->Scheduled.at(static_cast<std::size_t>(index));
    return QRect(QPoint(XOfMinute(work.Start), fScheduleBand.top()),
                 QPoint(XOfMinute(work.Finish), fScheduleBand.bottom()));
}

int TDayPicture::PassX(int index) const {
    // Seconds become fractional minutes, so a pass keeps its place within its minute.
    return XOfMinute(fPicture->Passes.at(static_cast<std::size_t>(index)).Second / 60.0);
}

int TDayPicture::PassAt(QPoint point) const {
    if (!fPicture)
        return -1;
    // Labels lie below the time line and are tried first. The index of a label is the index of its
    // pass, since PlaceLabels makes one label per pass in order.
    for (std::size_t i = 0; i < fLabels.size(); ++i)
        if (fLabels[i].contains(point))
            return static_cast<int>(i);
    // A tick is picked only between a little above the axis and the bottom of the time line.
    if (point.y() < fTimeLine.top() - kPickDistance || point.y() > fTimeLine.bottom())
        return -1;
    int nearest = -1;
    // The start distance of kPickDistance + 1 accepts only ticks within kPickDistance pixels.
    // Because the comparison is strict, the earlier pass wins a tie.
    int distance = kPickDistance + 1;
    for (int i = 0; i < static_cast<int>(fPicture->Passes.size()); ++i) {
        const int d = std::abs(PassX(i) - point.x());
        if (d < distance) {
            nearest = i;
            distance = d;
        }
    }
    return nearest;
}

QString TDayPicture::ToolTipAt(QPoint point) const {
    if (!fPicture)
        return {};
    // A pass comes before a stay, and a stay before a scheduled interval, so a tick over a bar
    // shows the pass.
    if (const int pass = PassAt(point); pass >= 0) {
        const TDayPassMark& mark = fPicture->Passes[static_cast<std::size_t>(pass)];
        QStringList lines{Tr("Время: ") + SecondsText(mark.Second), Tr("Событие: ") + mark.Event,
                          Tr("Зона: ") + mark.Zones};
        if (!mark.Type.isEmpty())
            lines << Tr("Тип: ") + mark.Type;
        lines << Tr("Считыватель: ") + mark.Reader;
        return lines.join(u'\n');
    }
    for (int i = 0; i < static_cast<int>(fPicture->Stays.size()); ++i)
        if (StayRect(i).contains(point)) {
            const TDayStay& stay = fPicture->Stays[static_cast<std::size_t>(i)];
            QStringList lines{Tr("Присутствие: ") + SpanText(stay.Start, stay.Finish)};
            for (const QString& note : {StayEndNote(stay.StartEnd, true), StayEndNote(stay.FinishEnd, false)})
                if (!note.isEmpty())
                    lines << note;
            return lines.join(u'\n');
        }
    for (int i = 0; i < static_cast<int>(fPicture->Scheduled.size()); ++i)
        if (ScheduledRect(i).contains(point)) {
            const TMinuteInterval& work = fPicture->Scheduled[static_cast<std::size_t>(i)];
            return Tr("По графику: ") + SpanText(work.Start, work.Finish);
        }
    return {};
}

QSize TDayPicture::sizeHint() const {
    // Hint for one legend line and kHintLabelLines label lines.
    const TBands bands(fontMetrics(), kMargin + fontMetrics().height());
    return {760, bands.LabelsTop + kHintLabelLines * bands.LabelLine + kMargin};
}

QSize TDayPicture::minimumSizeHint() const {
    // The minimum allows for two legend lines and two label lines.
    const TBands bands(fontMetrics(), kMargin + 2 * fontMetrics().height());
    return {360, bands.LabelsTop + 2 * bands.LabelLine + kMargin};
}

bool TDayPicture::event(QEvent* event) {
    // The tooltip is handled here. An empty text hides any tooltip shown, and returning true in
    // both cases keeps QWidget's own tooltip handling from running.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void TDayPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Relayout runs after the base handler, because it reads the new width and height.
    Relayout();
}

void TDayPicture::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font changes line heights and label widths, so every position is recomputed and the
    // widget repainted.
    if (event->type() == QEvent::FontChange) {
        Relayout();
        update();
    }
}

void TDayPicture::Relayout() {
    const QFontMetrics fm = fontMetrics();
    // Room for half an hour label on either side of the line.
    const int left = kMargin + fm.horizontalAdvance(QStringLiteral("00")) / 2 + 2;
    // Right stays at least one pixel past left, so the time line keeps a width on a very narrow
    // widget.
    const int right = std::max(left + 1, width() - left);

    // The legend runs on to another line where the control is narrow.
    fLegend.clear();
    const int sign = fm.height() - 4;
    QPoint at(left, kMargin);
    for (int item = 0; item < lgCount; ++item) {
        const int w = sign + 5 + fm.horizontalAdvance(LegendText(item));
        // An item wraps only when it is not first on its line, so a single item wider than the
        // room still stays put.
        if (at.x() > left && at.x() + w > right) {
            at.setX(left);
            at.ry() += fm.height() + 2;
        }
        fLegend.push_back(at);
        at.rx() += w + 18;
    }

    // The bands start below the last legend line, however many lines the legend took.
    const TBands bands(fm, at.y() + fm.height());
    fHoursTop = bands.HoursTop;
    fStayBand = QRect(QPoint(left, bands.StayTop), QPoint(right, bands.StayTop + bands.StayHeight - 1));
    fScheduleBand =
        QRect(QPoint(left, bands.ScheduleTop), QPoint(right, bands.ScheduleTop + bands.ScheduleHeight - 1));
    // The time line spans from the axis to 4 pixels below the schedule band. Picking and ticks use
    // this height.
    fTimeLine = QRect(QPoint(left, bands.Axis), QPoint(right, fScheduleBand.bottom() + 4));
    fLabelsTop = bands.LabelsTop;
    fLabelLine = bands.LabelLine;
    // Label lines depend on width and height, so labels are placed again on every relayout.
    PlaceLabels();
}

QString TDayPicture::PassLabel(int index) const {
    const TDayPassMark& mark = fPicture->Passes[static_cast<std::size_t>(index)];
    // The reader's name is cut to kMaxReaderWidth pixels, so one long name cannot take a whole
    // line.
    return ClockText(mark.Second) + u' ' +
           fontMetrics().elidedText(mark.Reader, Qt::ElideRight, kMaxReaderWidth);
}

// Labels go right of their tick (left of it near the right edge), each on the first line where it
// does not run into the label before it; when every line is taken, on the line that frees first.
void TDayPicture::PlaceLabels() {
    fLabels.clear();
    if (!fPicture)
        return;
    const QFontMetrics fm = fontMetrics();
    // As many label lines as fit below LabelsTop, but never fewer than one.
    const int lines = std::max(1, (height() - kMargin - fLabelsTop) / fLabelLine);
    // freeFrom[n] is the first x at which line n can take a label; INT_MIN leaves every line open.
    std::vector<int> freeFrom(static_cast<std::size_t>(lines), INT_MIN);
    for (int i = 0; i < static_cast<int>(fPicture->Passes.size()); ++i) {
        const int x = PassX(i);
        const int w = fm.horizontalAdvance(PassLabel(i)) + 4;
        // The label goes left of its tick when on the right it would pass the margin.
        const int left = x + 3 + w > width() - kMargin ? x - 3 - w : x + 3;
        auto line = std::find_if(freeFrom.begin(), freeFrom.end(), [left](int from) { return from <= left; });
        if (line == freeFrom.end())
            line = std::min_element(freeFrom.begin(), freeFrom.end());
        *line = left + w + kLabelGap;
        fLabels.emplace_back(left, fLabelsTop + static_cast<int>(line - freeFrom.begin()) * fLabelLine, w,
                             fm.height());
    }
}

// The description for assistive tools gives the stays, the scheduled intervals and the number of
// passes as text.
void TDayPicture::UpdateDescription() {
    if (!fPicture) {
        setAccessibleDescription({});
        return;
    }
    QStringList stays;
    for (const TDayStay& stay : fPicture->Stays)
        stays << MinutesToStr(stay.Start) + u'-' + MinutesToStr(stay.Finish);
    QStringList work;
    for (const TMinuteInterval& interval : fPicture->Scheduled)
        work << MinutesToStr(interval.Start) + u'-' + MinutesToStr(interval.Finish);
    setAccessibleDescription(
        Tr("Присутствие: ") + (stays.isEmpty() ? Tr("нет") : stays.join(QStringLiteral(", "))) +
        QStringLiteral(". ") + Tr("По графику: ") +
        (work.isEmpty() ? Tr("нет") : work.join(QStringLiteral(", "))) + QStringLiteral(". ") +
        Tr("Событий: ") + QString::number(fPicture->Passes.size()) + u'.');
}

// The empty tracks are filled even without a picture. The parts are drawn in order, so ticks and
// labels come out on top of the bars.
void TDayPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(fStayBand, kTrackColor);
    painter.fillRect(fScheduleBand, kTrackColor);
    PaintLegend(painter);
    PaintHours(painter);
    PaintBands(painter);
    PaintPasses(painter);
}

void TDayPicture::PaintLegend(QPainter& painter) const {
    const QFontMetrics fm = fontMetrics();
    const int size = fm.height() - 4;
    for (int item = 0; item < lgCount; ++item) {
        const QPoint at = fLegend[static_cast<std::size_t>(item)];
        const QRect sign(at.x(), at.y() + 2, size, size);
        switch (item) {
        case lgStay:
        case lgSchedule:
            painter.fillRect(sign, item == lgStay ? kStayColor : kScheduleColor);
            painter.setPen(item == lgStay ? kStayEdge : kScheduleEdge);
            painter.drawRect(sign.adjusted(0, 0, -1, -1));
            break;
        default:
            // Pass items are shown as a vertical line, the way ticks are drawn.
            painter.setPen(QPen(PassColor(item == lgEnter ? pdEnter : item == lgExit ? pdExit : pdNone), 2));
            painter.drawLine(sign.center().x(), sign.top(), sign.center().x(), sign.bottom());
            break;
        }
        painter.setPen(palette().color(QPalette::Text));
        const QString text = LegendText(item);
        painter.drawText(QRect(sign.right() + 6, at.y(), fm.horizontalAdvance(text) + 2, fm.height()),
                         Qt::AlignVCenter, text);
    }
}

void TDayPicture::PaintHours(QPainter& painter) const {
    const QFontMetrics fm = fontMetrics();
    // The step is the first of 1, 2, 3, 4, 6 and 12 hours whose width holds a label, and 12 when
    // none does. Example: 480 pixels give 20 per hour, and a 24-pixel label needs a step of 2.
    const double hourWidth = (fTimeLine.right() - fTimeLine.left()) / 24.0;
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("00")) + 8;
    int step = 1;
    for (const int candidate : {1, 2, 3, 4, 6, 12}) {
        step = candidate;
        if (hourWidth * candidate >= labelWidth)
            break;
    }
    const int axis = fTimeLine.top();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(fTimeLine.left(), axis, fTimeLine.right(), axis);
    // Runs to 24 inclusive, so the right end also gets a tick. Every hour gets a grid line;
    // labelled hours get a longer tick.
    for (int hour = 0; hour <= 24; ++hour) {
        const int x = XOfMinute(hour * 60);
        const bool labelled = hour % step == 0;
        painter.setPen(kGridColor);
        painter.drawLine(x, axis + 1, x, fTimeLine.bottom());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawLine(x, axis - (labelled ? 5 : 3), x, axis);
        if (labelled) {
            const QString text = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
            const int w = fm.horizontalAdvance(text);
            painter.drawText(QRect(x - w / 2 - 1, fHoursTop, w + 2, fm.height()), Qt::AlignCenter, text);
        }
    }
}

void TDayPicture::PaintBands(QPainter& painter) const {
    if (!fPicture)
        return;
    const QFontMetrics fm = fontMetrics();
    for (int i = 0; i < static_cast<int>(fPicture->Scheduled.size()); ++i) {
        const QRect bar = ScheduledRect(i);
        painter.fillRect(bar, kScheduleColor);
        painter.setPen(kScheduleEdge);
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    for (int i = 0; i < static_cast<int>(fPicture->Stays.size()); ++i) {
        const TDayStay& stay = fPicture->Stays[static_cast<std::size_t>(i)];
        const QRect bar = StayRect(i);
        painter.fillRect(bar, kStayColor);
        PaintStayEdge(painter, bar.left(), bar, stay.StartEnd, true);
        PaintStayEdge(painter, bar.right(), bar, stay.FinishEnd, false);
        // The times inside the bar when they fit.
        const QString text = MinutesToStr(stay.Start) + QStringLiteral("–") + MinutesToStr(stay.Finish);
        // The times are drawn only with 8 pixels to spare, so a short stay shows no text.
        if (fm.horizontalAdvance(text) + 8 <= bar.width()) {
            painter.setPen(Qt::white);
            painter.drawText(bar, Qt::AlignCenter, text);
        }
    }
}

void TDayPicture::PaintPasses(QPainter& painter) const {
    if (!fPicture)
        return;
    const QFontMetrics fm = fontMetrics();
    // The message shows only when there are neither passes nor stays, so a day with only scheduled
    // time shows it as well.
    if (fPicture->Passes.empty() && fPicture->Stays.empty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRect(fTimeLine.left(), fLabelsTop, fTimeLine.width(), fm.height()), Qt::AlignCenter,
                         Tr("За день событий нет"));
        return;
    }
    // Ticks and leaders first: a label then covers the leaders of later ticks that pass behind it.
    const int count = static_cast<int>(fPicture->Passes.size());
    for (int i = 0; i < count; ++i) {
        const QColor color = PassColor(fPicture->Passes[static_cast<std::size_t>(i)].Direction);
        const int x = PassX(i);
        painter.setPen(QPen(color, 2));
        painter.drawLine(x, fTimeLine.top() - 3, x, fTimeLine.bottom());
        painter.setPen(QPen(color.lighter(150), 1, Qt::DotLine));
        // fLabels has one rectangle per pass, in the same order, from PlaceLabels.
        painter.drawLine(x, fTimeLine.bottom(), x, fLabels[static_cast<std::size_t>(i)].center().y());
    }
    for (int i = 0; i < count; ++i) {
        const QRect& label = fLabels[static_cast<std::size_t>(i)];
        // The label is filled with the base colour so that it hides the leaders behind it.
        painter.fillRect(label, palette().color(QPalette::Base));
        painter.setPen(PassColor(fPicture->Passes[static_cast<std::size_t>(i)].Direction).darker(120));
        painter.drawText(label, Qt::AlignCenter, PassLabel(i));
    }
}
