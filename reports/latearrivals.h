#pragma once
// The late-arrival report ("Опоздавшие").

#include "lateness.h"

// Marks, per person and day, each work interval the person came to later than the tolerance
// (LastTime) allows: "09:06 (00:06)", the arrival and how late; or missed entirely: "--:-- (04:00)",
// with the interval's length. A person who entered once counts as present for every later work
// interval of the same shift window, so whole-day judging looks at the first arrival of a shift;
// per-interval judging cuts the shift at every break first (InsertWorkGaps).
class TLateArrivalsReport : public TLatenessReport {
public:
    TLateArrivalsReport(TFbStatement& statement, TLatingType judging,
                        TCalcOptions options = TCalcOptions::Current());

protected:
    void PrepareWorkGroup(TWorkGroup& group) override;
    void ExaminePasses(const TWorkGroup& group, std::span<const TPassEvent> passes) override;
};

// Per-interval judging: each break between two consecutive work intervals of the group that no
// inter-shift interval covers is added to the group's inter-shift list (as an interval of type 0),
// so the work interval after it starts a shift window of its own and is judged afresh. Adding is
// done before any person's passes are collected, so every person of the group is collected against
// the same windows. A break that an inter-shift interval overlaps only in part is left as it is
// (that interval already separates the two work intervals). Adding twice changes nothing.
void InsertWorkGaps(TWorkGroup& group);

// The late-arrival report for the request, computed and sorted (BuildLatenessReport); the tolerance
// is request.Params.LastTime.
TReportOutput BuildLateArrivalsReport(TFbStatement& statement, const TReportRequest& request,
                                      TLatingType judging = GlobalOptions().LatingType,
                                      TCalcOptions options = TCalcOptions::Current());
