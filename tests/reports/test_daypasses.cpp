// The day's events of one person as the passes viewer lists them, and the stays and scheduled
// work its picture draws.
#include "calcfixture.h"
#include "daypasses.h"
#include "reportcalculation.h"
#include "workgroup.h"
#include "workgroupload.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Day index from the start of March; At(kDay, …) and kMarch.addDays(kDay) both use it, so the
// listed rows read "03 …" and the day before is day 1.
constexpr int kDay = 2; // 03.03.2027

// A person of the office group, computed over March as a report computes.
class DayPassesTest : public testing::Test {
protected:
    DayPassesTest() {
        fGroup = fDb.Group(QStringLiteral("Офис"));
        // Each pair is a start minute and a length in minutes: 09:00+240 ends at 13:00 and
        // 14:00+240 ends at 18:00, which gives the expected Scheduled {540, 780}, {840, 1080}.
        fDb.DailySchedule(fGroup, 0, 31, {{9 * 60, 240}, {14 * 60, 240}});
        fDb.NotWorkZone(fGroup, znCanteen);
        fDb.NotWorkZone(fGroup, znParking);
        fPerson = fDb.Person({.Group = fGroup});
        const TReaders& r = fDb.Readers();
        // The 23:59 pass of the previous day is in no expected list, so only events within the
        // viewed day are read.
        fDb.Pass(fPerson, At(kDay - 1, 23, 59), r.In); // the day before
        fDb.Pass(fPerson, At(kDay, 8), r.In);
        fDb.Pass(fPerson, At(kDay, 8, 10), r.ToCanteen);   // work -> non-work
        fDb.Pass(fPerson, At(kDay, 8, 20), r.FromCanteen); // non-work -> work
        fDb.Pass(fPerson, At(kDay, 9), r.Turnstile);       // the same zone
        fDb.Pass(fPerson, At(kDay, 10), r.ToParking);      // non-work -> non-work
        fDb.Pass(fPerson, At(kDay, 11), r.ToLab);          // work -> work
        // The trailing argument makes this an event of a refused pass; only ShowPasses 0 and 7
        // list its 12:00 row.
        fDb.Pass(fPerson, At(kDay, 12), r.In, {}, 2);      // refused: no pass made
        // This event is listed only when IntSysPresent is false, as the 13:00 row in the last case
        // shows.
        fDb.Pass(fPerson, At(kDay, 13), r.Out, 5);         // an integrated subsystem's event
        fDb.Pass(fPerson, At(kDay, 17), r.Out);
        // The day runs up to and including the next midnight: 00:00 is listed with Second 86400,
        // while 00:01 below never is.
        fDb.Pass(fPerson, At(kDay + 1, 0), r.In); // midnight after the day: still listed
        fDb.Pass(fPerson, At(kDay + 1, 0, 1), r.Out);
        // StayEndsPutInAtAWindowBoundOrBeyondTheDay adds passes and then calls StartReport again,
        // so new passes must be stored before this call.
        fDb.StartReport();
    }

    // The person with the group as the report loaded it for March; none for a person without one.
    TPeopleInfo& Person(bool withGroup = true) {
        // Every call overwrites the one fInfo and returns it, so two TDayPasses built from
        // Person() share the same TPeopleInfo.
        fInfo.ID = fPerson;
        // Passing true loads the group over kMarchPeriod through the fGroups cache; without a
        // group, nothing tells entries from exits (see ShowPassesChoosesTheEvents).
        fInfo.WorkGroup = withGroup
                              ? &GetPersonWorkGroup(fGroups, fEmpty, fGroup, fDb.Report(), kMarchPeriod, true)
                              : nullptr;
        return fInfo;
    }

