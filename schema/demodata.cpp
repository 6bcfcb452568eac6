/*
 * Fills a database with demonstration data in one transaction. TSeeder inserts the organisation,
 * zones and readers, holidays, patterns and work groups, people and their cards, operators,
 * deviations and pass events, in that order, because each step stores the keys and indices that
 * later steps refer to. Times are placed on a calendar counted in minutes or seconds from the
 * first day of the chosen month, which PreparePeriod fixes once. The groups' dated schedules come
 * from the same schedule-creation code the schedule page uses, and the resulting shifts feed the
 * pass generator. Passes commit retaining in batches, so a failure rolls back only the work since
 * the last commit.
 */
#include "demodata.h"

#include "demoorganisation.h"
#include "demopasses.h"
#include "demorandom.h"
#include "fbdatabase.h"
#include "fberror.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "schedulecreation.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using namespace DemoData;

// W$ZENTROPS covers the passes' days and this many days on either side.
constexpr int kScheduleMargin = 7;
// Rows between intermediate commits; the statements stay prepared across them.
constexpr int kCommitEvery = 20000;

// Rounds toward negative infinity, so minutes before the month's first day fall on negative days;
// e.g. FloorDiv(-1, 1440) is 0 - 1 = -1, where -1 / 1440 would give 0.
int FloorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Deviation types as the schema seeds them (DEVIATIONS 1-8).
enum TDeviationId : int {
    dvSick = 1, // Б, counts as work, paid up to the person's sick-pay limit
    dvLeave,    // ОТ, annual leave, paid
    dvTrip,     // К, business trip, paid
    dvStudy,    // У, study leave, paid
    dvDuty,     // Г, state duties, paid
    dvTimeOff,  // ОВ, day off in lieu, unpaid
    dvUnpaid,   // ДО, unpaid leave, listed only
    dvTruancy,  // ПР, absence without leave, subtracted
};

// ---- Database --------------------------------------------------------------------------------

// One statement prepared once and run for many rows; parameters are bound by position.
class TInsert {
public:
    // Prepares the SQL once and keeps a handle for each parameter, so operator[] positions are
    // zero-based and follow the order of the '?' markers.
    TInsert(TFbDatabase& database, TFbTransaction& transaction, const QString& sql)
        : fStatement(database, &transaction) {
        fStatement.SetSQL(sql);
        const int count = fStatement.ParamCount();
        fParams.reserve(count);
        for (int i = 0; i < count; ++i)
            fParams.push_back(fStatement.Param(i));
    }
    TFbParam& operator[](int position) { return fParams[position]; }
    void Run() { fStatement.ExecQuery(); }
    // For "insert ... returning KEY".
    int RunReturning() {
        fStatement.ExecQuery();
        const int key = fStatement.Field(0).AsInteger();
        // Closing the cursor lets the same prepared statement run again for the next row.
        fStatement.Close();
        return key;
    }

private:
    TFbStatement fStatement;
    std::vector<TFbParam> fParams;
};

// The seeder uses -1 for "none" in both indices and keys, so any negative value becomes NULL.
void SetOptional(TFbParam& param, int value) {
    if (value < 0)
        param.SetNull();
    else
        param.SetInteger(value);
}

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Generates every demo table from fixed specification tables and a seeded random sequence; the
// vectors it keeps are indexed like the specifications (group g, unit u, person i) and hold the
// database keys returned by the inserts.
class TSeeder {
public:
    TSeeder(TFbDatabase& database, const TSchemaFeatures& features, const TDemoOptions& options,
            const std::function<void(const QString&)>& progress)
        : fDatabase(database), fFeatures(features), fOptions(options), fProgress(progress),
          fTransaction(database), fRandom(options.Seed) {}

    void Run() {
        // Pure computation, done before the transaction starts, so a bad option fails before
        // anything is written.
        PreparePeriod();
        fTransaction.StartTransaction();
        try {
            Say(QStringLiteral("Организация: площадки, подразделения, зоны, считыватели…"));
            Organisation();
            Topology();
            Say(QStringLiteral("Расписания и рабочие группы…"));
            Schedules();
            Say(QStringLiteral("Сотрудники: %1…").arg(fOptions.People));
            People();
            Operators();
            Say(QStringLiteral("Отклонения…"));
            Deviations();
            Passes();
            fTransaction.Commit();
        } catch (...) {
            // The commit itself may already have ended the transaction, so the rollback is
            // attempted only while it is still active.
            if (fTransaction.InTransaction())
                fTransaction.Rollback();
            throw;
        }
        Say(QStringLiteral("Демонстрационные данные готовы."));
    }

private:
    void Say(const QString& line) {
        if (fProgress)
            fProgress(line);
    }

