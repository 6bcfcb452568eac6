/*
 * Builds one person's passes for one day in two forms: a table of the raw events and a picture
 * made of marks, stays and scheduled intervals. ReadEvents runs a generated SQL query; each row
 * becomes a table row and a mark carrying its second of the day and its direction. ReadStays runs
 * the same pass collection the reports use, clips its stays to the day, and adds the work group's
 * intervals when the group was loaded for the report period. A direction comes from comparing the
 * pass's zones with the group's non-work zones. Each reader clears its own part of fPicture first,
 * so either can be called again.
 */
#include "daypasses.h"

#include "fbstatement.h"
#include "globaloptions.h"
#include "passevents.h"
#include "passquery.h"
#include "patternsql.h"
#include "peopleinfo.h"
#include "reportpeople.h"
#include "translation.h"
#include "workgroup.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>

namespace {

// Columns of the day's event query.
enum { eqID = 0, eqReader, eqDate, eqEvent, eqFromZone, eqToZone, eqReaderName };

// ReadEvents counts a mark's seconds from the start of the shown day.
constexpr int kSecondsPerDay = kMinutesPerDay * 60;

// Zone 0 never counts as work; any other zone counts unless it is listed. With notWorkZones {5},
// zone 3 is work and zone 5 is not.
bool IsWorkZone(int zone, const TIntegerList& notWorkZones) {
    return zone != 0 && notWorkZones.IndexOf(zone) < 0;
}

// ShowPasses as the listing reads it: values outside 0..3 list everything connected with passing.
int ShowPassesMode(int showPasses) {
    // For example 7 or -1 both give mode 0.
    return showPasses >= 0 && showPasses <= 3 ? showPasses : 0;
}

// Sets the caption and visibility and returns the column, which the table now owns.
TColumn* AddColumn(TPhisicalTable& table, std::unique_ptr<TColumn> column, const QString& caption,
                   bool visible = true) {
    TColumn* added = table.AddColumn(std::move(column));
    added->Name = caption;
    added->SetVisible(visible);
    return added;
}

// An end of a stay as the day sees it: beyond the day when the day clips it.
TStayEnd StayEnd(const TPassEvent& pass, bool clipped) {
    if (clipped)
        return seBeyondDay;
    return pass.IsRealEvent ? seRegistered : sePutIn;
}

} // namespace

TDayPassesOptions TDayPassesOptions::FromGlobalOptions(const TGlobalOptions& options) {
    return {options.ShowPasses, options.IntSysPresent};
}

// A direction exists only when exactly one side is work. With notWorkZones {5}: 5 -> 3 gives
// pdEnter, 3 -> 0 gives pdExit, and 3 -> 4 gives pdNone.
TPassDirection PassDirection(int fromZone, int toZone, const TIntegerList& notWorkZones) {
    const bool fromWork = IsWorkZone(fromZone, notWorkZones);
    const bool toWork = IsWorkZone(toZone, notWorkZones);
    if (fromWork == toWork)
        return pdNone;
    return toWork ? pdEnter : pdExit;
}

QString PassDirectionText(TPassDirection direction) {
    switch (direction) {
    case pdEnter:
        return TranslateText(QStringLiteral("вход"));
    case pdExit:
        return TranslateText(QStringLiteral("выход"));
    case pdNone:
        break;
    }
    return {};
}

