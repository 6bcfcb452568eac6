/*
 * Reads the deviations recorded for a report's people and turns them into minutes.
 * OpenDeviationsQuery opens one query for all people, ordered by person and start.
 * ReadPersonDeviations then walks it person by person in ascending ID order, clipping each row to
 * the period and splitting rows limited to work time over the person's work intervals.
 * SubtractDeviations removes those segments from worked intervals, and AddDeviationMinutes sums
 * them by code into TDeviationsList totals for the person and for each day.
 */
#include "deviations.h"

#include "fbstatement.h"
#include "intervallist.h"
#include "peopleinfo.h"
#include "personrows.h"
#include "reportpeople.h"
#include "zentroperror.h"

namespace {

// Columns of the deviation query.
enum { dqPerson = 0, dqType, dqStart, dqFinish, dqCode, dqAction, dqPayment, dqWorkOnly };

} // namespace

// DV_ACTION numbers differ from the enum's own values (0 means daIgnore here but is daAdd's
// value), so they are mapped rather than cast.
TDeviationAction DeviationActionOf(int dvAction) {
    switch (dvAction) {
    case 0:
        return daIgnore;
    case 2:
        return daSub;
    default: // 1, and whatever else a catalogue holds
        return daAdd;
    }
}

// Names merge ignoring case and keep their first spelling: Add("A", 30) then Add("a", 15) leaves
// one entry "A" with 45 minutes. Zero or negative minutes never create an entry.
void TDeviationsList::Add(const QString& name, int minutes) {
    if (minutes <= 0)
        return;
    const int index = IndexOf(name);
    if (index >= 0)
        fList[static_cast<std::size_t>(index)].Minutes += minutes;
    else
        fList.push_back({name, minutes});
}