    // The days of passes and the moment nothing may follow.
    void PreparePeriod() {
        // An invalid Now means the current moment, and an invalid Month means the first of now's
        // month.
        const QDateTime now = fOptions.Now.isValid() ? fOptions.Now : QDateTime::currentDateTime();
        QDate first = fOptions.Month;
        if (!first.isValid())
            first = QDate(now.date().year(), now.date().month(), 1);
        int days = fOptions.Days;
        // By default, the rest of the month from `first`; e.g. with the 1st of a 31-day month this
        // gives 31 days, and with the 15th it gives 17.
        if (days <= 0)
            days = first.daysInMonth() - first.day() + 1;
        fCalendar.First = first;
        fCalendar.Days = days;
        // Seconds from midnight of `first`; e.g. now two days later at 10:00 gives 2 × 86400 +
        // 36000 = 208800.
        const qint64 nowSecond =
            first.daysTo(now.date()) * kSecondsPerDay + now.time().msecsSinceStartOfDay() / 1000;
        // Clamped to fit an int; a moment before the month becomes -1.
        fCalendar.NowSecond = static_cast<int>(std::clamp<qint64>(nowSecond, -1, INT_MAX - 1));
        fNow = now;
        // The schedule period reaches kScheduleMargin days before the first day and after the last
        // one.
        fScheduleFirst = first.addDays(-kScheduleMargin);
        fScheduleLast = first.addDays(days - 1 + kScheduleMargin);
    }

    QDateTime AtMinute(int minute) const {
        // Converts a calendar minute to a date and time; e.g. -30 gives day -1 at 23:30, the day
        // before `first`.
        const int day = FloorDiv(minute, kMinutesPerDay);
        return QDateTime(fCalendar.First.addDays(day),
                         QTime(0, 0).addSecs((minute - day * kMinutesPerDay) * 60));
    }
    TFbTimestamp StampAtSecond(int second) const {
        const int day = FloorDiv(second, kSecondsPerDay);
        TFbTimestamp stamp = TFbTimestamp::FromDate(fCalendar.First);
        stamp.Date += day;
        // The time part of the timestamp is stored in units of 1/10000 second, hence the factor of
        // 10000.
        stamp.Time = static_cast<std::uint32_t>(second - day * kSecondsPerDay) * 10000u;
        return stamp;
    }
    int MinuteOf(const QDateTime& moment) const {
        // The inverse of AtMinute; seconds below a whole minute are dropped.
        return static_cast<int>(fCalendar.First.daysTo(moment.date()) * kMinutesPerDay +
                                moment.time().msecsSinceStartOfDay() / 60000);
    }
    QDateTime NotAfterNow(const QDateTime& moment) const { return std::min(moment, fNow); }

    // Work sites, departments and job titles.
    void Organisation() {
        TInsert site(fDatabase, fTransaction,
                     Utf8("insert into WORKSITE (WS_NAME) values (?) returning WS_ID"));
        for (const char* name : kSites) {
            site[0].SetString(Utf8(name));
            fSiteIds.push_back(site.RunReturning());
        }
        // Units that are skipped, or all of them when the schema has no subdivisions, keep -1,
        // which SetOptional later writes as NULL.
        fUnitIds.assign(kUnitCount, -1);
        if (fFeatures.Subdivisions) {
            // Parents come before their children in the table; a NULL parent makes a root.
            TInsert unit(fDatabase, fTransaction,
                         Utf8("insert into SUBDIVISIONS (SDV_NAME,SDV_PARENT,SDV_WS_ID) values (?,?,?) "
                              "returning SDV_ID"));
            for (int i = 0; i < kUnitCount; ++i) {
                const TUnitSpec& item = kUnits[i];
                if (!item.Name)
                    continue;
                unit[0].SetString(Utf8(item.Name));
                // The parent's key is already in fUnitIds because parents precede their children
                // in kUnits.
                SetOptional(unit[1], item.Parent < 0 ? -1 : fUnitIds[item.Parent]);
                SetOptional(unit[2], item.Site < 0 ? -1 : fSiteIds[item.Site]);
                fUnitIds[i] = unit.RunReturning();
            }
        }
        TInsert job(fDatabase, fTransaction,
                    Utf8("insert into JOBDEGREE (JD_NAME) values (?) returning JD_ID"));
        for (const char* name : kJobs) {
            job[0].SetString(Utf8(name));
            fJobIds.push_back(job.RunReturning());
        }
    }