// From mode 2 up, readers whose two zones are equal are dropped. IntSysPresent excludes system
// events. The owner ID is written in as a number, the dates are bound as parameters, and "order by
// 3" sorts by the event date.
QString DayPassesSQL(int ownerID, const TDayPassesOptions& options) {
    const int mode = ShowPassesMode(options.ShowPasses);
    // 0: every event that EVDESC relates to passing, refused ones too; 1 and above: passes made.
    const QString passKind =
        mode == 0 ? QStringLiteral("EvDesc.ED_PASS=1") : QStringLiteral("EvDesc.ED_PASS_ON=1");
    const QString system = options.IntSysPresent ? QStringLiteral("(EV_SYSTEM IS NULL) and ") : QString();
    const QString zones =
        mode >= 2 ? QStringLiteral("(READERS.RD_FROMZONE<>READERS.RD_TOZONE) and ") : QString();
    return QStringLiteral("select events.ev_id, events.ev_objid, Events.Ev_Date, evdesc.ed_name, "
                          "READERS.RD_FROMZONE, READERS.RD_TOZONE, readers.rd_name\r"
                          "from EVENTS JOIN Evdesc on ((Events.ev_code=evdesc.ed_code) and "
                          "(Events.ev_addcode=evdesc.ed_addcode) and (%1))\r"
                          "JOIN READERS ON (Events.EV_OBJID=READERS.RD_ID)\r"
                          "where %2%3(EV_OW_ID=%4) and (Events.EV_DATE BETWEEN :STARTDATE AND :FINISHDATE) "
                          "order by 3")
        .arg(passKind, system, zones, QString::number(ownerID));
}

// Column order must follow the eq* query columns and the AddRow order in ReadEvents. The type
// column is hidden unless ShowsType().
TDayPasses::TDayPasses(const TPeopleInfo& person, QDate day) : fOwnerID(person.ID), fGroup(person.WorkGroup) {
    // Without a work group fNotWorkZones stays empty, so every direction is pdNone.
    if (fGroup)
        fNotWorkZones = fGroup->NotWorkZones();
    fPicture.Day = day;
    AddColumn(fTable, std::make_unique<TIntegerColumn>(), QStringLiteral("EV_ID"), false);
    AddColumn(fTable, std::make_unique<TIntegerColumn>(), QStringLiteral("EV_OBJID"), false);
    AddColumn(fTable, std::make_unique<TDateTimeColumn>(), TranslateText(QStringLiteral("Время")));
    AddColumn(fTable, std::make_unique<TColumn>(), TranslateText(QStringLiteral("Событие")));
    AddColumn(fTable, std::make_unique<TColumn>(), TranslateText(QStringLiteral("Зона")));
    AddColumn(fTable, std::make_unique<TColumn>(), TranslateText(QStringLiteral("Тип")), ShowsType());
    AddColumn(fTable, std::make_unique<TColumn>(), TranslateText(QStringLiteral("Считыватель")));
}

