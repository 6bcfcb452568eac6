/*
 * Fills a day table for a period with the reactions of a pattern. Each day gets a reaction code, a
 * time and, for special-schedule codes, a shared interval list. TFiller first offers each
 * holiday's before, holiday and after actions to neighbouring days, then applies the weekend
 * reaction. It then marks and counts inserted days and, if asked and needed, reads all special
 * schedules with one query. TDayTable owns those lists through Keep, so the days' Intervals
 * pointers live as long as the table. SuggestedFirstPatternDay runs the filler over the days from
 * the group's start to the period to find where the pattern stands.
 */
#include "scheduledaytable.h"

#include "fbstatement.h"
#include "workgroupschedule.h"

#include <QScopeGuard>

#include <string_view>

namespace {

// Where a day's special schedule comes from: a reaction and its day kind (B, H or A).
struct TSpecialSource {
    int Reaction = 0;
    char Kind = 0; // 0: none
};

bool UsesSpecialSchedule(char code) {
    return code == 'I' || code == 'V' || code == 'W';
}

// A null or empty column reads as 'N', the same as no action; otherwise only the first character
// counts.
char CodeOf(const TFbField& field) {
    const std::string_view text = field.IsNull() ? std::string_view() : field.AsRawText();
    return text.empty() ? 'N' : text.front();
}

// One action of a reaction: its code, its time and the day kind of its special schedule.
struct TAction {
    char Code = 'N';
    int32_t Clock = 0;
    char Kind = 0;
};

class TFiller {
public:
    TFiller(TDayTable& table, TFbStatement& statement, int patternId, bool periodic,
            const TSchedulePeriod& period)
        : fTable(table), fQuery(statement), fPatternId(patternId), fPeriodic(periodic), fPeriod(period),
          fSources(static_cast<std::size_t>(period.Days())),
          fFromWeekend(static_cast<std::size_t>(period.Days())) {}

    // Holidays must run before Weekends. Weekends skips days marked IsHoliday and looks at the
    // reaction Holidays left on Fridays and Mondays.
    void Run(bool withSpecialSchedules) {
        Holidays();
        Weekends();
        const int days = fTable.Count();
        bool special = false;
        for (int d = 0; d < days; ++d) {
            TDayInfo& day = fTable[d];
            // Only 'I' days from holiday reactions count as inserted; an 'I' set by the weekend
            // pass is not marked.
            day.Inserted = day.Reaction == 'I' && !fFromWeekend[static_cast<std::size_t>(d)];
            special = special || fSources[static_cast<std::size_t>(d)].Kind != 0;
        }
        // Must follow the loop above, since the shifts are counted from the Inserted flags it
        // sets.
        fTable.CountInsertedDays();
        if (withSpecialSchedules && special)
            SpecialSchedules();
    }

private:
    // Whole days from the period's first day. A holiday just outside the period gives an index
    // outside the table, which only its neighbours' offers can use.
    int DayIndex(TFbTimestamp date) const {
        return static_cast<int>(
            TSchedulePeriod::FloorDiv(fPeriod.TicksOf(date), TSchedulePeriod::kTicksPerDay));
    }

    void Set(int d, const TAction& action, int reaction) {
        TDayInfo& day = fTable[d];
        day.Reaction = action.Code;
        day.Clock = action.Clock;
        // Any list from an earlier action is dropped; SpecialSchedules sets it again from
        // fSources.
        day.Intervals = nullptr;
        fSources[static_cast<std::size_t>(d)] =
            UsesSpecialSchedule(action.Code) ? TSpecialSource{reaction, action.Kind} : TSpecialSource{};
    }

    // A holiday's candidate is taken while the day has no action yet; a day off overrides any other.
    bool Offer(int d, const TAction& action, int reaction) {
        if (d < 0 || d >= fTable.Count())
            return false;
        const char current = fTable[d].Reaction;
        // A day that took 'E' as one holiday's before-day keeps it against a later holiday's 'C'.
        // A later 'H' does replace it, and an 'H' day is never replaced.
        if (current != 'N' && !(action.Code == 'H' && current != 'H'))
            return false;
        Set(d, action, reaction);
        return true;
    }

    static TAction ActionOf(const TFbStatement& q, int codeColumn, char kind) {
        return {CodeOf(q.Field(codeColumn)), q.Field(codeColumn + 1).AsInteger(), kind};
    }

