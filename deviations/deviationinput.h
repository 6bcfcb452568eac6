#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// What the entry fields of a deviation dialog hold.
struct TDeviationInput {
    int TypeId = 0; // DV_ID; 0 = no type chosen
    QDateTime Start;
    QDateTime Finish;
    bool WorkOnly = false; // "Действует только в рабочее время"

    // The start and end as the dialogs build them: the date plus the time of day.
    static QDateTime Moment(const QDate& date, const QTime& time) { return QDateTime(date, time); }
    // The dialogs' initial input: start = now, end = 00:00 of tomorrow, no type.
    static TDeviationInput Initial(const QDateTime& now);
};

// The checks before a write, in this order: start ≥ end → "Конец отклонения должен быть позже
// начала"; no type → "Необходимо выбрать тип отклонения". Raises EDeviationError.
void CheckDeviationInput(const TDeviationInput& input);
