/*
 * Checks the demo organisation that SeedDemoData writes into a fresh schema: a small seeding per
 * combination of optional schema parts, one 120-person month shared by the read-only checks, and
 * separate seedings for the seed, day-count, "now" and size options. TSeededDatabase builds the
 * file, attaches, seeds, then opens the one transaction every helper query runs in. The shared
 * fixture rolls that transaction back after each test, so those tests must not commit. All dates
 * are fixed around November 2026, so expected rows such as holidays, weekends and shift counts are
 * exact values.
 */
#include "demodata.h"
#include "fbdatabase.h"
#include "fberror.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "tempdatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace {

// November 2026: 1 November is a Sunday, 4 November a public holiday (Wednesday), the company's
// day falls on Friday 20 November.
const QDate kMonth(2026, 11, 1);

// Builds the options for a seeding of November 2026 with a given head count and seed; Now is 1
// December at 09:00, after the whole month, so nothing is cut off by "now" unless a test moves it.
TDemoOptions Demo(int people, unsigned seed = 7) {
    TDemoOptions options;
    options.People = people;
    options.Month = kMonth;
    options.Now = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    options.Seed = seed;
    return options;
}

// A fresh database with the schema and the demo data in it, attached.
struct TSeededDatabase {
    // Order matters: the schema must exist before attaching, and the seeding needs the attached
    // handle; the transaction is started only after seeding, so the helper queries below run in
    // it.
    TSeededDatabase(const TSchemaFeatures& features, const TDemoOptions& options) {
        file.CreateSchema(features);
        file.Attach(database);
        SeedDemoData(database, features, options);
        transaction.StartTransaction();
    }

