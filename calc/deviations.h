#pragma once

#include "reportperiod.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

class TFbStatement;
class TMultiIntervalList;
class TReportPeople;

// What a deviation does to worked time; DV_ACTION 0 lists it only, 1 counts it as work, 2
// subtracts it.
enum TDeviationAction : std::uint8_t { daAdd = 0, daSub = 1, daIgnore = 2 };

TDeviationAction DeviationActionOf(int dvAction);

// The codes of deviation types are at most this long; minutes are summed by the code.
inline constexpr int kDeviationCodeLength = 10;

// A deviation (or the part of it in one work interval) of a person, in period minutes.
struct TDeviation {
    QString Code;  // DV_CODE, at most kDeviationCodeLength characters
    int DEVID = 0; // the deviation type (DV_ID); 1 is sick leave
    int Start = 0;
    int Finish = 0; // Start == Finish may occur: such deviations count nowhere
    bool Payment = false;
    bool ZentropOnly = false; // cut to the scheduled work time
    TDeviationAction Action = daAdd;
};

// The deviations of one person: rows in OD_START order, the segments of a row in time order.
using TDeviations = std::vector<TDeviation>;

// Minutes summed by name, in the order the names first came. Names compare ignoring case.
class TDeviationsList {
public:
    int Count() const { return static_cast<int>(fList.size()); }
    // Adds minutes to the name's entry, creating it at the end; nothing for minutes <= 0.
    void Add(const QString& name, int minutes);
    int IndexOf(const QString& name) const;
    int MinutesOf(const QString& name) const;
    void Clear() { fList.clear(); }

    // Raise "Недопустимый индекс массива (index)" outside 0..Count-1.
    const QString& GetName(int index) const;
    void SetName(int index, const QString& name);
    int GetMinutes(int index) const;
    void SetMinutes(int index, int minutes);

private:
    struct TEntry {
        QString Name;
        int Minutes = 0;
    };
    void CheckIndex(int index) const;

    std::vector<TEntry> fList;
};

// The deviation query of a whole report: every deviation of the people that starts in the period,
// ends in it or spans it, ordered by person and start.
void OpenDeviationsQuery(const TReportPeople& people, TFbStatement& statement, const TReportPeriod& period);

// Fills deviations with the person's rows of the open deviation query, clipped to the period; a row
// valid only in working time becomes one segment per work interval of workIntervals (the person's
// schedule; none gives no segment). Leaves the query on the first row of the next person; people
// must be asked for in ascending ID order (unread rows of lower IDs are passed over).
void ReadPersonDeviations(int personID, TFbStatement& statement, const TMultiIntervalList* workIntervals,
                          TDeviations& deviations, const TReportPeriod& period);

// result := worked minus the union of the deviations (each added with intervalType). worked is
// ordered and free of overlaps, deviations ordered by Start; deviations without length are passed
// over.
void SubtractDeviations(TMultiIntervalList& result, const TMultiIntervalList& worked,
                        const TDeviations& deviations, std::int16_t intervalType);

// Spreads [start, finish) over the days of a period of dayCount days: add(day, minutes) for the
// first day with the part up to its midnight, 1440 for every whole day in between, and the rest for
// the last day. An end at or after the period's end belongs to the last day. Parts may be 0.
template <typename TAdd> void SpreadOverDays(int start, int finish, int dayCount, TAdd&& add) {
    if (dayCount <= 0 || finish <= start)
        return;
    start = std::max(start, 0);
    int last = finish / kMinutesPerDay;
    if (last > dayCount - 1) {
        last = dayCount - 1;
        finish = dayCount * kMinutesPerDay;
    }
    const int first = start / kMinutesPerDay;
    if (first > last)
        return;
    if (first == last) {
        add(first, finish - start);
        return;
    }
    add(first, (first + 1) * kMinutesPerDay - start);
    for (int day = first + 1; day < last; ++day)
        add(day, kMinutesPerDay);
    add(last, finish - last * kMinutesPerDay);
}

class TTimePeopleInfo;

// The deviation minutes of a person by code: the person's total of each deviation (its length up
// to the period's end) and each day's share.
void AddDeviationMinutes(TTimePeopleInfo& person, const TDeviations& deviations, int dayCount);
