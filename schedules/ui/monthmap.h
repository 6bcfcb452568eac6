#pragma once

#include <QColor>
#include <QWidget>

#include <array>

// A one-month calendar grid: a header of weekday names, Monday first, and six rows of seven days.
// Each day is filled with the selection colour, the colour of marked days or the colour of
// unmarked days, and shows its number. The operator selects a run of days by dragging with the
// left button (or with the arrow keys, Shift extending the run); the right button on a day outside
// the run selects that day alone before the context menu opens. The map only paints which days it
// is told are marked; the page that owns it keeps the schedule and calls the domain.
//
//   auto* map = new TMonthMap(page);
//   map->SetYear(2004);
//   map->SetMonth(2);            // February 2004: GetDayCount() == 28 (index of the 29th)
//   map->SetSetted(0, true);     // the 1st is marked
//   connect(map, &TMonthMap::SelChanged, page, ...);
//
// Days are 0-based indexes throughout (0 = the 1st of the month).
class TMonthMap : public QWidget {
    Q_OBJECT
public:
    explicit TMonthMap(QWidget* parent = nullptr);

    int Year() const { return fYear; }
    int Month() const { return fMonth; }
    // Both keep the selection inside the month: a start beyond the last day moves to the last day
    // with length 1, a run that overflows the month is shortened. A real change of month clears
    // the marks, since they belonged to the month shown before.
    void SetYear(int year);
    void SetMonth(int month);

    // Index of the last day of the month (27 … 30).
    int GetDayCount() const;
    // Column of the 1st: 0 = Monday … 6 = Sunday.
    int StartDay() const;

    // Whether a day is marked; days outside the month are never marked and cannot be set.
    bool GetSetted(int index) const;
    void SetSetted(int index, bool value);

    // First selected day, −1 when nothing is selected, and the number of selected days.
    int SelStart() const { return fSelStart; }
    int SelLength() const { return fSelLength; }
    // Selects that one day (clamped into the month); −1 clears the selection.
    void SetSelStart(int index);
    // Lengthens or shortens the run from its start, keeping it inside the month (at least 1 day).
    void SetSelLength(int length);

    void SetSetColor(const QColor& color);
    void SetEmptyColor(const QColor& color);
    void SetDateColor(const QColor& color);
    void SetSelColor(const QColor& color);

    // The cell of a day in widget coordinates, and the day under a point (−1 outside the month).
    QRect DayRect(int index) const;
    int DayAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The operator finished changing the selection (a drag, a right click, a key). Calls of
    // SetSelStart/SetSelLength and month changes do not raise it.
    void SelChanged();
    // The context menu was asked for (right button, menu key); globalPos is where it should open.
    // The selection already holds the day it acts on.
    void ContextMenuRequested(QPoint globalPos);
    // A day was double-clicked with the left button.
    void DayDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int DayWidth() const;
    int TableTop() const;
    void PaintHeader(QPainter& painter) const;
    void PaintDay(QPainter& painter, int index) const;
    void ShowMonth(int year, int month);
    // Selects the run between two days given in any order and repaints.
    void SelectRun(int from, int to);
    bool IsSelected(int index) const;

    int fYear = 2000;
    int fMonth = 1;
    std::array<bool, 31> fSetted{};
    QColor fSetColor;
    QColor fEmptyColor;
    QColor fDateColor;
    QColor fSelColor;
    int fSelStart = -1;
    int fSelLength = 0;
    // The day a drag or a Shift+arrow run is anchored at while it goes on.
    int fAnchor = -1;
    bool fSelecting = false;
};