    void Holidays() {
        fQuery.SetSQL(QStringLiteral(
            "select HD_DATE,SD_ID,SD_BEFORE,SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,SD_HOLIDAY,SD_HOLIDAY_TIME "
            "   \r"
            "from W$HOLIDAYS join W$SDSP on ((W$SDSP.SDSP_HOLIDAY=W$HOLIDAYS.HD_TYPE) and "
            "(W$SDSP.SDSP_SP_ID=:SP))\r"
            "join W$SHORT_DAYS on (W$SDSP.SDSP_SD_ID=W$SHORT_DAYS.SD_ID) where (HD_DATE>:D1)and(HD_DATE<:D2) "
            "order by 1"));
        fQuery.ParamByName(QStringLiteral("SP")).SetInteger(fPatternId);
        // Both bounds are exclusive and reach one day past each end. So a holiday on the day
        // before the period still gives day 0 its after-action, and one on the day after gives the
        // last day its before-action.
        fQuery.ParamByName(QStringLiteral("D1"))
            .SetTimestamp(fPeriod.StampAt(-2 * TSchedulePeriod::kMinutesPerDay));
        fQuery.ParamByName(QStringLiteral("D2"))
            .SetTimestamp(fPeriod.StampAt(int64_t(fPeriod.Days() + 1) * TSchedulePeriod::kMinutesPerDay));
        const auto close = qScopeGuard([this] { fQuery.Close(); });
        // Rows come by date, so an earlier holiday's offers claim a day first. Within a row the
        // before-day is offered first, then the holiday itself, then the after-day.
        for (fQuery.ExecQuery(); !fQuery.Eof(); fQuery.Next()) {
            const int h = DayIndex(fQuery.Field(0).AsTimestamp());
            const int reaction = fQuery.Field(1).AsInteger();
            Offer(h - 1, ActionOf(fQuery, 2, 'B'), reaction);
            // Only a day that took the holiday action is marked, and Weekends then leaves that day
            // alone.
            if (Offer(h, ActionOf(fQuery, 6, 'H'), reaction))
                fTable[h].IsHoliday = true;
            Offer(h + 1, ActionOf(fQuery, 4, 'A'), reaction);
        }
    }

    void Weekends() {
        fQuery.SetSQL(QStringLiteral(
            "select SD_ID,SD_BEFORE,SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,SD_HOLIDAY,SD_HOLIDAY_TIME\r"
            "from W$SDSP\r"
            "join W$SHORT_DAYS on ((W$SDSP.SDSP_SD_ID=W$SHORT_DAYS.SD_ID)and(W$SDSP.SDSP_HOLIDAY=0)) "
            "where W$SDSP.SDSP_SP_ID=:SP"));
        fQuery.ParamByName(QStringLiteral("SP")).SetInteger(fPatternId);
        const auto close = qScopeGuard([this] { fQuery.Close(); });
        fQuery.ExecQuery();
        const bool reacts = !fQuery.Eof();
        if (!reacts && fPeriodic)
            return; // a periodic pattern has no weekends of its own
        // Only the first reaction row is used.
        const int reaction = reacts ? fQuery.Field(0).AsInteger() : 0;
        const TAction friday = reacts ? ActionOf(fQuery, 1, 'B') : TAction{};
        const TAction monday = reacts ? ActionOf(fQuery, 3, 'A') : TAction{};
        // Without a reaction row, Saturdays and Sundays of a non-periodic pattern become plain
        // days off.
        const TAction weekend = reacts ? ActionOf(fQuery, 5, 'H') : TAction{'H', 0, 0};
        const int firstWeekday = fPeriod.First().dayOfWeek(); // 1 Monday … 7 Sunday
        for (int d = 0; d < fTable.Count(); ++d) {
            TDayInfo& day = fTable[d];
            if (day.IsHoliday)
                continue;
            // Counted from the first day's weekday: for a period starting on a Wednesday (3), d =
            // 3 gives (2 + 3) % 7 + 1 = 6, a Saturday.
            const int weekday = (firstWeekday - 1 + d) % 7 + 1;
            const TAction* action = nullptr;
            // Weekend days are set whatever a holiday's neighbour gave them. Fridays and Mondays
            // take the before and after actions only while still 'N'.
            if (weekday >= 6)
                action = &weekend;
            else if (reacts && weekday == 5 && day.Reaction == 'N')
                action = &friday;
            else if (reacts && weekday == 1 && day.Reaction == 'N')
                action = &monday;
            if (!action)
                continue;
            Set(d, *action, reaction);
            fFromWeekend[static_cast<std::size_t>(d)] = true;
        }
    }

