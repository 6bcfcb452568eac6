/*
 * Reads the rows of a work group that meet a period into an interval list, and writes intervals
 * back as rows. SelectPeriodRows opens the query. LoadPeriodRows filters its rows by the rule and
 * collects their keys. WritePeriodRows reuses those keys by update, deletes the surplus and
 * inserts the rest. TSchedulePeriodRows keeps the list and the keys between LoadRows and
 * WriteRows, so writing over the rows read needs LoadRows first.
 */
#include "schedulerows.h"

#include "fbstatement.h"
#include "intervallist.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>

namespace {

// The server refuses longer "in" lists (1500 values); deletions go in slices.
constexpr std::size_t kIdsPerDelete = 1000;

void DeleteRows(TFbStatement& statement, std::span<const int> ids) {
    while (!ids.empty()) {
        // Up to kIdsPerDelete keys per statement: 2500 keys make deletes of 1000, 1000 and 500,
        // and an empty span runs none.
        const std::span<const int> slice = ids.first(std::min(ids.size(), kIdsPerDelete));
        QStringList list;
        list.reserve(static_cast<qsizetype>(slice.size()));
        for (const int id : slice)
            list << QString::number(id);
        statement.SetSQL(QStringLiteral("delete from W$ZENTROPS where WT_ID in (%1)").arg(list.join(u',')));
        statement.ExecQuery();
        ids = ids.subspan(slice.size());
    }
}

// The bound values of an interval in the update and the insert.
class TIntervalParams {
public:
    TIntervalParams(TFbStatement& statement, const TSchedulePeriod& period)
        : fPeriod(period), fDay(statement.ParamByName(QStringLiteral("DAY"))),
          fTime(statement.ParamByName(QStringLiteral("TIME"))),
          fType(statement.ParamByName(QStringLiteral("TYPE"))) {}

    void Set(const TScheduleInterval& interval) {
        fDay.SetTimestamp(fPeriod.StampAt(interval.Start));
        // WT_TIME holds the length in minutes and WT_DAY the start: Start -60 and Finish 120 write
        // 23:00 of the day before the first, with length 180.
        fTime.SetInteger(int64_t(interval.Finish) - interval.Start);
        fType.SetInteger(interval.Type);
    }

private:
    const TSchedulePeriod& fPeriod;
    TFbParam fDay;
    TFbParam fTime;
    TFbParam fType;
};

} // namespace

void SelectPeriodRows(TFbStatement& statement, const QString& columns, int groupId,
                      const TSchedulePeriod& period) {
    statement.SetSQL(QStringLiteral("select %1 from W$ZENTROPS where (WT_WG_ID=:ID) and (WT_DAY>=:LOWER) and "
                                    "(WT_DAY<=:UPPER)")
                         .arg(columns));
    statement.ParamByName(QStringLiteral("ID")).SetInteger(groupId);
    // Both bounds are inclusive, so a row starting exactly at the midnight after the last day is
    // read; only the rrEdit rule keeps it.
    statement.ParamByName(QStringLiteral("LOWER"))
        .SetTimestamp(period.StampAt(-int64_t(kLongestRowDays) * TSchedulePeriod::kMinutesPerDay));
    statement.ParamByName(QStringLiteral("UPPER")).SetTimestamp(period.StampAt(period.Minutes()));
    statement.ExecQuery();
}