    // Zones, readers and the integrated subsystem.
    void Topology() {
        TInsert zone(fDatabase, fTransaction, Utf8("insert into ZONES (ZN_NUMBER,ZN_NAME) values (?,?)"));
        for (const TZoneSpec& item : kZones) {
            zone[0].SetInteger(item.Number);
            zone[1].SetString(Utf8(item.Name));
            zone.Run();
        }
        TInsert reader(
            fDatabase, fTransaction,
            Utf8("insert into READERS (RD_NAME,RD_FROMZONE,RD_TOZONE) values (?,?,?) returning RD_ID"));
        for (const TReaderSpec& item : kReaders) {
            reader[0].SetString(Utf8(item.Name));
            reader[1].SetInteger(item.From);
            reader[2].SetInteger(item.To);
            fReaderIds.push_back(reader.RunReturning());
        }
        if (fFeatures.IntSys) {
            // The integrated subsystem the schema registers; its events carry its number.
            TFbStatement query(fDatabase, &fTransaction);
            query.SetSQL(Utf8("select min(SYS_ID) from INT$SYS"));
            query.ExecQuery();
            // min() over an empty table yields NULL, which becomes 0; Passes writes 0 as a NULL
            // EV_SYSTEM.
            fSystemId = query.Field(0).IsNull() ? 0 : query.Field(0).AsInteger();
        }
    }

    // Holidays, reactions, patterns, work groups and their dated schedules.
    void Schedules() {
        // Public holidays of the years around the passes, and the company's own day in the month.
        fHolidays =
            Holidays(fScheduleFirst.addDays(-40).year(), fScheduleLast.addDays(40).year(), fCalendar.First);
        // The array holds Days + 2 entries indexed by day + 1, so slot 0 is the day before
        // `first`; e.g. 31 days give 33 slots, and day 31 lands in slot 32.
        fCalendar.Holiday.assign(fCalendar.Days + 2, 0);
        TInsert holiday(fDatabase, fTransaction,
                        Utf8("insert into W$HOLIDAYS (HD_DATE,HD_TYPE) values (?,?)"));
        for (const THoliday& h : fHolidays) {
            holiday[0].SetDate(h.Date);
            holiday[1].SetInteger(h.Type);
            holiday.Run();
            const qint64 index = fCalendar.First.daysTo(h.Date) + 1;
            // Holidays outside that window are still inserted into the table but are not marked in
            // the calendar.
            if (index >= 0 && index < qint64(fCalendar.Holiday.size()))
                fCalendar.Holiday[index] = h.Type;
        }

        std::vector<int> reactionIds;
        TInsert reaction(
            fDatabase, fTransaction,
            Utf8("insert into W$SHORT_DAYS (SD_NAME,SD_BEFORE,SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,"
                 "SD_HOLIDAY,SD_HOLIDAY_TIME) values (?,?,?,?,?,?,?) returning SD_ID"));
        TInsert special(
            fDatabase, fTransaction,
            Utf8("insert into W$SHORT_DAY_TIMES (SDT_SD_ID,SDT_DAY,SDT_START,SDT_LENGTH,SDT_TYPE) "
                 "values (?,'H',?,?,?)"));
        for (const TReactionSpec& item : Reactions()) {
            reaction[0].SetString(Utf8(item.Name));
            // Each single-character code is written as a one-character string.
            reaction[1].SetString(QString(QChar::fromLatin1(item.Before)));
            reaction[2].SetInteger(item.BeforeTime);
            reaction[3].SetString(QString(QChar::fromLatin1(item.After)));
            reaction[4].SetInteger(item.AfterTime);
            reaction[5].SetString(QString(QChar::fromLatin1(item.Holiday)));
            reaction[6].SetInteger(item.HolidayTime);
            // Keys are kept in the order of Reactions(), so the patterns below can refer to a
            // reaction by its index.
            reactionIds.push_back(reaction.RunReturning());
            for (const TSpan& t : item.HolidayTimes) {
                special[0].SetInteger(reactionIds.back());
                special[1].SetInteger(t.Start);
                special[2].SetInteger(t.Length);
                special[3].SetInteger(t.Type);
                special.Run();
            }
        }

        std::vector<int> patternIds;
        TInsert pattern(
            fDatabase, fTransaction,
            Utf8(
                "insert into W$SHEDULE_PATTERNS (SP_NAME,SP_TYPE,SP_LENGTH) values (?,?,?) returning SP_ID"));
        TInsert times(
            fDatabase, fTransaction,
            Utf8("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) values (?,?,?,?)"));
        TInsert bound(fDatabase, fTransaction,
                      Utf8("insert into W$SDSP (SDSP_SP_ID,SDSP_HOLIDAY,SDSP_SD_ID) values (?,?,?)"));
        for (const TPatternSpec& item : Patterns()) {
            pattern[0].SetString(Utf8(item.Name));
            pattern[1].SetString(QString(QChar::fromLatin1(item.Type)));
            pattern[2].SetInteger(item.Length);
            patternIds.push_back(pattern.RunReturning());
            for (const TSpan& t : item.Times) {
                times[0].SetInteger(patternIds.back());
                times[1].SetInteger(t.Start);
                times[2].SetInteger(t.Length);
                times[3].SetInteger(t.Type);
                times.Run();
            }
            for (const auto& [type, reactionIndex] : item.Reactions) {
                bound[0].SetInteger(patternIds.back());
                bound[1].SetInteger(type);
                bound[2].SetInteger(reactionIds[reactionIndex]);
                bound.Run();
            }
        }

        // WG_FLAGS is part of the statement only when the schema has the extended work groups.
        TInsert group(
            fDatabase, fTransaction,
            fFeatures.WorkGroupFlags
                ? Utf8("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START,WG_FLAGS) values (?,?,?,?) "
                       "returning WG_ID")
                : Utf8("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START) values (?,?,?) returning WG_ID"));
        std::optional<TInsert> notWork; // the table exists only with the extended work groups
        if (fFeatures.WorkGroupFlags)
            notWork.emplace(fDatabase, fTransaction,
                            Utf8("insert into W$WORKZONES (WZ_WG_ID,WZ_ZN_NUMBER) values (?,?)"));
        // Every schedule is valid from the first of January of the year before.
        const QDate groupStart(fScheduleFirst.year() - 1, 1, 1);
        for (int g = 0; g < kGroupCount; ++g) {
            const TGroupSpec& item = kGroups[g];
            group[0].SetString(Utf8(item.Name));
            SetOptional(group[1], item.Pattern >= 0 ? patternIds[item.Pattern] : -1);
            group[2].SetDate(groupStart);
            if (fFeatures.WorkGroupFlags)
                group[3].SetInteger(item.Flags);
            fGroupIds.push_back(group.RunReturning());
            if (notWork)
                for (int zoneNumber : item.NotWorkZones)
                    if (zoneNumber != 0) {
                        (*notWork)[0].SetInteger(fGroupIds.back());
                        (*notWork)[1].SetInteger(zoneNumber);
                        notWork->Run();
                    }
        }

        // The groups' dated schedules, created from their patterns as the schedule page creates
        // them, and the shifts of each day of the passes (and of the day before, which may reach
        // into them).
        TFbStatement page(fDatabase, &fTransaction);
        // The schedule object works through a statement of the seeding transaction, so its reads
        // see the groups that were just inserted.
        TWorkGroupSchedule schedule(&page);
        const TSchedulePeriod period(fScheduleFirst, fScheduleLast);
        // The distance in minutes from the schedule period's start to the calendar's first day: 7
        // × 1440 = 10080.
        const int offset = kScheduleMargin * kMinutesPerDay;
        fGroupShifts.assign(kGroupCount, {});
        for (int g = 0; g < kGroupCount; ++g) {
            // Groups without a pattern get no dated schedule, and their shift lists stay empty.
            if (kGroups[g].Pattern < 0)
                continue;
            schedule.Load(fGroupIds[g]);
            TScheduleCreation creation(schedule, period);
            // Any result other than scDone aborts the whole seeding with an error.
            if (creation.Prepare() != scDone)
                throw EZentropError(QStringLiteral("Расписание демонстрационной группы не создано"));
            creation.Generate(creation.SuggestedFirstDay());
            std::vector<TSpan> rows;
            for (const TPracticMinuteInterval& interval : creation.Result().Items())
                rows.push_back({interval.Start, interval.Finish - interval.Start, interval.IntervalType});
            if (creation.Write() != scDone)
                throw EZentropError(QStringLiteral("Расписание демонстрационной группы не записано"));
            auto& byDay = fGroupShifts[g];
            // Days + 1 slots; slot 0 holds shifts that start on the day before `first`.
            byDay.assign(fCalendar.Days + 1, {});
            for (const TShift& shift : ShiftsOf(rows, offset)) {
                const int day = FloorDiv(shift.Start, kMinutesPerDay);
                // Shifts starting earlier than day -1 or after the last day are dropped; day -1 is
                // kept because a night shift from it can reach into day 0.
                if (day >= -1 && day < fCalendar.Days)
                    byDay[day + 1].push_back(shift);
            }
        }
    }

