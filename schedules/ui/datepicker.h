#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// How a date picker takes its period: an interval of any two days, or a whole month.
enum TPickMode { pmInterval, pmPeriod };

// A small panel choosing a report period: in month mode a month drop-down and a year, in interval
// mode a start and a finish date (01.01.2000 to 31.12.9999). The mode button in front shows the
// current mode ("Период" for a month, "Интервал" for dates) and switches: a month becomes the
// interval of its first and last day, an interval becomes the month of its start date. It opens
// in month mode on the current month.
//
//   auto* picker = new TDatePicker(page);
//   picker->SetDates(2027, 3);                  // March 2027
//   picker->StartDate(), picker->FinishDate();  // 01.03.2027, 31.03.2027
class TDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit TDatePicker(QWidget* parent = nullptr);

    // Interval mode with these days.
    void SetDates(QDate start, QDate finish);
    // Month mode on that month.
    void SetDates(int year, int month);

    // The first day: the start date, or the 1st of the month.
    QDate StartDate() const;
    // The last day: the finish date, or the last day of the month.
    QDate FinishDate() const;

    TPickMode PickMode() const { return fPickMode; }
    // Whether the operator may switch the mode.
    void SetPickModeEnabled(bool enabled);
    bool PickModeEnabled() const;

private:
    QWidget* MonthArea();
    QWidget* IntervalArea();
    QDateEdit* DateEdit(QWidget* parent, const char* name, const char* accessibleName);
    void ShowMode(TPickMode mode);
    void TogglePickMode();

    TPickMode fPickMode = pmPeriod;
    QToolButton* fModeButton;
    QStackedWidget* fAreas;
    QComboBox* fMonth = nullptr;
    QSpinBox* fYear = nullptr;
    QDateEdit* fStart = nullptr;
    QDateEdit* fFinish = nullptr;
};
