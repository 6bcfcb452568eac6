#pragma once

#include "intervalcolorslist.h"
#include "intervallist.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

// A horizontal bar showing the intervals of an interval list on its pixel axis (one pixel = Mul
// minutes), with a ruler of hours and days below it. The operator selects an interval or the gap
// before one by clicking it, drags the active interval's edges or body, and clicks the ruler to
// clear the selection. The slider paints the list's own pixel positions and keeps no copy; a drop
// goes through the list's SetPixels, which may refuse it (the interval then springs back and the
// error is shown).
//
// The slider is exactly as wide as its axis: MaxPixel + 2 (a pixel of border on each side, so
// pixel p sits at x = p + 1); the owner chooses the height.
//
//   TMultiTimeSlider slider(parent, 7 * 1440);
//   slider.Intervals().Add(480, 1020);            // selected, Change(0) raised
//   connect(&slider, &TMultiTimeSlider::Change, page, ...);
//
// The slider subscribes to the list's events (OnGrow, OnChange, OnDelete): a new interval becomes
// the active item, a changed list is redrawn, a deleted active interval leaves the first gap
// active.
class TMultiTimeSlider : public QWidget {
    Q_OBJECT
public:
    // What a drag moves.
    enum TMovingType { mtLeft, mtRight, mtAll };

    static constexpr int kMul = 5;

    // A slider over its own list of maxTime minutes (one day unless told).
    explicit TMultiTimeSlider(QWidget* parent = nullptr, int32_t maxTime = 1440);
    ~TMultiTimeSlider() override;

    // The list shown: the slider's own, or the one given to SetIntervals.
    TMultiIntervalList& Intervals() { return *fIntervals; }
    const TMultiIntervalList& Intervals() const { return *fIntervals; }
    // Shows a list the caller owns (it must outlive the slider or be replaced first), or the
    // slider's own list again for nullptr. The width follows the list's axis; the selection is
    // cleared.
    void SetIntervals(TMultiIntervalList* list);

    // Makes an interval (isWork) or the gap before interval index the active item; -1 clears.
    // Raises nothing.
    void SetIndex(int index, bool isWork);
    int ActiveIndex() const { return fActiveIntervalIndex; }
    bool ActiveIsWork() const { return fIsWork; }
    // Type of the active interval, 0 for a gap or no selection.
    int16_t ActiveIntervalType() const { return fActiveIntervalType; }

    QDate StartDate() const { return fStartDate; }
    // The date of minute 0, for the ruler and the hint.
    void SetStartDate(QDate date);
    void SetUse3DStyle(bool value);
    void SetRestColor(const QColor& color);
    void SetRestColorActiveFrame(const QColor& color);
    const TIntervalColors& GetIntervalColors(int16_t intervalType) const;
    void SetIntervalColors(int16_t intervalType, const TIntervalColors& colors);
    bool HaveColorsIntervalType(int16_t intervalType) const;

    // The hint for an interval whose edges lie at minutes a and b.
    virtual QString HintText(int32_t a, int32_t b) const;
    // Height of the ruler under the bar.
    int RulerHeight() const { return fTextHeight; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The operator (or an insertion, or the deletion of the active interval) changed the active
    // item; index as ActiveIndex().
    void Change(int index);
    // A drag was dropped and the list took the new position.
    void ResizeInterval();

protected:
    TMultiTimeSlider(QWidget* parent, std::unique_ptr<TMultiIntervalList> ownList);

    // The caption of day (0-based) on the ruler's second line.
    virtual QString DayLabel(int day) const;
    // "dd.MM.yyyy" of the day minute lies in.
    QString DateOfMinute(int32_t minute) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TSpan {
        int Left;  // first x
        int Right; // x just after
    };

    void Subscribe();
    void Unsubscribe();
    void AxisChanged();
    void MeasureRuler();
    void ListGrew(int index);
    void ListChanged();
    void ListDeleted(int index);
    void Recompute();
    bool ActiveIntervalValid() const;

    int BarHeight() const;
    TSpan IntervalSpan(int index) const;
    TSpan GapSpan(int index) const;
    void PaintRuler(QPainter& painter, const QRect& clip) const;
    void PaintBar(QPainter& painter, const QRect& clip) const;
    void PaintGap(QPainter& painter, TSpan span, bool active) const;
    void PaintInterval(QPainter& painter, TSpan span, int16_t intervalType, bool active) const;

    // The drag a button press at x would start on the active interval, if any.
    std::optional<TMovingType> DragTypeAt(int x) const;
    void HoverAt(QPoint pos);
    void StartDrag(QPoint pos);
    void DragTo(int x);
    void Drop();
    void UpdateAroundActive();
    void ShowHint(const QString& text, QPoint pos);
    void HideHint();
    int32_t EdgeMinute(int x, bool start) const;

    std::unique_ptr<TMultiIntervalList> fOwnList;
    TMultiIntervalList* fIntervals;
    TIntervalColorsList fColors;
    QDate fStartDate{2000, 1, 1};
    bool f3DStyle = true;
    QColor fRestColor{0, 0, 128};
    QColor fRestColorActiveFrame{Qt::white};

    int fActiveIntervalIndex = -1;
    bool fIsWork = false;
    int16_t fActiveIntervalType = 0;
    int fStart = 0;
    int fFinish = 0;
    int fMin = 0;
    int fMax = 0;
    int fWidth = 0;
    int fSizeBorder = 1;
    bool fResizeLeft = false;
    bool fResizeRight = false;

    TMovingType fMovingType = mtAll;
    bool fMoving = false;
    bool fSelecting = false;
    bool fSelText = false;
    int fMovingStart = 0; // where in the interval the mouse took it
    int fDragX = 0;       // x of the last mouse position a drag followed
    int fSelectPixel = 0;

    QLabel* fHint;
    int fTextHeight = 0;
};

// The slider over an interval list confined to its axis. Days on the ruler and in the hint are
// numbered from 1 unless ShowDate is on.
class TTimeSlider : public TMultiTimeSlider {
    Q_OBJECT
public:
    explicit TTimeSlider(QWidget* parent = nullptr, int32_t maxTime = 1440);

    bool ShowDate() const { return fShowDate; }
    void SetShowDate(bool value);

    QString HintText(int32_t a, int32_t b) const override;

protected:
    QString DayLabel(int day) const override;

private:
    bool fShowDate = false;
};
