#pragma once

#include "intervallist.h"

class TDayTable;

// Lays a work group's pattern over a period and adds the dated intervals to result, whose axis is
// the period (days × 1440 minutes): the heart of creating a schedule. Pure computation on the
// lists; nothing is read or written.
//
// pattern: the pattern's intervals on an axis of patternLength days; firstDay: the pattern day
// (0-based) that falls on the period's first day. The pattern repeats every patternLength days;
// an interval reaching into the period from before it is cut at its start, one running past the
// end at the end. Each piece is shaped by the reactions of the days it touches (days: the period's
// day table; a "V" day becomes "W" when the pattern reaches it), inserted days delay the pattern
// positions after them by a day each, and the special schedules of "I" and "W" days are added
// last. Inter-shift intervals that touch merge (result's glue type).
//
// Returns the pattern day on which the last processed pattern interval starts (WG_PATTERNDAY);
// for a pattern without intervals, the pattern day of the period's last day. firstDay outside
// 0 … patternLength − 1 raises ERangeError; refusals of result (overlapping intervals) pass on.
int GenerateSchedule(const TMultiIntervalList& pattern, int patternLength, TDayTable& days, int firstDay,
                     TGluedIntervalList& result);
