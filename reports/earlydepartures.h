#pragma once
// The early-departure report ("Ушедшие раньше").

#include "lateness.h"

// What a minute of a group's schedule lies strictly inside; an inter-shift interval wins over a
// work interval that overlaps it.
enum TSegmentType { stNone = -1, stWork = 0, stShift = 1 };

TSegmentType SegmentType(const TWorkGroup& group, int minute);
// For a minute of a gap (stNone): the kind of segment met first when going back from it, or
// forward from it, at most 86,400 minutes far; stNone when there is none.
TSegmentType PreviousSegment(const TWorkGroup& group, int minute);
TSegmentType NextSegment(const TWorkGroup& group, int minute);

// The class of a pass at a minute of the group's schedule:
//                                                   entry  exit
//   inside a work interval                            1      7
//   inside an inter-shift interval                    2      8
//   in a gap, previous inter-shift, next work         3     10
//   in a gap, previous and next inter-shift           4      9
//   in a gap, previous work, next inter-shift         5     11
//   in a gap, previous and next work                  6     12
//   anything else                                     0      0
int PassClass(const TWorkGroup& group, int minute, bool enter);

// Marks, per person and day, the registered exits from inside a work interval that came more than
// the tolerance (LastTime) before the interval's end: "17:50 (00:10)", the exit and how early. An
// exit followed by a return is not a departure: per-interval judging drops it when the next pass
// comes before the interval's end, whole-day judging when the person enters again later that day.
class TEarlyDeparturesReport : public TLatenessReport {
public:
    TEarlyDeparturesReport(TFbStatement& statement, TLatingType judging,
                           TCalcOptions options = TCalcOptions::Current());

protected:
    // Every exit counts here, so the group's "ignore intermediate entries and exits" is switched off
    // for the rest of the report.
    void PrepareWorkGroup(TWorkGroup& group) override;
    void ExaminePasses(const TWorkGroup& group, std::span<const TPassEvent> passes) override;

private:
    // Whether the person came back later on the day of the exit passes[exit].
    bool ReturnsSameDay(const TWorkGroup& group, std::span<const TPassEvent> passes, std::size_t exit) const;
};

// The early-departure report for the request, computed and sorted (BuildLatenessReport); the
// tolerance is request.Params.LastTime.
TReportOutput BuildEarlyDeparturesReport(TFbStatement& statement, const TReportRequest& request,
                                         TLatingType judging = GlobalOptions().LatingType,
                                         TCalcOptions options = TCalcOptions::Current());