std::vector<int> LoadPeriodRows(TFbStatement& statement, int groupId, const TSchedulePeriod& period,
                                TRowRule rule, TMultiIntervalList& target) {
    // The statement is closed on every exit, including a refusal thrown by target.Add.
    const auto close = qScopeGuard([&statement] { statement.Close(); });
    SelectPeriodRows(statement, QStringLiteral("WT_DAY,WT_TIME,WT_ID,WT_TYPE"), groupId, period);
    const int64_t end = int64_t(period.Minutes()) * TSchedulePeriod::kTicksPerMinute;
    std::vector<int> ids;
    for (; !statement.Eof(); statement.Next()) {
        const TFbTimestamp day = statement.Field(0).AsTimestamp();
        const int length = statement.Field(1).AsInteger();
        const int64_t s = period.TicksOf(day);
        const int64_t e = s + int64_t(length) * TSchedulePeriod::kTicksPerMinute;
        // A row that starts before the period and ends after it has neither end inside, yet covers
        // the period.
        const bool across = s < 0 && e > end;
        // rrCreateClear takes half-open overlaps: a row ending exactly at 0 or starting exactly at
        // end is left out, while rrEdit takes both.
        const bool taken = rule == rrCreateClear ? (0 <= s && s < end) || (0 < e && e <= end) || across
                                                 : (0 <= s && s <= end) || (0 <= e && e <= end) || across;
        if (!taken)
            continue;
        ids.push_back(statement.Field(2).AsInteger());
        // A zero-length row still gives its key, so the write rewrites or deletes it, but it adds
        // no interval.
        if (length > 0) {
            // Only the start is rounded to a minute; the stored length is added to it unchanged.
            const int32_t start = period.MinuteOf(day);
            target.Add(TMinuteInterval{start, start + length},
                       static_cast<int16_t>(statement.Field(3).AsInteger()), 0);
        }
    }
    return ids;
}

std::vector<TScheduleInterval> ScheduleIntervalsOf(const TMultiIntervalList& list) {
    std::vector<TScheduleInterval> intervals;
    intervals.reserve(list.Items().size());
    for (const TPracticMinuteInterval& item : list.Items())
        intervals.push_back({item.Start, item.Finish, item.IntervalType});
    return intervals;
}

void WritePeriodRows(TFbStatement& statement, int groupId, const TSchedulePeriod& period,
                     std::span<const TScheduleInterval> intervals, std::span<const int> ids) {
    // E.g. 5 intervals over 3 keys make 3 updates and 2 inserts; 2 intervals over 4 keys make 2
    // updates and delete the other 2.
    const std::size_t reused = std::min(intervals.size(), ids.size());
    if (reused > 0) {
        statement.SetSQL(QStringLiteral(
            "update W$ZENTROPS set WT_DAY=:DAY, WT_TIME=:TIME , WT_TYPE=:TYPE where WT_ID=:ID"));
        TIntervalParams params(statement, period);
        TFbParam id = statement.ParamByName(QStringLiteral("ID"));
        for (std::size_t i = 0; i < reused; ++i) {
            params.Set(intervals[i]);
            id.SetInteger(ids[i]);
            statement.ExecQuery();
        }
    }
    DeleteRows(statement, ids.subspan(reused));
    if (intervals.size() > reused) {
        statement.SetSQL(QStringLiteral("insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) "
                                        "values (:WG,:DAY,:TIME, :TYPE)"));
        // The group is the same for every insert, so it is bound once.
        statement.ParamByName(QStringLiteral("WG")).SetInteger(groupId);
        TIntervalParams params(statement, period);
        for (const TScheduleInterval& interval : intervals.subspan(reused)) {
            params.Set(interval);
            statement.ExecQuery();
        }
    }
}

TSchedulePeriodRows::TSchedulePeriodRows(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                         std::unique_ptr<TMultiIntervalList> rows)
    : fSchedule(schedule), fPeriod(period), fRows(std::move(rows)) {}

TSchedulePeriodRows::~TSchedulePeriodRows() = default;

void TSchedulePeriodRows::LoadRows(TRowRule rule) {
    fSchedule.EnsureTransaction();
    // Emptied first so that loading again does not add the rows twice.
    fRows->Clear();
    fIds = LoadPeriodRows(fSchedule.Statement(), fSchedule.GroupId(), fPeriod, rule, *fRows);
}

TScheduleChangeResult TSchedulePeriodRows::WriteRows(std::span<const TScheduleInterval> intervals,
                                                     std::span<const int> ids) {
    return fSchedule.WriteChange(
        [&] { WritePeriodRows(fSchedule.Statement(), fSchedule.GroupId(), fPeriod, intervals, ids); });
}
