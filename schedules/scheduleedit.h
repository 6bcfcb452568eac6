#pragma once

#include "schedulerows.h"

#include <QDate>
#include <QString>

// What a time field of the interval editor shows: the day held beside it, its text and whether it
// may be edited.
struct TScheduleField {
    QDate Day;
    QString Text;
    bool Enabled = true;

    friend bool operator==(const TScheduleField&, const TScheduleField&) = default;
};

// Editing a work group's schedule for a period by hand ("Изменить расп."): the interval editor
// "Настройка расписания" works on Intervals() and "ОК" calls Save().
class TScheduleEdit : public TSchedulePeriodRows {
public:
    TScheduleEdit(TWorkGroupSchedule& schedule, const TSchedulePeriod& period);

    // Reads the period's rows, those that only touch its edges included.
    void Load();
    // The period's rows on its axis (days × 1440 minutes, Mul 5, overlaps allowed); intervals may
    // begin before 0 or end after the period.
    TMultiIntervalList& Intervals() { return *fRows; }

    // "Настройка расписания на <day>" for one day, else "Настройка расписания с <first> по <last>".
    QString Caption() const;

    // The fields as the editor opens: both on the first day, "00:00" and "23:59".
    TScheduleField InitialStartField() const;
    TScheduleField InitialFinishField() const;
    // A position shown in a field: its day and "hh:mm"; the period's very end shows the last day
    // and "24:00". An interval beginning before the period disables the start field, one ending
    // after it the finish field.
    TScheduleField StartField(int32_t position) const;
    TScheduleField FinishField(int32_t position) const;
    // The position a field's text gives on its day: "hh:mm" from 00:00 to 23:59, or 24:00; any
    // other text raises EConvertError "Время может быть от 00:00 до 24:00".
    int32_t ReadField(const QString& text, const QDate& day) const;

    // Writes the intervals back over the rows read (recycling their keys), in one transaction
    // (WriteChange).
    TScheduleChangeResult Save();

private:
    TScheduleField Field(int32_t position, bool enabled) const;
};