    // The listed rows as "hh:mm" times.
    static QStringList Times(const TDayPasses& passes) {
        QStringList times;
        // The static_cast relies on the dpcTime column being a TDateTimeColumn.
        const auto& column = static_cast<const TDateTimeColumn&>(passes.Table().Columns(dpcTime));
        for (int row = 0; row < passes.Table().RowCount(); ++row)
            times << column.GetDateTime(row).toString(QStringLiteral("dd hh:mm"));
        return times;
    }

    static QString Row(const TDayPasses& passes, int row) {
        QStringList cells;
        // The five visible columns from dpcTime to dpcReader are contiguous; their captions are
        // checked in RowsCarryTheEventZonesTypeAndReader.
        for (int column = dpcTime; column <= dpcReader; ++column)
            cells << passes.Table().Columns(column).GetString(row);
        return cells.join(u'|');
    }

    TCalcDatabase fDb;
    int fGroup = 0;
    int fPerson = 0;
    TPeopleInfo fInfo;
    TCachedWorkGroupsList fGroups;
    TWorkGroup fEmpty{kMarchPeriod.MaxMinutes()};
};

TEST_F(DayPassesTest, ShowPassesChoosesTheEvents) {
    struct TCase {
        int ShowPasses;
        bool IntSysPresent;
        bool WithGroup;
        QStringList Times;
    };
    // Across every case, 23:59 of the day before and 00:01 of the next day never appear.
    // ShowPasses 7 lists the same nine rows as 0.
    const TCase cases[] = {
        // Everything connected with passing, refused passes too.
        {0,
         true,
         true,
         {"03 08:00", "03 08:10", "03 08:20", "03 09:00", "03 10:00", "03 11:00", "03 12:00", "03 17:00",
          "04 00:00"}},
        {7,
         true,
         true,
         {"03 08:00", "03 08:10", "03 08:20", "03 09:00", "03 10:00", "03 11:00", "03 12:00", "03 17:00",
          "04 00:00"}},
        // Passes made, within a zone too.
        {1,
         true,
         true,
         {"03 08:00", "03 08:10", "03 08:20", "03 09:00", "03 10:00", "03 11:00", "03 17:00", "04 00:00"}},
        // Between zones.
        {2, true, true, {"03 08:00", "03 08:10", "03 08:20", "03 10:00", "03 11:00", "03 17:00", "04 00:00"}},
        // Entries and exits only: no work -> work nor non-work -> non-work.
        {3, true, true, {"03 08:00", "03 08:10", "03 08:20", "03 17:00", "04 00:00"}},
        // Without a work group nothing tells an entry: every pass between zones.
        {3,
         true,
         false,
         {"03 08:00", "03 08:10", "03 08:20", "03 10:00", "03 11:00", "03 17:00", "04 00:00"}},
        // Without INT$SYS the subsystem's events are this system's own.
        {1,
         false,
         true,
         {"03 08:00", "03 08:10", "03 08:20", "03 09:00", "03 10:00", "03 11:00", "03 13:00", "03 17:00",
          "04 00:00"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ShowPasses " << c.ShowPasses << ", IntSysPresent "
                                        << c.IntSysPresent << ", group " << c.WithGroup);
        // A fresh TDayPasses is built for each case, so no rows carry over between cases.
        TDayPasses passes(Person(c.WithGroup), kMarch.addDays(kDay));
        passes.ReadEvents(fDb.Report(), {c.ShowPasses, c.IntSysPresent});
        EXPECT_EQ(Times(passes), c.Times);
        // There is one picture mark per listed row, whichever events were chosen.
        ASSERT_EQ(passes.Picture().Passes.size(), std::size_t(passes.Table().RowCount()));
    }
}

TEST_F(DayPassesTest, RowsCarryTheEventZonesTypeAndReader) {
    TDayPasses passes(Person(), kMarch.addDays(kDay));
    passes.ReadEvents(fDb.Report(), {0, true});
    ASSERT_EQ(passes.Table().RowCount(), 9);
    // The Zone cell is "from -> to" of the reader. Passing from zone 0 into zone 1 gives "вход"
    // because zone 0 never counts as a workplace.
    EXPECT_EQ(Row(passes, 0), "03.03.2027 08:00:00|Проход по карте|0 -> 1|вход|Вход");
    EXPECT_EQ(Row(passes, 1), "03.03.2027 08:10:00|Проход по карте|1 -> 2|выход|В столовую");
    EXPECT_EQ(Row(passes, 2), "03.03.2027 08:20:00|Проход по карте|2 -> 1|вход|Из столовой");
    // A pass within one zone, and below the non-work to non-work and work to work passes, leave
    // the Type cell empty.
    EXPECT_EQ(Row(passes, 3), "03.03.2027 09:00:00|Проход по карте|1 -> 1||Турникет");
    EXPECT_EQ(Row(passes, 4), "03.03.2027 10:00:00|Проход по карте|0 -> 4||На стоянку");
    EXPECT_EQ(Row(passes, 5), "03.03.2027 11:00:00|Проход по карте|1 -> 3||В лабораторию");
    // The subsystem's 13:00 event is left out because IntSysPresent is true, so row 7 is the 17:00
    // exit.
    EXPECT_EQ(Row(passes, 6), "03.03.2027 12:00:00|Доступ запрещен: неизвестная карта|0 -> 1|вход|Вход");
    EXPECT_EQ(Row(passes, 8), "04.03.2027 00:00:00|Проход по карте|0 -> 1|вход|Вход");

    // The hidden columns keep the event and the reader.
    const TPhisicalTable& table = passes.Table();
    EXPECT_FALSE(table.Columns(dpcEventID).Visible());
    EXPECT_FALSE(table.Columns(dpcReaderID).Visible());
    EXPECT_GT(static_cast<const TIntegerColumn&>(table.Columns(dpcEventID)).GetInteger(0), 0);
    EXPECT_EQ(static_cast<const TIntegerColumn&>(table.Columns(dpcReaderID)).GetInteger(1),
              fDb.Readers().ToCanteen);
    QStringList captions;
    for (int column = dpcTime; column <= dpcReader; ++column)
        captions << table.Columns(column).Name;
    EXPECT_EQ(captions, QStringList({"Время", "Событие", "Зона", "Тип", "Считыватель"}));
    EXPECT_TRUE(table.Columns(dpcType).Visible());

    // The picture's marks are the rows.
    const TDayPassMark& mark = passes.Picture().Passes[1];
    // Seconds since the day's midnight: 08:10 gives (8 * 60 + 10) * 60 = 29400.
    EXPECT_EQ(mark.Second, (8 * 60 + 10) * 60);
    EXPECT_EQ(mark.Direction, pdExit);
    EXPECT_EQ(mark.Reader, "В столовую");
    EXPECT_EQ(mark.Row, 1);
    EXPECT_EQ(passes.Picture().Passes.back().Second, 86400);
}

TEST_F(DayPassesTest, WithoutAWorkGroupTheTypeIsHiddenAndEmpty) {
    TDayPasses passes(Person(false), kMarch.addDays(kDay));
    passes.ReadEvents(fDb.Report(), {2, true});
    EXPECT_FALSE(passes.ShowsType());
    EXPECT_FALSE(passes.Table().Columns(dpcType).Visible());
    for (int row = 0; row < passes.Table().RowCount(); ++row)
        EXPECT_EQ(passes.Table().Columns(dpcType).GetString(row), "");
}

TEST_F(DayPassesTest, ADayWithoutEventsListsNothing) {
    TDayPasses passes(Person(), kMarch.addDays(20));
    passes.ReadEvents(fDb.Report(), {0, true});
    passes.ReadStays(fDb.Report(), {0, true}, {kMarchPeriod});
    EXPECT_EQ(passes.Table().RowCount(), 0);
    EXPECT_TRUE(passes.Picture().Passes.empty());
    EXPECT_TRUE(passes.Picture().Stays.empty());
    // The schedule is drawn even with no events: 540 to 780 is 09:00–13:00 and 840 to 1080 is
    // 14:00–18:00.
    EXPECT_EQ(passes.Picture().Scheduled, (std::vector<TMinuteInterval>{{540, 780}, {840, 1080}}));
}

// The two statements differ in three places. ShowPasses 0 joins on ED_PASS, while 3 joins on
// ED_PASS_ON and adds RD_FROMZONE<>RD_TOZONE. The EV_SYSTEM IS NULL filter is there only when
// IntSysPresent is true. Clauses are separated by "\r", and "order by 3" sorts on Ev_Date.
TEST(DayPassesSQL, TheStatementOfEveryEventConnectedWithPassing) {
    EXPECT_EQ(
        DayPassesSQL(42, {0, true}),
        "select events.ev_id, events.ev_objid, Events.Ev_Date, evdesc.ed_name, READERS.RD_FROMZONE, "
        "READERS.RD_TOZONE, readers.rd_name\rfrom EVENTS JOIN Evdesc on ((Events.ev_code=evdesc.ed_code) "
        "and (Events.ev_addcode=evdesc.ed_addcode) and (EvDesc.ED_PASS=1))\rJOIN READERS ON "
        "(Events.EV_OBJID=READERS.RD_ID)\rwhere (EV_SYSTEM IS NULL) and (EV_OW_ID=42) and (Events.EV_DATE "
        "BETWEEN :STARTDATE AND :FINISHDATE) order by 3");
    EXPECT_EQ(
        DayPassesSQL(42, {3, false}),
        "select events.ev_id, events.ev_objid, Events.Ev_Date, evdesc.ed_name, READERS.RD_FROMZONE, "
        "READERS.RD_TOZONE, readers.rd_name\rfrom EVENTS JOIN Evdesc on ((Events.ev_code=evdesc.ed_code) "
        "and (Events.ev_addcode=evdesc.ed_addcode) and (EvDesc.ED_PASS_ON=1))\rJOIN READERS ON "
        "(Events.EV_OBJID=READERS.RD_ID)\rwhere (READERS.RD_FROMZONE<>READERS.RD_TOZONE) and (EV_OW_ID=42) "
        "and (Events.EV_DATE BETWEEN :STARTDATE AND :FINISHDATE) order by 3");
}

TEST(PassDirection, ZoneZeroIsNeverAWorkplace) {
    const TIntegerList notWork{2}; // a list without zone 0
    EXPECT_EQ(PassDirection(0, 1, notWork), pdEnter);
    EXPECT_EQ(PassDirection(1, 0, notWork), pdExit);
    // Zones 2 and 0 are both non-work, so no direction; zones 1 and 3 below are both work zones.
    EXPECT_EQ(PassDirection(2, 0, notWork), pdNone);
    EXPECT_EQ(PassDirection(1, 3, notWork), pdNone);
    EXPECT_EQ(PassDirection(1, 1, notWork), pdNone);
}

// The stays are those the report's calculation counts: the same windows, options and presence.
TEST_F(DayPassesTest, StaysAreThePresenceTheReportCounts) {
    // The report's own calculation gives the person the FullTime that the stays are checked
    // against.
    TReportCalculation report(fDb.StartReport(), TCalcOptions{});
    TIntegerList ids;
    ids.Add(fPerson);
    report.CreateReport(false, kMarchPeriod.StartDate, kMarchPeriod.FinishDate, true, false, ids, {}, {},
                        nullptr);
    ASSERT_EQ(report.PeopleInfo().size(), 1u);
    const TTimePeopleInfo& person = *report.PeopleInfo().front();

    TDayPasses passes(person, kMarch.addDays(kDay));
    passes.ReadStays(fDb.StartReport(), {3, true}, {kMarchPeriod, true, false, false});
    const TDayPictureData& picture = passes.Picture();
    // In at 08:00, to the canteen 08:10 and back 08:20, out at 17:00; the midnight entry falls in
    // the inter-shift interval 23:00-01:00 and counts nowhere.
    EXPECT_EQ(picture.Stays, (std::vector<TDayStay>{{480, 490}, {500, 1020}}));
    EXPECT_EQ(picture.Scheduled, (std::vector<TMinuteInterval>{{540, 780}, {840, 1080}}));
    const int stayed = std::accumulate(picture.Stays.begin(), picture.Stays.end(), 0,
                                       [](int sum, const TDayStay& s) { return sum + s.Finish - s.Start; });
    EXPECT_EQ(stayed, person.Days()[kDay].FullTime);
}

TEST_F(DayPassesTest, StayEndsPutInAtAWindowBoundOrBeyondTheDay) {
    const TReaders& r = fDb.Readers();
    // With no exit, the stay is cut at the window end, 1380 = 23:00, and marked sePutIn; with
    // MustBeInOut the stay is dropped.
    fDb.Pass(fPerson, At(5, 8), r.In); // no exit until the window ends at 23:00
    const int night = fDb.Group(QStringLiteral("Без межсменных"));
    // A schedule row from 22:00 on day 9 lasting 480 minutes ends at 06:00 on day 10.
    fDb.Row(night, At(9, 22), 480);
    const int watchman = fDb.Person({.TabNum = QStringLiteral("200"), .Group = night});
    fDb.Pass(watchman, At(9, 22), r.In);
    fDb.Pass(watchman, At(10, 6), r.Out);
    fDb.StartReport();

    struct TCase {
        int Person;
        int GroupID;
        int Day;
        bool MustBeInOut;
        std::vector<TDayStay> Stays;
    };
    const TCase cases[] = {
        {fPerson, fGroup, 5, false, {{480, 1380, seRegistered, sePutIn}}},
        {fPerson, fGroup, 5, true, {}},
        {watchman, night, 9, false, {{1320, 1440, seRegistered, seBeyondDay}}},
        {watchman, night, 10, false, {{0, 360, seBeyondDay, seRegistered}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "person " << c.Person << ", day " << c.Day);
        // A local TPeopleInfo is built here because the group differs per case; fGroups still
        // caches the loaded groups across cases.
        TPeopleInfo person;
        person.ID = c.Person;
        // This is loaded after the second StartReport, so the new row of the night group is seen.
        person.WorkGroup = &GetPersonWorkGroup(fGroups, fEmpty, c.GroupID, fDb.Report(), kMarchPeriod, true);
        TDayPasses passes(person, kMarch.addDays(c.Day));
        passes.ReadStays(fDb.Report(), {3, true}, {kMarchPeriod, true, false, c.MustBeInOut});
        EXPECT_EQ(passes.Picture().Stays, c.Stays);
    }
}

// A caller without the report's period still gets the day's stays, over the day alone.
TEST_F(DayPassesTest, WithoutTheReportPeriodTheDayIsOneWindowWithoutSchedule) {
    TDayPasses passes(Person(), kMarch.addDays(kDay));
    // Empty options give the same stays as the March calculation, but no scheduled intervals.
    passes.ReadStays(fDb.Report(), {3, true}, {});
    EXPECT_EQ(passes.Picture().Stays, (std::vector<TDayStay>{{480, 490}, {500, 1020}}));
    EXPECT_TRUE(passes.Picture().Scheduled.empty());

    // A period the group was not loaded for is no better.
    TDayPasses other(Person(), kMarch.addDays(kDay));
    // The group was loaded for all of March through Person(), so a one-week period yields no
    // schedule.
    other.ReadStays(fDb.Report(), {3, true}, {TReportPeriod(kMarch, kMarch.addDays(7))});
    EXPECT_TRUE(other.Picture().Scheduled.empty());
}

} // namespace
