#pragma once

#include "reportperiod.h"

#include <QString>

#include <span>
#include <vector>

class TFbStatement;
class TGluedIntervalList;
class TReportPeople;
class TWorkGroup;

// One entry into or exit from the workplace, in period minutes. IsRealEvent is false for an entry
// or exit put in at a window bound (a stay begun before the window or still open at its end).
struct TPassEvent {
    int Time = 0;
    bool Enter = false;
    bool IsRealEvent = false;

    friend bool operator==(const TPassEvent&, const TPassEvent&) = default;
};

// The passes of one person: entries and exits strictly alternating, each shift window beginning
// with an entry and ending with an exit. The caller owns it and may reuse it from person to person.
using TPassEvents = std::vector<TPassEvent>;

// The pass list of one shift window while it is collected: the tail of the person's list from the
// window's first pass on, so a window costs no allocation of its own.
class TPassEventList {
public:
    explicit TPassEventList(TPassEvents& passes) : fPasses(passes), fFirst(passes.size()) {}

    int Count() const { return static_cast<int>(fPasses.size() - fFirst); }
    const TPassEvent& Items(int index) const { return fPasses[fFirst + static_cast<std::size_t>(index)]; }

    // Appends; false when the pass could not be stored (it is then lost, the caller goes on).
    bool AddPassEvent(int time, bool enter, bool isRealEvent);
    // Drops a leading pair whose entry was put in and then a trailing pair whose exit was put in:
    // the stays of which only one end was registered.
    void DeleteUnrealPasses();
    // Keeps only the first and the last pass: the first entry and the last exit of the window.
    void DeleteIntermediatePasses();

private:
    TPassEvents& fPasses;
    std::size_t fFirst;
};

// One row of the pass query: a completed pass of a person through a reader from one zone into
// another.
struct TPassRow {
    TFbTimestamp Moment;
    qint32 Person = 0;
    qint32 FromZone = 0;
    qint32 ToZone = 0;
};

// The text of the pass query: every pass of the people in :STARTDATE..:FINISHDATE, ordered by
// person and time; with personRange only of the people with IDs in :FIRSTID..:LASTID. Only
// completed passes (EVDESC.ED_PASS_ON) through readers that change the zone are read; with
// intSysPresent the events of integrated subsystems are left out.
QString PassesQuerySql(const TReportPeople& people, bool intSysPresent, bool personRange = false);
// Gives the statement the pass query sql (PassesQuerySql of the same people) with the plan that
// reads it fastest, the period's dates bound. The rows may then come in any order: ReadPassRows
// puts them in order.
void PreparePassesQuery(const TReportPeople& people, TFbStatement& statement, const TReportPeriod& period,
                        const QString& sql);
// Reads the executed pass query to its end into rows, ordered by person and moment; rows of one
// person at the same moment keep the order the query gave them.
void ReadPassRows(TFbStatement& query, std::vector<TPassRow>& rows);

// Fills passes with the entries and exits of one person's pass rows (in time order). The passes
// are collected window by window between the group's inter-shift intervals shiftIntervals (none:
// one window over the whole period):
//   firstEnter / firstExit  repeated entries count from the first / repeated exits until the
//                           first (otherwise the last one counts);
//   mustBeInOut             a stay counts only when both its entry and its exit were registered;
//   the group's flag        "Игнорировать промежуточные входы-выходы" keeps one stay per window.
void CollectPersonPasses(bool firstEnter, bool firstExit, TPassEvents& passes, bool mustBeInOut,
                         const TWorkGroup& group, const TGluedIntervalList* shiftIntervals,
                         std::span<const TPassRow> rows, const TReportPeriod& period);