    void People() {
        // A negative People option is treated as zero people.
        const int count = std::max(0, fOptions.People);
        // The first people head the units, in order; the rest are spread by the units' weights.
        int totalWeight = 0;
        for (const TUnitSpec& unit : kUnits)
            totalWeight += unit.Weight;
        std::vector<bool> headed(kUnitCount, false);
        fPeople.resize(count);
        for (int i = 0; i < count; ++i) {
            TPerson& person = fPeople[i];
            int unit = i;
            // The first kUnitCount people take units 0, 1, … in order; each later person draws a
            // unit by weight, e.g. weights 3 and 5 with pick 4 give unit 1.
            if (i >= kUnitCount) {
                int pick = fRandom.Below(totalWeight);
                unit = 0;
                while (pick >= kUnits[unit].Weight)
                    pick -= kUnits[unit++].Weight;
            }
            const TUnitSpec& item = kUnits[unit];
            person.Unit = unit;
            person.Site = item.Site;
            person.InDepartment = item.Name != nullptr;
            person.Group = item.Group;
            person.Zone = item.Zone;
            // The first person placed in a unit gets its HeadJob, and each later one gets one of
            // the unit's first two Jobs at random.
            person.Job = headed[unit] ? item.Jobs[fRandom.Below(2)] : item.HeadJob;
            const bool head = !headed[unit];
            headed[unit] = true;
            // About 25% of the non-head workshop people move to the night group.
            if (!head && item.Group == gWorkshop && fRandom.PerMille(250))
                person.Group = gNight;
            // A few of everything the program has to cope with, spread evenly through the list.
            if (!head) {
                // Every 20th person (index 19, 39, …) has left; those at 39, 79, … left 5 to 200
                // days before the month, the others during it.
                if (i % 20 == 19) { // left the company: before the month or during it
                    person.Archived = true;
                    const int leftDay = i % 40 == 39 ? fRandom.Between(-200, -5)
                                                     : fRandom.Between(2, std::max(2, fCalendar.Days - 2));
                    // Leaving is set at 17:00 plus up to 90 minutes, capped at one hour before now
                    // so it never lies in the future.
                    const int minute = std::min(leftDay * kMinutesPerDay + 17 * 60 + fRandom.Between(0, 90),
                                                MinuteOf(fNow) - 60);
                    person.LeftMinute = minute;
                } else if (i % 33 == 17) {
                    person.Group = gNone;
                } else if (i % 41 == 23) { // neither work site nor department
                    person.Site = -1;
                    person.InDepartment = false;
                } else if (i % 29 == 11 && person.Site >= 0) { // in a work site, in no department
                    person.InDepartment = false;
                }
            }
            person.Car = fRandom.PerMille(300);
            // About 6% get a late chance of 300, and the others between 5 and 90.
            person.LateChance = fRandom.PerMille(60) ? 300 : fRandom.Between(5, 90);
            const int lunch = fRandom.Below(100);
            // Lunch is 0 for about 55% of people, 1 for 20% and 2 for 25%.
            person.Lunch = lunch < 55 ? 0 : lunch < 75 ? 1 : 2;
            person.Mobility = person.Zone == zOffice ? fRandom.Between(400, 750) : fRandom.Between(300, 600);
        }

        // OW_SDV_ID is inserted only when the schema has subdivisions.
        TInsert owner(
            fDatabase, fTransaction,
            fFeatures.Subdivisions
                ? Utf8(
                      "insert into OWNER (OW_LASTNAME,OW_FIRSTNAME,OW_MIDDLENAME,OW_IDENT2,OW_WS_ID,OW_WG_ID,"
                      "OW_JD_ID,OW_ARCHIVE,OW_REVDATE,OW_TYPE,OW_PHONEWORK,OW_SDV_ID) "
                      "values (?,?,?,?,?,?,?,?,?,?,?,?) returning OW_ID")
                : Utf8(
                      "insert into OWNER (OW_LASTNAME,OW_FIRSTNAME,OW_MIDDLENAME,OW_IDENT2,OW_WS_ID,OW_WG_ID,"
                      "OW_JD_ID,OW_ARCHIVE,OW_REVDATE,OW_TYPE,OW_PHONEWORK) "
                      "values (?,?,?,?,?,?,?,?,?,?,?) returning OW_ID"));
        TInsert card(fDatabase, fTransaction,
                     Utf8("insert into CARDS (CA_VALUE,CA_OW_ID,CA_STATE,CA_ARCHIVE) values (?,?,?,?)"));
        // Starts between 1000 and 1499 and grows by 1 to 3 per person, so the numbers strictly
        // increase.
        int personnelNumber = 1000 + fRandom.Below(500);
        for (int i = 0; i < count; ++i) {
            TPerson& person = fPeople[i];
            const bool female = fRandom.PerMille(person.Zone == zOffice ? 650 : 250);
            const TPersonName name = RandomName(fRandom, female);
            owner[0].SetString(name.Last);
            owner[1].SetString(name.First);
            owner[2].SetString(name.Middle);
            personnelNumber += 1 + fRandom.Below(3);
            // Zero-padded to six digits, e.g. 1003 becomes "001003".
            owner[3].SetString(QStringLiteral("%1").arg(personnelNumber, 6, 10, QLatin1Char('0')));
            SetOptional(owner[4], person.Site < 0 ? -1 : fSiteIds[person.Site]);
            SetOptional(owner[5], person.Group < 0 ? -1 : fGroupIds[person.Group]);
            owner[6].SetInteger(fJobIds[person.Job]);
            owner[7].SetInteger(person.Archived ? 1 : 0);
            if (person.Archived)
                owner[8].SetDateTime(AtMinute(person.LeftMinute));
            else
                owner[8].SetNull();
            owner[9].SetInteger(kUnits[person.Unit].OwnerType);
            if (person.Zone == zOffice && kUnits[person.Unit].OwnerType == 0)
                owner[10].SetString(QStringLiteral("%1-%2").arg(person.Site == 0 ? 21 : 35).arg(10 + i % 90));
            else
                owner[10].SetNull();
            if (fFeatures.Subdivisions)
                SetOptional(owner[11], person.InDepartment ? fUnitIds[person.Unit] : -1);
            person.Id = owner.RunReturning();

            // Card number = family code * 65536 + card code; a few people lost an earlier card.
            const int serial = 1000 + 3 * i + fRandom.Below(3);
            // Serials 1000 + 3i … 1000 + 3i + 2 never collide between people; e.g. serial 1016
            // gives 12 × 65536 + 1017 = 787449.
            person.Card = double(12 + serial / 60000) * 65536 + (serial % 60000 + 1);
            card[0].SetDouble(person.Card);
            card[1].SetInteger(person.Id);
            card[2].SetInteger(person.Archived ? 3 : 0);
            card[3].SetInteger(person.Archived ? 1 : 0);
            card.Run();
            // About 8% also get an earlier, archived card in family 7, below the family 12 or
            // higher used for current cards.
            if (fRandom.PerMille(80)) {
                card[0].SetDouble(7.0 * 65536 + 100 + i % 65000);
                card[2].SetInteger(2);
                card[3].SetInteger(1);
                card.Run();
            }
        }
    }

