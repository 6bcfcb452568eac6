#pragma once

#include "schedulerows.h"

#include <QString>

// What becomes of an interval that reaches over an edge of the period being cleared.
enum TCrossingAction {
    caKeep,   // "Оставлять": the interval stays whole
    caTrim,   // "Обрезать": its parts outside the period stay
    caDelete, // "Удалять": it goes with the period
};

// The choices of the clear question dialog, both preset to "Обрезать".
struct TCrossingChoice {
    TCrossingAction Work = caTrim;  // "Интервалы рабочего времени " (type 0)
    TCrossingAction Shift = caTrim; // "Межсменные интервалы " (other types)
};

// Clearing a work group's schedule for a period ("Очистить расп."):
//
//   TScheduleClearing clearing(schedule, period);
//   clearing.Load();
//   if (clearing.HasCrossingIntervals())
//       ... the clear question dialog; "Отмена" stops, "Продолжить" gives the choice
//   clearing.Run(choice);                 // otherwise asks CONFIRM_SHEDULECLEAR itself
class TScheduleClearing : public TSchedulePeriodRows {
public:
    TScheduleClearing(TWorkGroupSchedule& schedule, const TSchedulePeriod& period);

    // Reads the period's rows (those that share time with it).
    void Load();
    // Whether any row met the period (zero-length ones included).
    bool HasRows() const { return !fIds.empty(); }
    // Whether an interval of the period's rows begins before it or ends after it.
    bool HasCrossingIntervals() const;
    // The period's rows on its axis (overlaps allowed).
    const TMultiIntervalList& Intervals() const { return *fRows; }

    // Without crossing intervals first asks CONFIRM_SHEDULECLEAR (scDeclined unless "Да"); with
    // them the choice decides, for every crossing interval by its type. Deletes the period's rows,
    // rewriting the parts to be kept in the keys of deleted ones, in one transaction (WriteChange).
    // Nothing to clear: scDone at once.
    TScheduleChangeResult Run(const TCrossingChoice& choice = {});

private:
    bool fLoaded = false;
};

// Load and Run at once.
TScheduleChangeResult ClearSchedule(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                    const TCrossingChoice& choice = {});

// The clear question dialog: caption, question, group captions and choice names.
QString ClearCrossingCaption();
QString ClearCrossingText();
QString CrossingGroupCaption(int intervalType);
QString CrossingActionText(TCrossingAction action);