// A linear search with a case-insensitive comparison; it returns -1 when the name is absent.
int TDeviationsList::IndexOf(const QString& name) const {
    for (std::size_t i = 0; i < fList.size(); ++i)
        if (fList[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int TDeviationsList::MinutesOf(const QString& name) const {
    const int index = IndexOf(name);
    return index < 0 ? 0 : fList[static_cast<std::size_t>(index)].Minutes;
}

// Every indexed getter and setter passes through here, so an index outside 0..Count-1 throws
// instead of reaching the vector.
void TDeviationsList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw ERangeError::InvalidIndex(index);
}

const QString& TDeviationsList::GetName(int index) const {
    CheckIndex(index);
    return fList[static_cast<std::size_t>(index)].Name;
}

void TDeviationsList::SetName(int index, const QString& name) {
    CheckIndex(index);
    fList[static_cast<std::size_t>(index)].Name = name;
}

int TDeviationsList::GetMinutes(int index) const {
    CheckIndex(index);
    return fList[static_cast<std::size_t>(index)].Minutes;
}

void TDeviationsList::SetMinutes(int index, int minutes) {
    CheckIndex(index);
    fList[static_cast<std::size_t>(index)].Minutes = minutes;
}

void OpenDeviationsQuery(const TReportPeople& people, TFbStatement& statement, const TReportPeriod& period) {
    // When the people are in a table, the join goes before where (%1); otherwise the ID list
    // filters after the period test (%2).
    const QString personFilter =
        people.InTable() ? QString() : QStringLiteral("and OD_OW_ID in (%1) ").arg(people.InList());
    statement.SetSQL(
        QStringLiteral(
            "select OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,DV_CODE,DV_ACTION,DV_PAYMENT,OD_WORKONLY\r\n"
            "from OWNERDEVIATIONS join DEVIATIONS on (OWNERDEVIATIONS.OD_DV_ID=DEVIATIONS.DV_ID)\r\n"
            "%1where "
            "(((OD_START>=:START1)and(OD_START<:FINISH1))or((OD_FINISH>:START2)and(OD_FINISH<=:FINISH2))or"
            "((OD_START<=:START3)and(OD_FINISH>=:FINISH3)))\r\n"
            "%2order by 1,3;")
            .arg(people.Join(QStringLiteral("OWNERDEVIATIONS.OD_OW_ID")), personFilter));
    // Each named parameter occurs once in the text, so the same start and finish are bound three
    // times, once for each overlap test.
    for (const char* name : {"START1", "START2", "START3"})
        statement.ParamByName(QLatin1String(name)).SetDate(period.StartDate);
    for (const char* name : {"FINISH1", "FINISH2", "FINISH3"})
        statement.ParamByName(QLatin1String(name)).SetDate(period.FinishDate);
    statement.ExecQuery();
}

void ReadPersonDeviations(int personID, TFbStatement& statement, const TMultiIntervalList* workIntervals,
                          TDeviations& deviations, const TReportPeriod& period) {
    deviations.clear();
    if (!SeekPersonRows(statement, dqPerson, personID))
        return;
    // Rows are clipped to at most kMaxReportDays days of minutes, even for a longer period, and to
    // minute 0 at the start; a row left with no length is skipped.
    const int last = std::min(period.MaxMinutes(), kMaxReportDays * kMinutesPerDay);
    for (; !statement.Eof() && statement.Field(dqPerson).AsInteger() == personID; statement.Next()) {
        int s = std::max(period.Minute(statement.Field(dqStart).AsTimestamp()), 0);
        const int e = std::min(period.Minute(statement.Field(dqFinish).AsTimestamp()), last);
        if (e - s <= 0)
            continue;
        TDeviation deviation;
        deviation.Code = statement.Field(dqCode).AsString().left(kDeviationCodeLength);
        deviation.DEVID = statement.Field(dqType).AsInteger();
        deviation.Payment = statement.Field(dqPayment).AsInteger() != 0;
        deviation.Action = DeviationActionOf(statement.Field(dqAction).AsInteger());
        // Each segment is a copy of deviation, so the fields read above are shared and only the
        // times and the work-only flag change.
        const auto append = [&](int start, int finish, bool workOnly) {
            deviation.Start = start;
            deviation.Finish = finish;
            deviation.ZentropOnly = workOnly;
            deviations.push_back(deviation);
        };
        if (statement.Field(dqWorkOnly).AsInteger() == 0) {
            append(s, e, false);
            continue;
        }
        // "Действует только в рабочее время": one segment per work interval it meets.
        if (!workIntervals)
            continue;
        // Intervals ending before s are passed over, and the loop stops at the first one starting
        // at or after e; each interval met yields its overlap. A row 500–900 with work 480–720 and
        // 780–1020 gives the segments 500–720 and 780–900. An interval ending exactly at s yields
        // a segment of no length.
        for (const TPracticMinuteInterval& work : workIntervals->Items()) {
            if (s > work.Finish)
                continue;
            if (work.Start >= e)
                break;
            s = std::max(s, work.Start);
            if (work.Finish >= e) {
                append(s, e, true);
                break;
            }
            append(s, work.Finish, true);
            s = work.Finish;
        }
    }
}

// A single sweep over both ordered lists, in which cur is the part of the current worked interval
// not yet kept or removed. Worked [480,720] and [780,1020] minus a deviation [600,800] gives
// [480,600] and [800,1020].
void SubtractDeviations(TMultiIntervalList& result, const TMultiIntervalList& worked,
                        const TDeviations& deviations, std::int16_t intervalType) {
    result.Clear();
    const std::span<const TPracticMinuteInterval> items = worked.Items();
    if (items.empty())
        return;
    std::size_t next = 0;
    TMinuteInterval cur;
    const auto take = [&] {
        if (next == items.size())
            return false;
        cur = {items[next].Start, items[next].Finish};
        ++next;
        return true;
    };
    const auto keep = [&](TMinuteInterval piece) { result.Add(piece, intervalType, 0); };

    take();
    for (const TDeviation& d : deviations) {
        if (d.Start == d.Finish)
            continue;
        // Worked intervals wholly before the deviation are kept; once none are left, later
        // deviations have nothing to remove.
        while (d.Start >= cur.Finish) {
            keep(cur);
            if (!take())
                return;
        }
        if (cur.Start < d.Start) {
            keep({cur.Start, d.Start});
            cur.Start = d.Start;
        }
        // Worked intervals ending at or before the deviation's end are dropped whole; running out
        // means nothing remains to keep.
        while (d.Finish >= cur.Finish)
            if (!take())
                return;
        // A deviation inside a stretch already removed leaves cur.Start unchanged, so overlapping
        // deviations act as their union.
        if (cur.Start < d.Finish)
            cur.Start = d.Finish;
    }
    // The rest of cur and every later worked interval survive.
    do
        keep(cur);
    while (take());
}

void AddDeviationMinutes(TTimePeopleInfo& person, const TDeviations& deviations, int dayCount) {
    const int periodEnd = dayCount * kMinutesPerDay;
    for (const TDeviation& d : deviations) {
        if (d.Start == d.Finish)
            continue;
        // The total is the length clipped to 0 and the period's end; a deviation lying wholly
        // after the end gives a non-positive length, which Add ignores. A deviation from 1380 to
        // 1500 adds 120 to the total, 60 to day 0 and 60 to day 1.
        person.TotDevs().Add(d.Code, std::min(d.Finish, periodEnd) - std::max(d.Start, 0));
        SpreadOverDays(d.Start, d.Finish, dayCount,
                       [&](int day, int minutes) { person.GetDayTimeInfo(day).Devs().Add(d.Code, minutes); });
    }
}