    // Operators, most of them employees; passwords are set by the database's own procedure.
    void Operators() {
        TInsert op(
            fDatabase, fTransaction,
            Utf8("insert into OPERATOR (OP_LOGIN,OP_NICKNAME,OP_RIGHTS,OP_GRADE,OP_OW_ID) values (?,?,?,?,?) "
                 "returning OP_ID"));
        TInsert password(fDatabase, fTransaction, Utf8("execute procedure SET_OPERATOR_PASSWORD(?,?)"));
        // -1 marks an operator who is not tied to a person.
        fOperatorPeople.assign(kDemoOperatorCount, -1);
        std::vector<bool> taken(fPeople.size(), false);
        for (int k = 0; k < kDemoOperatorCount; ++k) {
            const TDemoOperator& item = kDemoOperators[k];
            int person = -1;
            // Operators whose unit entry is negative stay without a person.
            if (kOperatorUnits[k] >= 0) {
                // Someone of the operator's own unit, else anybody still employed.
                for (int pass = 0; pass < 2 && person < 0; ++pass)
                    for (int i = 0; i < static_cast<int>(fPeople.size()) && person < 0; ++i)
                        if (!taken[i] && !fPeople[i].Archived &&
                            (pass == 1 || fPeople[i].Unit == kOperatorUnits[k]))
                            person = i;
            }
            if (person >= 0)
                taken[person] = true;
            fOperatorPeople[k] = person;
            op[0].SetString(Utf8(item.Login));
            op[1].SetString(Utf8(item.Nickname));
            op[2].SetInteger(item.Rights);
            // OP_GRADE is 1 only for the first operator.
            op[3].SetInteger(k == 0 ? 1 : 0);
            SetOptional(op[4], person < 0 ? -1 : fPeople[person].Id);
            // The password is set after the insert because the procedure needs the new operator's
            // key.
            const int id = op.RunReturning();
            password[0].SetInteger(id);
            password[1].SetString(Utf8(item.Password));
            password.Run();
        }
    }

