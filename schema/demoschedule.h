#pragma once

#include "demoorganisation.h"

#include <QDate>

#include <vector>

namespace DemoData {

// The dated schedule of a work group for the days first..last, in the form of W$ZENTROPS rows
// (start minute from 00:00 of `first`, length, type). A plain rendering of the generation rules
// for demo data: the pattern laid out day after day (a periodic one counted from the group's
// start), each day given the reaction its holidays or weekend call for, the days off cut out, the
// special days' schedules put in, and inter-shift intervals that meet joined into one.
std::vector<TSpan> GenerateSchedule(const TPatternSpec& pattern, const QDate& groupStart,
                                    const std::vector<THoliday>& holidays, const QDate& first,
                                    const QDate& last);

} // namespace DemoData
