#include "passevents.h"

#include "fberror.h"
#include "fbshutdown.h"
#include "fbstatement.h"
#include "intervallist.h"
#include "reportpeople.h"
#include "workgroup.h"

#include <algorithm>
#include <new>
#include <tuple>

namespace {

// Columns of the pass query.
enum { pqDate = 0, pqFromZone = 1, pqToZone = 2, pqPerson = 3 };

// A movement as the person's work group sees it: 2 × [from a work zone] + [into a work zone].
enum TZoneClass { zcOutside = 0, zcEntry = 1, zcExit = 2, zcInside = 3 };

// The rows of one person, read one at a time.
class TPassRows {
public:
    TPassRows(std::span<const TPassRow> rows, const TWorkGroup& group, const TReportPeriod& period)
        : fRows(rows), fGroup(group), fPeriod(period) {}

    bool HasRow() const { return fNext < fRows.size(); }
    int Time() const { return fPeriod.Minute(fRows[fNext].Moment); }
    TZoneClass ZoneClass() const {
        const bool fromWork = fGroup.IsWorkZone(fRows[fNext].FromZone);
        const bool toWork = fGroup.IsWorkZone(fRows[fNext].ToZone);
        return static_cast<TZoneClass>(2 * int(fromWork) + int(toWork));
    }
    void Next() { ++fNext; }

private:
    const std::span<const TPassRow> fRows;
    std::size_t fNext = 0;
    const TWorkGroup& fGroup;
    const TReportPeriod& fPeriod;
};

struct TPassOptions {
    bool FirstEnter;
    bool FirstExit;
    bool MustBeInOut;
    bool IgnoreIntermediate;
};

// The passes of one shift window [ws, we] (both bounds inclusive), appended to passes.
void CollectWindow(TPassRows& rows, int ws, int we, const TPassOptions& options, TPassEvents& passes) {
    TPassEventList list(passes);
    bool inside = false; // the direction of the pending pass
    TPassEvent pending;
    bool found = false;

    // The first entry or exit: it tells whether the person was inside when the window began.
    while (!found && rows.HasRow()) {
        const int t = rows.Time();
        if (t > we)
            break; // left for the next window
        const TZoneClass zone =
            t < ws ? zcOutside : rows.ZoneClass(); // before ws: in an inter-shift interval
        switch (zone) {
        case zcOutside:
            break;
        case zcEntry:
            pending = {t, true, true};
            found = true;
            break;
        case zcExit:
            list.AddPassEvent(ws, true, false);
            pending = {t, false, true};
            found = true;
            break;
        case zcInside: // moving between work zones: inside since the window began
            pending = {ws, true, false};
            found = true;
            break;
        }
        rows.Next();
    }

    if (found) {
        inside = pending.Enter;
        for (; rows.HasRow(); rows.Next()) {
            const int t = rows.Time();
            if (t > we)
                break;
            const TZoneClass zone = rows.ZoneClass();
            if (zone != zcEntry && zone != zcExit)
                continue;
            const bool enter = zone == zcEntry;
            if (enter != inside) {
                list.AddPassEvent(pending.Time, pending.Enter, pending.IsRealEvent);
                inside = enter;
                pending = {t, enter, true};
            } else if (!(enter ? options.FirstEnter : options.FirstExit)) {
                pending = {t, enter, true};
            }
        }
        list.AddPassEvent(pending.Time, pending.Enter, pending.IsRealEvent);
        if (inside) // still inside at the window's end
            list.AddPassEvent(we, false, false);
    }

    if (options.MustBeInOut)
        list.DeleteUnrealPasses();
    if (options.IgnoreIntermediate)
        list.DeleteIntermediatePasses();
}

} // namespace