    // -1 when the operator has no person, so SetOptional writes NULL.
    int OperatorPersonId(int k) const { return fOperatorPeople[k] < 0 ? -1 : fPeople[fOperatorPeople[k]].Id; }

    // Entered deviations and the sick-pay limits.
    void Deviations() {
        const int days = fCalendar.Days;
        // The calendar day of now; FloorDiv keeps a moment before the month on a negative day.
        const int nowDay = FloorDiv(MinuteOf(fNow), kMinutesPerDay);
        fDeviations.assign(fPeople.size(), {});
        for (int i = 0; i < static_cast<int>(fPeople.size()); ++i) {
            const TPerson& person = fPeople[i];
            // Archived people and people without a group get no deviations.
            if (person.Archived || person.Group == gNone)
                continue;
            auto add = [&](int type, int startMinute, int finishMinute, bool workOnly) {
                fDeviations[i].push_back({i, type, startMinute, finishMinute, workOnly, false});
            };
            auto wholeDays = [&](int type, int firstDay, int length) {
                // From midnight of firstDay to midnight of firstDay + length; e.g. day 2 for 3
                // days ends at minute 5 × 1440.
                add(type, firstDay * kMinutesPerDay, (firstDay + length) * kMinutesPerDay, false);
            };
            // Last month's leave or sick leave, long since closed.
            if (fRandom.PerMille(60))
                wholeDays(fRandom.PerMille(500) ? dvLeave : dvSick, fRandom.Between(-45, -20),
                          fRandom.Between(3, 14));
            // The roll splits 1000 outcomes: sick 40, leave 30, trip 25, study 10, duty 15, time
            // off 20, unpaid 10, truancy 5 (only on a past day); the remaining 845 get nothing.
            const int roll = fRandom.Below(1000);
            const int day = fRandom.Between(0, std::max(0, days - 2));
            if (roll < 40) {
                // Sick leave is entered after the fact: only one that has begun by now.
                const int start = std::min(fRandom.Between(-5, std::max(-5, days - 3)), nowDay - 1);
                const int length = fRandom.Between(3, 12);
                if (start >= -5)
                    wholeDays(dvSick, start, length);
            } else if (roll < 70) {
                wholeDays(dvLeave, fRandom.Between(-10, std::max(-10, days - 5)), 14);
            } else if (roll < 95) {
                wholeDays(dvTrip, day, fRandom.Between(2, 5));
            } else if (roll < 105) {
                wholeDays(dvStudy, day, 5);
            } else if (roll < 120) { // a morning in court or at the draft office, in working time
                add(dvDuty, day * kMinutesPerDay + 8 * 60, day * kMinutesPerDay + 13 * 60, true);
            } else if (roll < 140) { // a day off for overtime, counted in working time only
                wholeDays(dvTimeOff, day, 1);
                // wholeDays always records WorkOnly false, so the flag is set afterwards on the
                // entry just added.
                fDeviations[i].back().WorkOnly = true;
            } else if (roll < 150) {
                wholeDays(dvUnpaid, day, fRandom.Between(1, 3));
            } else if (roll < 155 && day < nowDay) {
                wholeDays(dvTruancy, day, 1);
            }
            // Closed periods are locked: whatever ended before the month, and most of its first week.
            for (TDeviation& deviation : fDeviations[i])
                deviation.Locked =
                    deviation.Finish <= 0 || (deviation.Finish <= 7 * kMinutesPerDay &&
                                              deviation.Finish <= MinuteOf(fNow) && fRandom.PerMille(700));
        }

        TInsert insert(
            fDatabase, fTransaction,
            Utf8("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,OD_WORKONLY,OD_LOCK,"
                 "OD_CREATOR_ID,OD_EDITOR_ID,OD_CREATE_DATE,OD_EDIT_DATE) values (?,?,?,?,?,?,?,?,?,?)"));
        // Falls back to operator 0's person; if that is also -1, the column becomes NULL.
        const int creator = OperatorPersonId(1) >= 0 ? OperatorPersonId(1) : OperatorPersonId(0);
        const int locker = OperatorPersonId(3) >= 0 ? OperatorPersonId(3) : OperatorPersonId(0);
        for (const auto& list : fDeviations)
            for (const TDeviation& deviation : list) {
                insert[0].SetInteger(fPeople[deviation.Person].Id);
                insert[1].SetInteger(deviation.Type);
                insert[2].SetDateTime(AtMinute(deviation.Start));
                insert[3].SetDateTime(AtMinute(deviation.Finish));
                insert[4].SetInteger(deviation.WorkOnly ? 1 : 0);
                insert[5].SetString(deviation.Locked ? QStringLiteral("1") : QStringLiteral("0"));
                SetOptional(insert[6], creator);
                // Sick leave and truancy are entered once they are known, the rest beforehand.
                const bool afterwards = deviation.Type == dvSick || deviation.Type == dvTruancy;
                // Sick leave and truancy are created on the day after the start at 09:40, the rest
                // 3 days before the start at 11:05; both are capped at now.
                const QDateTime created =
                    NotAfterNow(AtMinute(afterwards ? deviation.Start + kMinutesPerDay + 9 * 60 + 40
                                                    : deviation.Start - 3 * kMinutesPerDay + 11 * 60 + 5));
                insert[8].SetDateTime(created);
                if (deviation.Locked) {
                    SetOptional(insert[7], locker);
                    // The edit date is at least the creation date and at least 10 hours after the
                    // finish, and never later than now.
                    insert[9].SetDateTime(
                        NotAfterNow(std::max(created, AtMinute(deviation.Finish + 10 * 60))));
                } else {
                    insert[7].SetNull();
                    insert[9].SetNull();
                }
                insert.Run();
            }

        // Sick pay per person and year: for those on sick leave the limit often falls inside it.
        TInsert sicks(fDatabase, fTransaction,
                      Utf8("insert into OWNERSICKS (OS_OW_ID,OS_YEAR,OS_SICKFINISH) values (?,?,?)"));
        // Two years when the days cross the new year, otherwise one.
        const int firstYear = fCalendar.First.year(), lastYear = fCalendar.First.addDays(days - 1).year();
        for (int i = 0; i < static_cast<int>(fPeople.size()); ++i) {
            const TPerson& person = fPeople[i];
            if (person.Archived)
                continue;
            // The last sick leave that ends after the month's start is the one kept.
            const TDeviation* sick = nullptr;
            for (const TDeviation& deviation : fDeviations[i])
                if (deviation.Type == dvSick && deviation.Finish > 0)
                    sick = &deviation;
            // People without such a leave get rows only about 15% of the time.
            if (!sick && !fRandom.PerMille(150))
                continue;
            for (int year = firstYear; year <= lastYear; ++year) {
                sicks[0].SetInteger(person.Id);
                sicks[1].SetInteger(year);
                const int r = fRandom.Below(100);
                if (sick && r < 40) {
                    // Within the leave: start day + 1 … length - 1; e.g. a 6-day leave from day 3
                    // gives a limit on days 4 to 8.
                    const int limitDay =
                        FloorDiv(sick->Start, kMinutesPerDay) +
                        fRandom.Between(1, std::max(1, (sick->Finish - sick->Start) / kMinutesPerDay - 1));
                    const QDate limit = fCalendar.First.addDays(limitDay);
                    // A limit falling in another year is replaced by 31 December of the row's
                    // year.
                    sicks[2].SetDate(limit.year() == year ? limit : QDate(year, 12, 31));
                } else if (r < 75) {
                    // For r from 40 (or 0 without sick leave) up to 74: 90 to 360 days after 1
                    // January; higher values leave the limit NULL.
                    sicks[2].SetDate(QDate(year, 1, 1).addDays(fRandom.Between(90, 360)));
                } else {
                    sicks[2].SetNull();
                }
                sicks.Run();
            }
        }
    }

