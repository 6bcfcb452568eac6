#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

struct TDayPictureData;

// "Графика" of the passes viewer: one day as a 24-hour time line. The person's stays on the
// territory are bars, the scheduled work of the person's group lies beneath them in another colour,
// and every listed event is a tick labelled with its time and reader; labels of close events are
// staggered onto several lines. Hovering an event shows its row of the event list, hovering a bar
// its times. The control paints the data it is given and keeps no copy of it.
class TDayPicture : public QWidget {
    Q_OBJECT
public:
    explicit TDayPicture(QWidget* parent = nullptr);

    // The day drawn (not owned; it must outlive the control or be replaced); nullptr draws the bare
    // time line.
    void SetPicture(const TDayPictureData* picture);
    const TDayPictureData* Picture() const { return fPicture; }

    // Where things are drawn at the current size: the time line spans TimeLine() from 00:00 at its
    // left edge to 24:00 at its right edge, its height covers the bars and the ticks.
    QRect TimeLine() const { return fTimeLine; }
    // The x of a minute of the day.
    int XOfMinute(double minute) const;
    QRect StayRect(int index) const;
    QRect ScheduledRect(int index) const;
    // The tick of an event and its label.
    int PassX(int index) const;
    QRect PassLabelRect(int index) const { return fLabels.at(static_cast<std::size_t>(index)); }

    // The event (an index into the picture's passes) whose tick or label is under a point, -1 none.
    int PassAt(QPoint point) const;
    // What hovering a point shows: the event's row, a stay's or a scheduled interval's times.
    QString ToolTipAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Relayout();
    void PlaceLabels();
    QString PassLabel(int index) const;
    void UpdateDescription();

    void PaintLegend(QPainter& painter) const;
    void PaintHours(QPainter& painter) const;
    void PaintBands(QPainter& painter) const;
    void PaintPasses(QPainter& painter) const;

    const TDayPictureData* fPicture = nullptr;

    // Geometry of the current size.
    std::vector<QPoint> fLegend; // where each legend entry starts
    int fHoursTop = 0;
    QRect fTimeLine;
    QRect fStayBand;
    QRect fScheduleBand;
    int fLabelsTop = 0;
    int fLabelLine = 0;
    std::vector<QRect> fLabels;
};