    // The special schedules of the pattern's reactions, read at once; each day refers to the list of
    // its reaction and day kind.
    void SpecialSchedules() {
        struct TEntry {
            TSpecialSource Source;
            TMultiIntervalList* List;
        };
        std::vector<TEntry> entries;
        // Linear search over (reaction, kind) pairs, so days with the same reaction and kind share
        // one list.
        auto find = [&entries](int reaction, char kind) -> TMultiIntervalList* {
            for (const TEntry& entry : entries)
                if (entry.Source.Reaction == reaction && entry.Source.Kind == kind)
                    return entry.List;
            return nullptr;
        };
        for (int d = 0; d < fTable.Count(); ++d) {
            const TSpecialSource& source = fSources[static_cast<std::size_t>(d)];
            if (source.Kind == 0)
                continue;
            TMultiIntervalList* list = find(source.Reaction, source.Kind);
            if (!list) {
                auto made = std::make_unique<TMultiIntervalList>(TSchedulePeriod::kMinutesPerDay,
                                                                 TWorkGroupSchedule::kMul);
                list = made.get();
                // The table takes ownership, so the list outlives this call and stays valid for
                // the days that point at it.
                fTable.Keep(std::move(made));
                entries.push_back({source, list});
            }
            fTable[d].Intervals = list;
        }
        fQuery.SetSQL(
            QStringLiteral("SELECT SDT_SD_ID,SDT_DAY,SDT_START,SDT_LENGTH,SDT_TYPE from W$SHORT_DAY_TIMES "
                           "where SDT_SD_ID in (select SDSP_SD_ID from W$SDSP where SDSP_SP_ID=:SP)"));
        fQuery.ParamByName(QStringLiteral("SP")).SetInteger(fPatternId);
        const auto close = qScopeGuard([this] { fQuery.Close(); });
        for (fQuery.ExecQuery(); !fQuery.Eof(); fQuery.Next()) {
            // Rows whose reaction and kind no day in the table uses find no list and are skipped.
            TMultiIntervalList* list = find(fQuery.Field(0).AsInteger(), CodeOf(fQuery.Field(1)));
            if (!list)
                continue;
            const int start = fQuery.Field(2).AsInteger();
            // Start and length become start and finish on a one-day axis.
            list->Add(TMinuteInterval{start, start + fQuery.Field(3).AsInteger()},
                      static_cast<int16_t>(fQuery.Field(4).AsInteger()), 0);
        }
    }

    TDayTable& fTable;
    TFbStatement& fQuery;
    int fPatternId;
    bool fPeriodic;
    const TSchedulePeriod& fPeriod;
    std::vector<TSpecialSource> fSources;
    std::vector<bool> fFromWeekend;
};

} // namespace

TDayTable::TDayTable(const TSchedulePeriod& period) : fDays(static_cast<std::size_t>(period.Days())) {
    for (int d = 0; d < Count(); ++d) {
        // Day d spans d × kMinutesPerDay up to (d + 1) × kMinutesPerDay, so day 2 begins at 2 ×
        // kMinutesPerDay.
        fDays[static_cast<std::size_t>(d)].DayStart = d * TSchedulePeriod::kMinutesPerDay;
        fDays[static_cast<std::size_t>(d)].DayFinish = (d + 1) * TSchedulePeriod::kMinutesPerDay;
    }
}

const TMultiIntervalList* TDayTable::Keep(std::unique_ptr<TMultiIntervalList> special) {
    fSpecials.push_back(std::move(special));
    return fSpecials.back().get();
}

void TDayTable::CountInsertedDays() {
    int32_t inserted = 0;
    // Shift counts the inserted days from index 1 through d, leaving out day 0. Flags {true,
    // false, true, false} give Shifts {0, 0, 1, 1}.
    for (std::size_t d = 0; d < fDays.size(); ++d) {
        if (d > 0 && fDays[d].Inserted)
            ++inserted;
        fDays[d].Shift = inserted;
    }
}

int TDayTable::InsertedDays() const {
    // Adds day 0 back: the flags above give 1 + 1 = 2. An empty table has none.
    return fDays.empty() ? 0 : fDays.back().Shift + (fDays.front().Inserted ? 1 : 0);
}

void FillDayTable(TDayTable& table, TFbStatement& statement, int patternId, bool periodic,
                  const TSchedulePeriod& period, bool withSpecialSchedules) {
    TFiller(table, statement, patternId, periodic, period).Run(withSpecialSchedules);
}

int SuggestedFirstPatternDay(TFbStatement& statement, int patternId, bool periodic, int patternLength,
                             const QDate& groupStart, const QDate& first) {
    // A pattern of one day or none always starts at day 0.
    if (patternLength <= 1)
        return 0;
    // Days from the group's start to the period's first day. When the period begins earlier the
    // count is negative and no table is read.
    int64_t r = groupStart.daysTo(first);
    if (r >= 0) {
        const TSchedulePeriod sinceStart(groupStart, first);
        TDayTable table(sinceStart);
        FillDayTable(table, statement, patternId, periodic, sinceStart, false);
        // Inserted days do not advance the pattern, so they are taken off the count. For example,
        // r = 10 with one inserted day gives 9, and with patternLength 7 the result is 9 − 7 = 2.
        r -= table.InsertedDays();
    }
    // Every day up to the first one inserted leaves r at -1: the last pattern day, so that the
    // next ordinary day begins the pattern.
    return static_cast<int>(r - TSchedulePeriod::FloorDiv(r, patternLength) * patternLength);
}
