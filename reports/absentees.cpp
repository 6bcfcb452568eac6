// The absentee report ("Неявившиеся").
#include "absentees.h"

#include "intervallist.h"
#include "workgroup.h"

TAbsenteesReport::TAbsenteesReport(TFbStatement& statement, TCalcOptions options)
    : TLatenessReport(lkAbsentees, statement, ltWholeDay, std::move(options)) {}

void TAbsenteesReport::ExaminePasses(const TWorkGroup& group, std::span<const TPassEvent> passes) {
    const std::span<const TPracticMinuteInterval> work = WorkIntervalsOf(group);
    std::size_t next = 0, shift = 0; // the next pass and the next work interval, window after window

    ForEachShiftWindow(group, [&](int windowStart, int windowFinish) {
        while (next < passes.size() && passes[next].Time < windowStart)
            ++next;
        const bool noPass = next == passes.size() || passes[next].Time > windowFinish;
        // Only the first work interval that starts in the window stands for the shift.
        for (; shift < work.size() && work[shift].Start <= windowFinish; ++shift) {
            if (work[shift].Start < windowStart)
                continue;
            if (noPass)
                MarkDay(work[shift].Start / kMinutesPerDay);
            ++shift;
            break;
        }
    });
}

TReportOutput BuildAbsenteesReport(TFbStatement& statement, const TReportRequest& request,
                                   TCalcOptions options) {
    return BuildLatenessReport(std::make_unique<TAbsenteesReport>(statement, std::move(options)), request);
}
