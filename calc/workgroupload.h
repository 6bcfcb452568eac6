#pragma once

#include "reportperiod.h"

class TFbStatement;
class TGluedIntervalList;
class TIntegerList;
class TMultiIntervalList;
class TWorkGroup;
class TWorkGroupsList;

// Loading work groups for a report period. Each loader runs its statements one after the other on
// the statement it is given (the report's statement, in the report's read transaction).
// hasWorkGroupFlags is the schema probe: without it neither WG_FLAGS nor W$WORKZONES is read.

// The group from the list, or loaded and added to it; fallback (the report's empty group) when the
// database has no such group.
TWorkGroup& GetPersonWorkGroup(TWorkGroupsList& list, TWorkGroup& fallback, int workGroupID,
                               TFbStatement& statement, const TReportPeriod& period, bool hasWorkGroupFlags);

// Name, flags, intervals and non-work zones of the group for the period. False, leaving all but
// the group's ID untouched, when there is no such group.
bool LoadWorkGroup(TWorkGroup& group, int workGroupID, TFbStatement& statement, const TReportPeriod& period,
                   bool hasWorkGroupFlags);

// Zone 0 and, with the flags, the zones of W$WORKZONES (those that are not a workplace).
void LoadNotWorkZones(TIntegerList& list, int workGroupID, TFbStatement& statement, bool hasWorkGroupFlags);

// The work intervals that start in the period and the inter-shift intervals that touch it, both
// in period minutes. The inter-shift list is completed so that an interval covers minute 0 and
// one covers the end: the nearest inter-shift interval before or after the period, or a one-minute
// sentinel. The gaps between inter-shift intervals are the shift windows of the pass collection.
// Does nothing without lists (a group that has no axis yet).
void LoadWorkGroupIntervals(TMultiIntervalList* workList, TGluedIntervalList* shiftList, int workGroupID,
                            TFbStatement& statement, const TReportPeriod& period);
