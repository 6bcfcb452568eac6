#pragma once
// The absentee report ("Неявившиеся").

#include "lateness.h"

// Marks with "*", per person, the day on which a shift begins that the person was scheduled to
// work and did not pass the checkpoints in at all (no pass in the shift's window). One shift gives
// at most one mark, on the day its first work interval begins.
class TAbsenteesReport : public TLatenessReport {
public:
    // The judging mode is not read: a shift is missed or not.
    explicit TAbsenteesReport(TFbStatement& statement, TCalcOptions options = TCalcOptions::Current());

protected:
    void ExaminePasses(const TWorkGroup& group, std::span<const TPassEvent> passes) override;
};

// The absentee report for the request, computed and sorted (BuildLatenessReport).
TReportOutput BuildAbsenteesReport(TFbStatement& statement, const TReportRequest& request,
                                   TCalcOptions options = TCalcOptions::Current());
