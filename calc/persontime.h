#pragma once

#include "passevents.h"
#include "peopleinfo.h"

#include <span>

class TMultiIntervalList;

// The daily values of one person from the person's passes and schedule; all times in period
// minutes, dayCount days. "now" is the current period minute: worked time ends there, while a
// stay still open lasts until the end of its shift window.

// The stretches of the work intervals the person was inside, added to worked (in time order).
void CalcWorkedSegments(const TMultiIntervalList* workIntervals, std::span<const TPassEvent> passes, int now,
                        TMultiIntervalList& worked);
// RealTime: each worked stretch counts on the day it starts.
void AddWorkedTime(TMonthDayTimeInfos& days, const TMultiIntervalList& worked, int dayCount);
// FullTime per day (midnight splits a stay), FirstEnter and LastExit from registered passes only.
// A trailing entry without exit is a stay until now.
void AddPresence(TMonthDayTimeInfos& days, std::span<const TPassEvent> passes, int dayCount, int now);
// ShedTime: each work interval counts whole on the day it starts.
void AddScheduledTime(TMonthDayTimeInfos& days, const TMultiIntervalList* workIntervals, int dayCount);