    // The first column of the first row of a query, as an integer (NULL gives -1).
    std::int64_t Number(const QString& sql) {
        TFbStatement statement(database, &transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
        // Eof is tested first, so an empty result gives -1 instead of reading a row that is not
        // there; a count(*) never yields NULL, so -1 only comes from empty results or NULL
        // aggregates such as max over nothing.
        return statement.Eof() || statement.Field(0).IsNull() ? -1 : statement.Field(0).AsInt64();
    }
    // Reads the first column without an Eof check, so it is meant for aggregates like min/max,
    // which always return exactly one row.
    QDateTime Moment(const QString& sql) {
        TFbStatement statement(database, &transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
        return statement.Field(0).AsDateTime();
    }

    // Members are built in this order and torn down in reverse: the transaction is constructed on
    // an already built database and goes before it, and the database detaches before the temporary
    // file goes.
    TTempDatabase file;
    TFbDatabase database;
    TFbTransaction transaction{database};
};

// The person IDs of a report over the month: employed people and those who left in it, ascending.
QString ReportPeople(TSeededDatabase& db) {
    // Runs in the fixture's transaction, so it sees the seeded rows.
    TFbStatement statement(db.database, &db.transaction);
    statement.SetSQL(
        QStringLiteral("select OW_ID from OWNER where OW_ARCHIVE=0 or OW_REVDATE>=:START order by 1"));
    statement.ParamByName(QStringLiteral("START")).SetDate(kMonth);
    QStringList ids;
    for (statement.ExecQuery(); !statement.Eof(); statement.Next())
        ids << QString::number(statement.Field(0).AsInteger());
    // The comma-joined list is spliced as text into the IN clause of PassEventsQuery; an empty
    // list would give "in ()", which is not valid SQL, so the seeding must leave at least one such
    // person.
    return ids.join(u',');
}

// The program's pass-events query of a report, with or without the integrated-subsystem filter.
QString PassEventsQuery(bool withSystemFilter, const QString& ids) {
    // %1 is either the EV_SYSTEM condition followed by "and" or nothing, %2 the ID list; ordering
    // by columns 4 then 1 sorts by person, then by event time, which the test of pass order relies
    // on.
    return QStringLiteral("select Events.Ev_Date,READERS.RD_FROMZONE,READERS.RD_TOZONE,Events.ev_ow_id\r"
                          "from EVENTS JOIN Evdesc on ((Events.ev_code=evdesc.ed_code) and "
                          "(Events.ev_addcode=evdesc.ed_addcode) and (EvDesc.ED_PASS_ON=1))\r"
                          "JOIN READERS ON (Events.EV_OBJID=READERS.RD_ID)\r"
                          "where %1(READERS.RD_FROMZONE<>READERS.RD_TOZONE) and (EV_OW_ID in (%2)) and "
                          "(Events.EV_DATE BETWEEN :STARTDATE AND :FINISHDATE) order by 4,1")
        .arg(withSystemFilter ? QStringLiteral("(EV_SYSTEM IS NULL) and ") : QString(), ids);
}

// ---- Every combination of the optional schema parts ---------------------------------------------

struct TFeatureCase {
    // Shown as the test name suffix and in failure output.
    const char* Name;
    // The flag set handed both to CreateSchema and to SeedDemoData for this case.
    TSchemaFeatures Features;
};

// Lets GoogleTest print a case by its name instead of dumping its bytes.
void PrintTo(const TFeatureCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each instance seeds its own 30-person database with the case's schema parts.
class DemoDataFeatures : public ::testing::TestWithParam<TFeatureCase> {};

TEST_P(DemoDataFeatures, SeedsAConsistentOrganisation) {
    const TSchemaFeatures features = GetParam().Features;
    // Thirty people keep each of the three seedings quick.
    TSeededDatabase db(features, Demo(30));

    // Every seeded person is in OWNER, including those who left.
    EXPECT_EQ(db.Number(QStringLiteral("select count(*) from OWNER")), 30);
    // The awkward people a report has to cope with are all there.
    EXPECT_GT(
        db.Number(QStringLiteral("select count(*) from OWNER where OW_ARCHIVE=1 and OW_REVDATE is not null")),
        0);
    // People without a work group or a work site must exist, so reports meet NULL references.
    EXPECT_GT(db.Number(QStringLiteral("select count(*) from OWNER where OW_WG_ID is null")), 0);
    EXPECT_GT(db.Number(QStringLiteral("select count(*) from OWNER where OW_WS_ID is null")), 0);
    // Every active person has a card that identifies them.
    EXPECT_EQ(db.Number(QStringLiteral("select count(*) from OWNER o where o.OW_ARCHIVE=0 and not exists "
                                       "(select 1 from CARDS c where c.CA_OW_ID=o.OW_ID and c.CA_STATE<2)")),
              0);

    // Events: known codes, known readers, the person's own card, nobody after leaving.
    EXPECT_GT(db.Number(QStringLiteral("select count(*) from EVENTS")), 30 * 20);
    // Each event's code pair has a description row; otherwise the joins in report queries would
    // silently drop events.
    EXPECT_EQ(
        db.Number(QStringLiteral("select count(*) from EVENTS e where not exists (select 1 from EVDESC d "
                                 "where d.ED_CODE=e.EV_CODE and d.ED_ADDCODE=e.EV_ADDCODE)")),
        0);
    // Each event's reader exists.
    EXPECT_EQ(db.Number(QStringLiteral("select count(*) from EVENTS e where not exists (select 1 from "
                                       "READERS r where r.RD_ID=e.EV_OBJID)")),
              0);
    // An event tied to a person carries the value of one of that person's own cards.
    EXPECT_EQ(db.Number(QStringLiteral(
                  "select count(*) from EVENTS e where e.EV_OW_ID is not null and not exists "
                  "(select 1 from CARDS c where c.CA_OW_ID=e.EV_OW_ID and c.CA_VALUE=e.EV_CA_VALUE)")),
              0);
    // A person who left has no event later than the leaving date.
    EXPECT_EQ(db.Number(QStringLiteral("select count(*) from EVENTS e join OWNER o on o.OW_ID=e.EV_OW_ID "
                                       "where o.OW_ARCHIVE=1 and e.EV_DATE>o.OW_REVDATE")),
              0);
    // Every active person with a schedule passes through the turnstiles in the month.
    EXPECT_EQ(
        db.Number(QStringLiteral(
            "select count(*) from OWNER o join WORKGROUPS g on g.WG_ID=o.OW_WG_ID where o.OW_ARCHIVE=0 and "
            "g.WG_SP_ID is not null and not exists (select 1 from EVENTS e join EVDESC d on "
            "d.ED_CODE=e.EV_CODE and d.ED_ADDCODE=e.EV_ADDCODE and d.ED_PASS_ON=1 where "
            "e.EV_OW_ID=o.OW_ID)")),
        0);
    // Readers: entrances and exits, an inner door between work zones, one without a zone change.
    EXPECT_GT(db.Number(QStringLiteral("select count(*) from READERS where RD_FROMZONE=0")), 0);
    // Readers leading out to zone 0 exist alongside those leading in from it.
    EXPECT_GT(db.Number(QStringLiteral("select count(*) from READERS where RD_TOZONE=0")), 0);
    // Exactly one reader keeps the zone; the pass query's zone filter has to drop its events.
    EXPECT_EQ(db.Number(QStringLiteral("select count(*) from READERS where RD_FROMZONE=RD_TOZONE")), 1);
    // Not every event is a pass.
    EXPECT_GT(
        db.Number(QStringLiteral("select count(*) from EVENTS e join EVDESC d on d.ED_CODE=e.EV_CODE and "
                                 "d.ED_ADDCODE=e.EV_ADDCODE where d.ED_PASS_ON=0")),
        0);

    // Schedules: every group with a pattern has its dated rows around the month.
    EXPECT_EQ(db.Number(QStringLiteral(
                  "select count(*) from WORKGROUPS g where g.WG_SP_ID is not null and not exists "
                  "(select 1 from W$ZENTROPS z where z.WT_WG_ID=g.WG_ID and "
                  "z.WT_DAY<'01.11.2026' and z.WT_TYPE=0) or g.WG_LAST<'30.11.2026'")),
              0);
    // At least one non-holiday row and one short-day time exist for the schedule checks.
    EXPECT_GT(db.Number(QStringLiteral("select count(*) from W$SDSP where SDSP_HOLIDAY=0")), 0);
    EXPECT_GT(db.Number(QStringLiteral("select count(*) from W$SHORT_DAY_TIMES")), 0);

    // Counted before branching, because both branches assert on it.
    const std::int64_t systemEvents =
        db.Number(QStringLiteral("select count(*) from EVENTS where EV_SYSTEM is not null"));
    // With the INT$SYS table, subsystem events exist and each refers to an existing system row.
    if (features.IntSys) {
        EXPECT_GT(systemEvents, 0);
        EXPECT_EQ(
            db.Number(QStringLiteral("select count(*) from EVENTS e where e.EV_SYSTEM is not null and "
                                     "not exists (select 1 from INT$SYS s where s.SYS_ID=e.EV_SYSTEM)")),
            0);
    } else {
        EXPECT_EQ(systemEvents, 0); // without the table nothing would filter them out
    }
    // Only with the work-group flags part are work zones and flagged groups seeded.
    if (features.WorkGroupFlags) {
        EXPECT_GT(db.Number(QStringLiteral("select count(*) from W$WORKZONES")), 0);
        EXPECT_GT(db.Number(QStringLiteral("select count(*) from WORKGROUPS where WG_FLAGS=1")), 0);
    }
    // With departments: a tree at least three levels deep (MINORLEVEL 2), a department without a
    // site and a person with a site but no department.
    if (features.Subdivisions) {
        EXPECT_GT(db.Number(QStringLiteral("select count(*) from SDVTREE where MINORLEVEL=2")), 0);
        EXPECT_GT(db.Number(QStringLiteral("select count(*) from SUBDIVISIONS where SDV_WS_ID is null")), 0);
        EXPECT_GT(db.Number(QStringLiteral(
                      "select count(*) from OWNER where OW_SDV_ID is null and OW_WS_ID is not null")),
                  0);
        // A person's department belongs to the person's work site.
        EXPECT_EQ(db.Number(QStringLiteral(
                      "select count(*) from OWNER o join SUBDIVISIONS s on s.SDV_ID=o.OW_SDV_ID "
                      "where s.SDV_WS_ID is distinct from o.OW_WS_ID")),
                  0);
    }
}

// Three feature sets: all parts, none, and only the first flag (departments); the lambda turns
// each case's Name into the test's name.
INSTANTIATE_TEST_SUITE_P(Schemas, DemoDataFeatures,
                         ::testing::Values(TFeatureCase{"AllParts", {true, true, true}},
                                           TFeatureCase{"NoOptionalParts", {false, false, false}},
                                           TFeatureCase{"DepartmentsOnly", {true, false, false}}),
                         [](const auto& info) { return info.param.Name; });

// ---- One seeded month shared by the read-only checks -------------------------------------------

class DemoDataMonth : public ::testing::Test {
protected:
    // One 120-person month is seeded once for the whole suite, since every test in it only reads.
    static void SetUpTestSuite() { sDb = std::make_unique<TSeededDatabase>(TSchemaFeatures{}, Demo(120)); }
    static void TearDownTestSuite() { sDb.reset(); }
    // Throws away whatever a test changed and opens a new transaction, so the next test sees the
    // data exactly as seeded; a commit inside a test would escape this.
    void TearDown() override {
        if (sDb->transaction.InTransaction())
            sDb->transaction.Rollback();
        sDb->transaction.StartTransaction();
    }
    // Owned by the suite; reset in TearDownTestSuite so the database is closed before the
    // temporary file goes.
    inline static std::unique_ptr<TSeededDatabase> sDb;
};

// Logins are sent upper-cased and the matching password is the login in lower case, per
// kDemoOperators.
TEST_F(DemoDataMonth, OperatorsLogInWithTheirLowerCaseLogins) {
    TFbStatement start(sDb->database, &sDb->transaction);
    start.SetSQL(
        QStringLiteral("Select ROP_NICKNAME, RRIGHT, RGRADE, OP_ID\nfrom XSTART_APP(:LGN,:PSW,:ADDRESS)"));
    for (int k = 0; k < kDemoOperatorCount; ++k) {
        const TDemoOperator& op = kDemoOperators[k];
        SCOPED_TRACE(op.Login);
        start.ParamByName(QStringLiteral("LGN")).SetString(QString::fromUtf8(op.Login).toUpper());
        start.ParamByName(QStringLiteral("PSW")).SetString(QString::fromUtf8(op.Login).toLower());
        start.ParamByName(QStringLiteral("ADDRESS")).SetString(QStringLiteral("60:0:TESTHOST"));
        start.ExecQuery();
        // A missing row would make the Field reads below meaningless, so this assertion stops the
        // test.
        ASSERT_FALSE(start.Eof());
        EXPECT_EQ(start.Field(0).AsString().trimmed(), QString::fromUtf8(op.Nickname));
        EXPECT_EQ(start.Field(1).AsInteger(), op.Rights);
        // Closed so the same statement can be run again with the next operator's parameters.
        start.Close();
    }
    // The password is never stored as it is typed.
    EXPECT_EQ(sDb->Number(QStringLiteral("select count(*) from OPERATOR where OP_PSW_HASH is null or "
                                         "lower(OP_LOGIN)=OP_PSW_HASH or lower(OP_LOGIN)=OP_PSW_SALT")),
              0);

    // An empty password and the right one with a trailing space must both be refused, so passwords
    // are not trimmed or skipped when empty.
    for (const char* password : {"wrong", "", "admin "}) {
        SCOPED_TRACE(password);
        start.ParamByName(QStringLiteral("LGN")).SetString(QStringLiteral("ADMIN"));
        start.ParamByName(QStringLiteral("PSW")).SetString(QString::fromUtf8(password));
        start.ParamByName(QStringLiteral("ADDRESS")).SetString(QStringLiteral("60:0:TESTHOST"));
        try {
            start.ExecQuery();
            ADD_FAILURE() << "a wrong password was accepted";
        } catch (const EFbError& error) {
            // XSTART_APP refuses by raising a PSQL exception, not by returning no row.
            EXPECT_EQ(error.ErrorCode(), EFbError::PsqlException);
        }
    }
}

TEST_F(DemoDataMonth, OperatorsCoverTheRightsTheProgramDistinguishes) {
    // kAll is 2|4|8|16|64 = 94; "all" holds for an operator whose rights contain every one of
    // these bits.
    constexpr int kView = 2, kEdit = 4, kLock = 8, kAll = 2 | 4 | 8 | 16 | 64;
    bool all = false, viewOnly = false, editWithoutLock = false, noPerson = false;
    TFbStatement query(sDb->database, &sDb->transaction);
    query.SetSQL(QStringLiteral("select p.OP_RIGHTS, p.OP_OW_ID, o.OW_ARCHIVE from OPERATOR p "
                                "left join OWNER o on o.OW_ID=p.OP_OW_ID"));
    int linked = 0, count = 0;
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        const int rights = query.Field(0).AsInteger();
        ++count;
        // Each flag is ORed over all rows, so one matching operator anywhere suffices.
        all |= (rights & kAll) == kAll;
        viewOnly |= rights == kView;
        // Edit (4) set and lock (8) clear, e.g. rights 6 qualifies, 14 does not.
        editWithoutLock |= (rights & kEdit) && !(rights & kLock);
        if (query.Field(1).IsNull()) {
            noPerson = true;
        } else {
            ++linked;
            // The left join gives OW_ARCHIVE only for linked operators; a linked person must still
            // be employed.
            EXPECT_EQ(query.Field(2).AsInteger(), 0) << "an operator is linked to a person who has left";
        }
    }
    EXPECT_EQ(count, kDemoOperatorCount);
    EXPECT_TRUE(all && viewOnly && editWithoutLock && noPerson);
    // More than half of the operators are tied to a person, e.g. with 8 operators at least 5.
    EXPECT_GT(linked, count / 2);
}

TEST_F(DemoDataMonth, PassEventsQueryReturnsEachPersonsPassesInTimeOrder) {
    // The same ID list is used for both runs, so only the EV_SYSTEM condition differs between
    // them.
    const QString ids = ReportPeople(*sDb);
    // rows[0] counts the filtered run, rows[1] the unfiltered one.
    std::int64_t rows[2] = {0, 0};
    for (bool filtered : {true, false}) {
        SCOPED_TRACE(filtered ? "with EV_SYSTEM filter" : "without EV_SYSTEM filter");
        TFbStatement query(sDb->database, &sDb->transaction);
        query.SetSQL(PassEventsQuery(filtered, ids));
        query.ParamByName(QStringLiteral("STARTDATE")).SetDate(kMonth);
        // BETWEEN is inclusive, so the finish is 1 December at midnight, the first moment after
        // November.
        query.ParamByName(QStringLiteral("FINISHDATE")).SetDate(kMonth.addMonths(1));
        int lastPerson = -1;
        TFbTimestamp last;
        std::set<int> people;
        for (query.ExecQuery(); !query.Eof(); query.Next()) {
            const int person = query.Field(3).AsInteger();
            const TFbTimestamp when = query.Field(0).AsTimestamp();
            // Rows come ordered by person, then time; a step back in either means the ORDER BY was
            // lost.
            ASSERT_GE(person, lastPerson);
            if (person == lastPerson) {
                // A timestamp is compared by date first, then time within the day.
                ASSERT_TRUE(when.Date > last.Date || (when.Date == last.Date && when.Time >= last.Time));
            }
            // The query's zone condition must have removed the one reader that keeps the zone.
            ASSERT_NE(query.Field(1).AsInteger(), query.Field(2).AsInteger());
            lastPerson = person;
            last = when;
            people.insert(person);
            ++rows[filtered ? 0 : 1];
        }
        // More than 90 of the 120 seeded people show up, leaving room for those without a schedule
        // or who left early.
        EXPECT_GT(people.size(), 90u);
    }
    // The integrated subsystem's events are among the passes: only the filter keeps them out.
    EXPECT_GT(rows[1], rows[0]);
    // The filtered run alone exceeds 120*20*4 = 9600 passes.
    EXPECT_GT(rows[0], 120 * 20 * 4);
}

TEST_F(DemoDataMonth, OfficeScheduleFollowsPatternHolidaysAndReactions) {
    // Rows of the office group that start on a day: "hh:mm length type".
    auto rowsOn = [](const QDate& day) {
        // Uses the shared fixture's transaction, so the lambda can only run while a test is
        // active.
        TFbStatement query(sDb->database, &sDb->transaction);
        query.SetSQL(
            QStringLiteral("select z.WT_DAY, z.WT_TIME, z.WT_TYPE from W$ZENTROPS z join WORKGROUPS g on "
                           "g.WG_ID=z.WT_WG_ID join W$SHEDULE_PATTERNS p on p.SP_ID=g.WG_SP_ID "
                           "where p.SP_NAME=:PATTERN and g.WG_NAME=:GRP and z.WT_DAY>=:D1 and z.WT_DAY<:D2 "
                           "order by 1"));
        // Schedule rows are found through the pattern and group names that the seeding uses.
        query.ParamByName(QStringLiteral("PATTERN")).SetString(QStringLiteral("Пятидневка 09:00-18:00"));
        query.ParamByName(QStringLiteral("GRP")).SetString(QStringLiteral("Офис"));
        query.ParamByName(QStringLiteral("D1")).SetDate(day);
        // D2 is the following day, so the half-open range holds exactly the rows starting on that
        // day.
        query.ParamByName(QStringLiteral("D2")).SetDate(day.addDays(1));
        QStringList rows;
        for (query.ExecQuery(); !query.Eof(); query.Next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(query.Field(0).AsDateTime().time().toString(QStringLiteral("hh:mm")))
                        .arg(query.Field(1).AsInteger())
                        .arg(query.Field(2).AsInteger());
        // An empty string means no rows that day, as expected for holidays and weekends.
        return rows.join(QStringLiteral(", "));
    };
    // Each case lists the day's rows as "hh:mm length type" joined with ", ", in start order.
    const struct {
        QDate Day;
        const char* Rows;
    } cases[] = {
        // An ordinary Monday after a weekend: the night's inter-shift interval joins Tuesday's.
        {QDate(2026, 11, 9), "00:00 60 1, 09:00 240 0, 14:00 240 0, 23:00 120 1"},
        // The day before a public holiday is an hour shorter; the holiday itself is off.
        {QDate(2026, 11, 3), "09:00 240 0, 14:00 180 0, 23:00 60 1"},
        {QDate(2026, 11, 4), ""},
        {QDate(2026, 11, 5), "00:00 60 1, 09:00 240 0, 14:00 240 0, 23:00 120 1"},
        // The company's day runs on its special schedule; Saturday and Sunday are off.
        {QDate(2026, 11, 20), "10:00 240 0, 23:00 60 1"},
        {QDate(2026, 11, 21), ""},
        {QDate(2026, 11, 22), ""},
    };
    // The day is attached to a failure so the broken case can be read off directly.
    for (const auto& c : cases)
        EXPECT_EQ(rowsOn(c.Day), QString::fromUtf8(c.Rows)) << c.Day.toString(Qt::ISODate).toStdString();
}

// Every work row of the night group starts at 20:00 and lasts 720 minutes, two days after the
// previous one.
TEST_F(DemoDataMonth, NightShiftsRunEveryOtherEvening) {
    TFbStatement query(sDb->database, &sDb->transaction);
    query.SetSQL(
        QStringLiteral("select z.WT_DAY, z.WT_TIME from W$ZENTROPS z join WORKGROUPS g on g.WG_ID=z.WT_WG_ID "
                       "where g.WG_NAME=:GRP and z.WT_TYPE=0 and z.WT_DAY>=:D1 and z.WT_DAY<:D2 order by 1"));
    query.ParamByName(QStringLiteral("GRP")).SetString(QStringLiteral("Ночная смена"));
    query.ParamByName(QStringLiteral("D1")).SetDate(kMonth);
    query.ParamByName(QStringLiteral("D2")).SetDate(kMonth.addMonths(1));
    QDateTime previous;
    int shifts = 0;
    // shifts is incremented along with Next, so it counts every row read.
    for (query.ExecQuery(); !query.Eof(); query.Next(), ++shifts) {
        const QDateTime start = query.Field(0).AsDateTime();
        EXPECT_EQ(start.time(), QTime(20, 0));
        EXPECT_EQ(query.Field(1).AsInteger(), 12 * 60);
        // The first row has no predecessor; an invalid QDateTime marks that.
        if (previous.isValid()) {
            EXPECT_EQ(previous.daysTo(start), 2);
        }
        previous = start;
    }
    // Starting every other evening gives 15 shifts in November's 30 days.
    EXPECT_EQ(shifts, 15);
}

TEST_F(DemoDataMonth, DeviationsAreEnteredConsistently) {
    const std::int64_t total = sDb->Number(QStringLiteral("select count(*) from OWNERDEVIATIONS"));
    EXPECT_GT(total, 5);
    // OD_LOCK is compared as the characters '0' and '1', both of which must occur.
    EXPECT_GT(sDb->Number(QStringLiteral("select count(*) from OWNERDEVIATIONS where OD_LOCK='1'")), 0);
    EXPECT_GT(sDb->Number(QStringLiteral("select count(*) from OWNERDEVIATIONS where OD_LOCK='0'")), 0);
    EXPECT_GT(sDb->Number(QStringLiteral("select count(*) from OWNERDEVIATIONS where OD_WORKONLY=1")), 0);
    EXPECT_GT(sDb->Number(QStringLiteral("select count(*) from OWNERDEVIATIONS where OD_DV_ID=1")), 0);
    // Nothing far from the month, nothing for people who have left, nothing entered in the future.
    EXPECT_EQ(
        sDb->Number(QStringLiteral("select count(*) from OWNERDEVIATIONS where OD_START<'01.09.2026' or "
                                   "OD_FINISH>'01.01.2027' or OD_FINISH<=OD_START or "
                                   "OD_CREATE_DATE>'01.12.2026 09:00'")),
        0);
    // Only employed people with a work group get deviations.
    EXPECT_EQ(sDb->Number(
                  QStringLiteral("select count(*) from OWNERDEVIATIONS d join OWNER o on o.OW_ID=d.OD_OW_ID "
                                 "where o.OW_ARCHIVE<>0 or o.OW_WG_ID is null")),
              0);
    // Creators are operators' persons.
    EXPECT_EQ(sDb->Number(QStringLiteral(
                  "select count(*) from OWNERDEVIATIONS d where d.OD_CREATOR_ID is not null "
                  "and not exists (select 1 from OPERATOR p where p.OP_OW_ID=d.OD_CREATOR_ID)")),
              0);
    // Whoever is on sick leave, leave or a trip does not come in meanwhile (the first and last
    // day are left out: a night shift may end on the one, a trip begin after work on the other).
    EXPECT_GT(sDb->Number(QStringLiteral("select count(*) from OWNERDEVIATIONS where OD_DV_ID in (1,2,3) and "
                                         "OD_FINISH-OD_START>=3 and OD_START>='01.11.2026'")),
              0);
    // Adding or subtracting 1 from a timestamp moves it by one day, so only events strictly inside
    // the absence, one day in from each end, are counted.
    EXPECT_EQ(sDb->Number(QStringLiteral(
                  "select count(*) from EVENTS e join OWNERDEVIATIONS d on d.OD_OW_ID=e.EV_OW_ID "
                  "where d.OD_DV_ID in (1,2,3) and e.EV_DATE>d.OD_START+1 and "
                  "e.EV_DATE<d.OD_FINISH-1")),
              0);
    // Sick-pay limits exist, also for people on sick leave in the month.
    EXPECT_GT(sDb->Number(QStringLiteral("select count(*) from OWNERSICKS s join OWNERDEVIATIONS d on "
                                         "d.OD_OW_ID=s.OS_OW_ID where d.OD_DV_ID=1 and s.OS_YEAR=2026")),
              0);
}

// ---- Options ------------------------------------------------------------------------------------

// A fingerprint of the events in the order they were written.
struct TEventDigest {
    // Number of event rows folded into Hash.
    std::int64_t Count = 0;
    // Starting value of the xor-then-multiply mix in DigestOf.
    std::uint64_t Hash = 1469598103934665603ull;
};

// Reads events in EV_ID order, i.e. the order they were written, so an order change alters the
// hash even when the rows are the same.
TEventDigest DigestOf(TSeededDatabase& db) {
    TEventDigest digest;
    TFbStatement query(db.database, &db.transaction);
    query.SetSQL(QStringLiteral("select EV_DATE, EV_OW_ID, EV_OBJID, EV_CODE from EVENTS order by EV_ID"));
    // Each value is XORed into the hash, then multiplied by the constant; the result depends on
    // the order of the values.
    auto mix = [&](std::uint64_t value) { digest.Hash = (digest.Hash ^ value) * 1099511628211ull; };
    for (query.ExecQuery(); !query.Eof(); query.Next()) {
        const TFbTimestamp when = query.Field(0).AsTimestamp();
        // The day number goes into the upper 32 bits and the time of day into the lower ones, so
        // both parts count.
        mix(static_cast<std::uint64_t>(when.Date) << 32 | when.Time);
        mix(static_cast<std::uint64_t>(query.Field(1).AsInt64()));
        // Reader ID and event code are packed into one value before mixing.
        mix(static_cast<std::uint64_t>(query.Field(2).AsInt64()) << 8 |
            static_cast<std::uint64_t>(query.Field(3).AsInt64()));
        ++digest.Count;
    }
    return digest;
}

// Full names in ID order, so a seed that picks different names or assigns them differently changes
// the list.
QStringList NamesOf(TSeededDatabase& db) {
    TFbStatement query(db.database, &db.transaction);
    query.SetSQL(QStringLiteral("select OW_LASTNAME, OW_FIRSTNAME, OW_MIDDLENAME from OWNER order by OW_ID"));
    QStringList names;
    for (query.ExecQuery(); !query.Eof(); query.Next())
        names << query.Field(0).AsString() + u' ' + query.Field(1).AsString() + u' ' +
                     query.Field(2).AsString();
    return names;
}

TEST(DemoDataOptions, SameSeedGivesTheSameEventsAndAnotherSeedDoesNot) {
    TSeededDatabase first(TSchemaFeatures{}, Demo(30, 11));
    TSeededDatabase second(TSchemaFeatures{}, Demo(30, 11));
    TSeededDatabase other(TSchemaFeatures{}, Demo(30, 12));
    // Three separate databases: two with seed 11, one with seed 12.
    const TEventDigest a = DigestOf(first), b = DigestOf(second), c = DigestOf(other);
    EXPECT_EQ(a.Count, b.Count);
    EXPECT_EQ(a.Hash, b.Hash);
    // A different seed must change the events, not only keep their count.
    EXPECT_NE(a.Hash, c.Hash);
    EXPECT_EQ(NamesOf(first), NamesOf(second));
    EXPECT_NE(NamesOf(first), NamesOf(other));
}

TEST(DemoDataOptions, PassesStayWithinTheDaysAndBeforeNow) {
    const struct {
        const char* Name;
        int Days;
        QDateTime Now;
        // Upper bound, exclusive.
        QDateTime Limit; // no event at or after it
    } cases[] = {
        // Five days, all in the past: the last event lies on the fifth day.
        {"FiveDays", 5, QDateTime(QDate(2027, 1, 1), QTime(0, 0)),
         QDateTime(QDate(2026, 11, 6), QTime(0, 0))},
        // "Now" on the third morning: passes up to it and none after.
        {"NowInside", 5, QDateTime(QDate(2026, 11, 3), QTime(10, 30)),
         QDateTime(QDate(2026, 11, 3), QTime(10, 30, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only Days and Now change; everything else comes from Demo(30).
        TDemoOptions options = Demo(30);
        options.Days = c.Days;
        options.Now = c.Now;
        TSeededDatabase db(TSchemaFeatures{}, options);
        const QDateTime first = db.Moment(QStringLiteral("select min(EV_DATE) from EVENTS"));
        const QDateTime last = db.Moment(QStringLiteral("select max(EV_DATE) from EVENTS"));
        EXPECT_GE(first, QDateTime(kMonth, QTime(0, 0)));
        EXPECT_LT(last, c.Limit);
        // The last pass lies within the 12 hours before the limit, so seeding runs right up to it.
        EXPECT_GT(last, c.Limit.addSecs(-12 * 3600)) << "the passes stop too early";
    }
}

TEST(DemoDataOptions, PeopleCountIsTheBenchmarkSize) {
    // The largest selection a report accepts; one day keeps it quick.
    TDemoOptions options = Demo(1499);
    // A single day keeps 1499 people quick to seed.
    options.Days = 1;
    // 2 November is a Monday, so that one day is a working day and people pass through.
    options.Month = QDate(2026, 11, 2);
    TSeededDatabase db(TSchemaFeatures{}, options);
    EXPECT_EQ(db.Number(QStringLiteral("select count(*) from OWNER")), 1499);
    // Each personnel number is unique over all 1499 people.
    EXPECT_EQ(db.Number(QStringLiteral("select count(distinct OW_IDENT2) from OWNER")), 1499);
    // No card value is used twice, so events can be tied to a person by card.
    EXPECT_EQ(db.Number(QStringLiteral("select count(*) from (select CA_VALUE from CARDS group by CA_VALUE "
                                       "having count(*)>1)")),
              0);
    // More than 1000 of the 1499 people have at least one event on the day.
    EXPECT_GT(db.Number(QStringLiteral("select count(distinct EV_OW_ID) from EVENTS")), 1000);
}

} // namespace