bool TPassEventList::AddPassEvent(int time, bool enter, bool isRealEvent) {
    try {
        fPasses.push_back({time, enter, isRealEvent});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TPassEventList::DeleteUnrealPasses() {
    const auto first = fPasses.begin() + static_cast<std::ptrdiff_t>(fFirst);
    if (Count() >= 2 && !first->IsRealEvent)
        fPasses.erase(first, first + 2);
    if (Count() >= 2 && !fPasses.back().IsRealEvent)
        fPasses.resize(fPasses.size() - 2);
}

void TPassEventList::DeleteIntermediatePasses() {
    if (Count() < 3)
        return;
    const auto first = fPasses.begin() + static_cast<std::ptrdiff_t>(fFirst);
    fPasses.erase(first + 1, fPasses.end() - 1);
}

QString PassesQuerySql(const TReportPeople& people, bool intSysPresent, bool personRange) {
    return QStringLiteral("select Events.Ev_Date,READERS.RD_FROMZONE,READERS.RD_TOZONE,Events.ev_ow_id\r"
                          "from EVENTS %1JOIN Evdesc on ((Events.ev_code=evdesc.ed_code) and "
                          "(Events.ev_addcode=evdesc.ed_addcode) and (EvDesc.ED_PASS_ON=1))\r"
                          "JOIN READERS ON (Events.EV_OBJID=READERS.RD_ID)\r"
                          "where %2(READERS.RD_FROMZONE<>READERS.RD_TOZONE) and %3%4"
                          "(Events.EV_DATE BETWEEN :STARTDATE AND :FINISHDATE) order by 4,1")
        .arg(people.Join(QStringLiteral("Events.EV_OW_ID")),
             intSysPresent ? QStringLiteral("(EV_SYSTEM IS NULL) and ") : QString(),
             people.Condition(QStringLiteral("EV_OW_ID")),
             personRange ? QStringLiteral("(Events.EV_OW_ID BETWEEN :FIRSTID AND :LASTID) and ") : QString());
}

void PreparePassesQuery(const TReportPeople& people, TFbStatement& statement, const TReportPeriod& period,
                        const QString& sql) {
    // The engine on its own looks up the event's description and reader by their keys for every
    // event; the two small tables hashed once make the fetch about a third faster. The events still
    // come person by person through the person-and-date index, whatever else the table holds. The
    // engine does not sort them: ReadPassRows orders the rows in memory, where the engine's sort
    // before the first row took about a tenth of a large report. A database whose index is named
    // otherwise gets the engine's own plan (and its sort).
    const QString plan =
        people.InTable()
            ? QStringLiteral("PLAN HASH (JOIN (%1 NATURAL, EVENTS INDEX (IX_EVENTS_OW_DATE)), "
                             "EVDESC NATURAL, READERS NATURAL)")
                  .arg(QLatin1String(TReportPeople::kTable))
            : QStringLiteral("PLAN HASH (EVENTS INDEX (IX_EVENTS_OW_DATE), EVDESC NATURAL, READERS NATURAL)");
    const qsizetype orderBy = sql.lastIndexOf(QStringLiteral(" order by"));
    statement.SetSQL(sql.left(orderBy) + u'\r' + plan);
    try {
        statement.Prepare();
    } catch (const EFbError&) {
        // A stop asked for meanwhile is not a plan the database refused.
        TFbShutdown::CheckPoint();
        statement.SetSQL(sql);
    }
    statement.ParamByName(QStringLiteral("STARTDATE")).SetDate(period.StartDate);
    statement.ParamByName(QStringLiteral("FINISHDATE")).SetDate(period.FinishDate);
}

void ReadPassRows(TFbStatement& query, std::vector<TPassRow>& rows) {
    rows.clear();
    for (; !query.Eof(); query.Next())
        rows.push_back({query.Field(pqDate).AsTimestamp(), query.Field(pqPerson).AsInteger(),
                        query.Field(pqFromZone).AsInteger(), query.Field(pqToZone).AsInteger()});
    const auto before = [](const TPassRow& a, const TPassRow& b) {
        return std::tie(a.Person, a.Moment.Date, a.Moment.Time) < std::tie(b.Person, b.Moment.Date, b.Moment.Time);
    };
    // Only the engine's own plan (a database whose index is named otherwise) gives them in order.
    if (!std::is_sorted(rows.begin(), rows.end(), before))
        std::stable_sort(rows.begin(), rows.end(), before);
}

void CollectPersonPasses(bool firstEnter, bool firstExit, TPassEvents& passes, bool mustBeInOut,
                         const TWorkGroup& group, const TGluedIntervalList* shiftIntervals,
                         std::span<const TPassRow> personRows, const TReportPeriod& period) {
    passes.clear();
    if (personRows.empty())
        return;

    // Passes at midnight after the last day still belong to the period; the day arrays end there.
    const int last = std::min(period.MaxMinutes(), kMaxReportDays * kMinutesPerDay);
    const TPassOptions options{firstEnter, firstExit, mustBeInOut, group.IgnoresIntermediatePasses()};
    TPassRows rows(personRows, group, period);
    const auto window = [&](int ws, int we) {
        CollectWindow(rows, std::min(ws, last), std::min(we, last), options, passes);
    };

    const std::span<const TPracticMinuteInterval> shifts =
        shiftIntervals ? shiftIntervals->Items() : std::span<const TPracticMinuteInterval>();
    const std::size_t n = shifts.size();
    if (n == 0) {
        window(0, last);
    } else {
        if (shifts[0].Start > 0)
            window(0, shifts[0].Start);
        for (std::size_t k = 1; k < n; ++k)
            window(shifts[k - 1].Finish, shifts[k].Start);
        if (n == 1 && shifts[0].Start <= 0)
            window(shifts[0].Finish, last);
        else if (shifts[n - 1].Finish < last)
            window(shifts[n - 1].Finish, last);
    }
}