void TDayPasses::ReadEvents(TFbStatement& statement, const TDayPassesOptions& options) {
    fTable.Clear();
    fPicture.Passes.clear();
    const QDate day = fPicture.Day;
    // Only entries to and exits from the workplace, when the workplace is known.
    const bool onlyInOut = ShowPassesMode(options.ShowPasses) == 3 && fNotWorkZones;

    statement.SetSQL(DayPassesSQL(fOwnerID, options));
    statement.ParamByName(QStringLiteral("STARTDATE")).SetDate(day);
    // The parameter is the next midnight and BETWEEN includes it, so a pass exactly then gets
    // Second 86400.
    statement.ParamByName(QStringLiteral("FINISHDATE")).SetDate(day.addDays(1));
    for (statement.ExecQuery(); !statement.Eof(); statement.Next()) {
        const int fromZone = statement.Field(eqFromZone).AsInteger();
        const int toZone = statement.Field(eqToZone).AsInteger();
        const TPassDirection direction =
            fNotWorkZones ? PassDirection(fromZone, toZone, *fNotWorkZones) : pdNone;
        if (onlyInOut && direction == pdNone)
            continue;

        TDayPassMark mark;
        const QDateTime when = statement.Field(eqDate).AsDateTime();
        // A pass at 13:45:10 on the day gives 0 * 86400 + 49510 = 49510.
        mark.Second = static_cast<int>(day.daysTo(when.date())) * kSecondsPerDay +
                      when.time().msecsSinceStartOfDay() / 1000;
        mark.Direction = direction;
        mark.Event = TemplateSql::TrimRight(statement.Field(eqEvent).AsString());
        mark.Zones = QString::number(fromZone) + QStringLiteral(" -> ") + QString::number(toZone);
        mark.Type = PassDirectionText(direction);
        mark.Reader = TemplateSql::TrimRight(statement.Field(eqReaderName).AsString());
        // Links the mark to its table row.
        mark.Row = fTable.RowCount();
        fTable.AddRow({statement.Field(eqID).AsInteger(), statement.Field(eqReader).AsInteger(), when,
                       mark.Event, mark.Zones, mark.Type, mark.Reader});
        // A pass at midnight keeps its time: a bare date reads as if the time were missing.
        fTable.Columns(dpcTime).SetString(mark.Row, when.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        fPicture.Passes.push_back(std::move(mark));
    }
    // The statement is closed here, so the caller can reuse it for ReadStays.
    statement.Close();
}

void TDayPasses::ReadStays(TFbStatement& statement, const TDayPassesOptions& options,
                           const TStayRules& rules) {
    fPicture.Stays.clear();
    fPicture.Scheduled.clear();
    const QDate day = fPicture.Day;
    const TReportPeriod& report = rules.Period;
    // The group's intervals are in minutes of the period it was loaded for: only that period will do.
    const bool reportAxis = fGroup && report.StartDate.isValid() && report.StartDate <= day &&
                            day < report.FinishDate && report.Days() <= kMaxReportDays &&
                            fGroup->MaxMinutes() == report.MaxMinutes();
    const TReportPeriod period = reportAxis ? report : TReportPeriod(day, day.addDays(1));
    // Otherwise the day alone is one shift window; the workplace and the flags stay the group's.
    std::optional<TWorkGroup> dayGroup;
    if (!reportAxis) {
        // The substitute group spans only this day and has no schedule of its own.
        dayGroup.emplace(period.MaxMinutes());
        if (fGroup) {
            dayGroup->NotWorkZones() = *fNotWorkZones;
            dayGroup->Flags = fGroup->Flags;
        }
    }
    const TWorkGroup& group = reportAxis ? *fGroup : *dayGroup;

    TReportPeople person;
    const qint32 id = fOwnerID;
    // A one-person list, so the query returns only this owner's rows.
    person.AssignList(std::span<const qint32>(&id, 1));
    TPassQuery query(statement);
    query.Open(person, std::span<const qint32>(&id, 1), period, options.IntSysPresent);
    TPassEvents passes;
    CollectPersonPasses(rules.FirstEnter, rules.FirstExit, passes, rules.MustBeInOut, group,
                        group.ShiftIntervals(), query.RowsOf(fOwnerID), period);
    query.Close();

    // Minutes from the period start. A day two days into the period covers 2880 to 4320.
    const int dayStart = static_cast<int>(period.StartDate.daysTo(day)) * kMinutesPerDay;
    const int dayEnd = dayStart + kMinutesPerDay;
    // The collection hands out whole stays: an entry followed by its exit.
    for (std::size_t k = 0; k + 1 < passes.size(); k += 2) {
        const TPassEvent& entry = passes[k];
        const TPassEvent& exit = passes[k + 1];
        // An entry at dayStart - 30 with its exit at dayStart + 60 becomes the stay 0..60, and its
        // start is marked seBeyondDay.
        const int start = std::max(entry.Time, dayStart);
        const int finish = std::min(exit.Time, dayEnd);
        if (finish > start)
            fPicture.Stays.push_back({start - dayStart, finish - dayStart,
                                      StayEnd(entry, entry.Time < dayStart),
                                      StayEnd(exit, exit.Time > dayEnd)});
    }

    // Scheduled intervals are taken only from the group loaded for the report period, never from
    // the one-day substitute.
    if (reportAxis && group.Intervals())
        for (const TPracticMinuteInterval& work : group.Intervals()->Items()) {
            const int start = std::max(work.Start, dayStart);
            const int finish = std::min(work.Finish, dayEnd);
            if (finish > start)
                fPicture.Scheduled.push_back({start - dayStart, finish - dayStart});
        }
}