    void Passes() {
        // The first run only counts, so that the progress can tell how many there will be.
        int total = 0;
        // Both runs build the generator from the same seed and inputs; this first one only counts
        // the events.
        TPassGenerator(fOptions.Seed ^ 0x5A17u, fCalendar, fPeople, fDeviations, fGroupShifts, fSystemId)
            .Run([&](const TEvent&) { ++total; });
        Say(QStringLiteral("Проходы: всего %1…").arg(total));

        TInsert insert(
            fDatabase, fTransaction,
            Utf8("insert into EVENTS (EV_DATE,EV_CODE,EV_ADDCODE,EV_OBJID,EV_OW_ID,EV_CA_VALUE,EV_SYSTEM) "
                 "values (?,?,?,?,?,?,?)"));
        int written = 0;
        TPassGenerator(fOptions.Seed ^ 0x5A17u, fCalendar, fPeople, fDeviations, fGroupShifts, fSystemId)
            .Run([&](const TEvent& event) {
                const TEventCode& code = kEventCodes[event.Kind];
                insert[0].SetTimestamp(StampAtSecond(event.Second));
                insert[1].SetInteger(code.Code);
                insert[2].SetInteger(code.AddCode);
                insert[3].SetInteger(fReaderIds[event.Reader]);
                if (event.Person >= 0) {
                    insert[4].SetInteger(fPeople[event.Person].Id);
                    insert[5].SetDouble(fPeople[event.Person].Card);
                } else {
                    insert[4].SetNull();
                    // A denied unknown card with no person gets a card value derived from the
                    // event's Order; other personless events have no card.
                    if (event.Kind == eDeniedUnknownCard)
                        insert[5].SetDouble(99.0 * 65536 + (event.Order * 7919) % 65536);
                    else
                        insert[5].SetNull();
                }
                // System 0 means no subsystem and is written as NULL.
                if (event.System)
                    insert[6].SetInteger(event.System);
                else
                    insert[6].SetNull();
                insert.Run();
                // Commits retaining after every 20000 rows (20000, 40000, …), keeping the
                // statement prepared, and reports progress.
                if (++written % kCommitEvery == 0) {
                    fTransaction.CommitRetaining();
                    Say(QStringLiteral("Проходы: %1 из %2…").arg(written).arg(total));
                }
            });
    }

    TFbDatabase& fDatabase;
    const TSchemaFeatures& fFeatures;
    const TDemoOptions& fOptions;
    // A reference to the caller's callback; it stays valid because the seeder lives only inside
    // SeedDemoData.
    const std::function<void(const QString&)>& fProgress;
    TFbTransaction fTransaction;
    TRandom fRandom;

    TCalendar fCalendar;
    QDateTime fNow;
    QDate fScheduleFirst, fScheduleLast;
    std::vector<THoliday> fHolidays;
    std::vector<int> fSiteIds, fUnitIds, fJobIds, fReaderIds, fGroupIds;
    int fSystemId = 0;
    std::vector<std::vector<std::vector<TShift>>> fGroupShifts; // group, day + 1, shifts
    std::vector<TPerson> fPeople;
    std::vector<int> fOperatorPeople;
    std::vector<std::vector<TDeviation>> fDeviations;
};

} // namespace

void SeedDemoData(TFbDatabase& database, const TSchemaFeatures& features, const TDemoOptions& options,
                  const std::function<void(const QString&)>& progress) {
    // The temporary seeder holds references to the arguments, which remain valid until Run
    // returns.
    TSeeder(database, features, options, progress).Run();
}
