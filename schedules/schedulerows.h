#pragma once

#include "intervallist.h"
#include "scheduleperiod.h"
#include "workgroupschedule.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TFbStatement;

// A work group's dated schedule as rows of W$ZENTROPS: reading the rows of a period into an
// interval list and writing intervals back, recycling the rows' keys.

// Which rows an operation takes.
enum TRowRule {
    rrCreateClear, // rows that share time with the period
    rrEdit,        // those, and rows that only touch the period's first or last midnight
};

// Rows are never longer than an interval list allows (32767 minutes, under 23 days), so a row that
// meets the period starts at most this many days before it; the query reads no further back.
inline constexpr int kLongestRowDays = 23;

// Opens "select <columns> from W$ZENTROPS" for the group's rows that may meet the period: those
// starting from kLongestRowDays before it up to its end (the midnight after its last day).
void SelectPeriodRows(TFbStatement& statement, const QString& columns, int groupId,
                      const TSchedulePeriod& period);

// Reads the group's rows that meet the period with one statement. Returns their WT_ID in query
// order; the interval of each row with a positive length is added to target with its WT_TYPE, so
// positions may lie before 0 or after the period's end. Refusals of target pass on.
std::vector<int> LoadPeriodRows(TFbStatement& statement, int groupId, const TSchedulePeriod& period,
                                TRowRule rule, TMultiIntervalList& target);

// One interval to be written: its place on the period's axis and its type.
struct TScheduleInterval {
    int32_t Start = 0;
    int32_t Finish = 0;
    int16_t Type = 0;

    friend bool operator==(const TScheduleInterval&, const TScheduleInterval&) = default;
};

// The elements of a list, in list order.
std::vector<TScheduleInterval> ScheduleIntervalsOf(const TMultiIntervalList& list);

// Writes the intervals as the group's rows in the statement's transaction, without committing:
// interval i rewrites the row ids[i] (whatever it held before), the ids left over are deleted and
// the intervals left over inserted. Each kind of statement is prepared once.
void WritePeriodRows(TFbStatement& statement, int groupId, const TSchedulePeriod& period,
                     std::span<const TScheduleInterval> intervals, std::span<const int> ids);

// The rows of a period that a change of the schedule reads and writes back: what creating,
// clearing and editing share.
class TSchedulePeriodRows {
public:
    TSchedulePeriodRows(const TSchedulePeriodRows&) = delete;
    TSchedulePeriodRows& operator=(const TSchedulePeriodRows&) = delete;

    const TSchedulePeriod& Period() const { return fPeriod; }

protected:
    // rows: the list the rows are read into, on the period's axis.
    TSchedulePeriodRows(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                        std::unique_ptr<TMultiIntervalList> rows);
    ~TSchedulePeriodRows();

    // Reads the period's rows into the list (emptied first) and keeps their keys.
    void LoadRows(TRowRule rule);
    // Writes intervals over the rows read, in one transaction (TWorkGroupSchedule::WriteChange).
    TScheduleChangeResult WriteRows(std::span<const TScheduleInterval> intervals, std::span<const int> ids);

    TWorkGroupSchedule& fSchedule;
    TSchedulePeriod fPeriod;
    std::unique_ptr<TMultiIntervalList> fRows;
    std::vector<int> fIds;
};
