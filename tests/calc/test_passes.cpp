// Pass events: the entries and exits of a person collected window by window from the one pass
// query of a report.
#include "calcfixture.h"
#include "intervallist.h"
#include "passquery.h"
#include "reportpeople.h"
#include "workgroup.h"
#include "workgroupload.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct TOptions {
    bool FirstEnter = true;
    bool FirstExit = false;
    bool MustBeInOut = false;
};

// A pass as a test writes it: when and through which reader (a member of TReaders).
struct TPassAt {
    QDateTime When;
    int TReaders::*Reader;
};

// The group a person is computed against, loaded as a report loads it; null for the empty group.
class TGroups {
public:
    TGroups(TFbStatement& statement, const TReportPeriod& period) : fStatement(statement), fPeriod(period) {
        fEmpty.SetMaxMinutes(period.MaxMinutes());
    }
    const TWorkGroup& Of(std::optional<int> id) {
        return id ? GetPersonWorkGroup(fList, fEmpty, *id, fStatement, fPeriod, true) : fEmpty;
    }

private:
    TFbStatement& fStatement;
    const TReportPeriod& fPeriod;
    TCachedWorkGroupsList fList;
    TWorkGroup fEmpty{-1};
};

TPassEvents Collect(std::span<const TPassRow> rows, TGroups& groups, std::optional<int> group, TOptions o = {}) {
    const TWorkGroup& g = groups.Of(group);
    TPassEvents passes;
    CollectPersonPasses(o.FirstEnter, o.FirstExit, passes, o.MustBeInOut, g, g.ShiftIntervals(), rows,
                        kMarchPeriod);
    return passes;
}

// The groups of the window cases.
struct TGroupIDs {
    int Office; // 23:00–01:00 between days, work 09:00–13:00 and 14:00–18:00; canteen and parking not work
    int Whole;    // the same, ignoring intermediate entries and exits
    int Night;    // inter-shift 08:00–22:00 each day: windows 22:00–08:00
    int Evening;  // inter-shift 20:00–06:00: windows 06:00–20:00
    int NoBreaks; // work rows only: one window over the whole period
};

TGroupIDs MakeGroups(TCalcDatabase& db) {
    TGroupIDs g;
    g.Office = db.Group(QStringLiteral("Офис"));
    db.DailySchedule(g.Office, 0, 31, {{9 * 60, 240}, {14 * 60, 240}});
    db.NotWorkZone(g.Office, znCanteen);
    db.NotWorkZone(g.Office, znParking);
    g.Whole = db.Group(QStringLiteral("Офис без перерывов"), TWorkGroup::wgfIgnoreIntermediatePasses);
    db.DailySchedule(g.Whole, 0, 31, {{9 * 60, 240}, {14 * 60, 240}});
    db.NotWorkZone(g.Whole, znCanteen);
    g.Night = db.Group(QStringLiteral("Ночь"));
    g.Evening = db.Group(QStringLiteral("День до 20"));
    for (int day = -1; day < 31; ++day) {
        db.Row(g.Night, At(day, 8), 14 * 60, 1);
        db.Row(g.Night, At(day, 22), 8 * 60, 0);
        db.Row(g.Evening, At(day, 20), 10 * 60, 1);
    }
    g.NoBreaks = db.Group(QStringLiteral("Без межсменных"));
    db.Row(g.NoBreaks, At(3, 9), 480);
    return g;
}

} // namespace

// Every case and option set is a person of its own; all are collected from one query, in ID order.
TEST(PassCollection, WindowsTurnEventsIntoAlternatingStays) {
    TCalcDatabase db;
    const TGroupIDs g = MakeGroups(db);
    struct TVariant {
        TOptions Options;
        TPassEvents Expected;
    };
    struct TCase {
        const char* Name;
        std::optional<int> Group;
        std::vector<TPassAt> Passes;
        std::vector<TVariant> Variants;
    };
    // clang-format off
    const TCase cases[] = {
        {"repeated entries", g.Office,
         {{At(0, 8), &TReaders::In}, {At(0, 8, 5), &TReaders::In}, {At(0, 17), &TReaders::Out}},
         {{{.FirstEnter = true}, {In(M(0, 8)), Out(M(0, 17))}},
          {{.FirstEnter = false}, {In(M(0, 8, 5)), Out(M(0, 17))}}}},
        {"repeated exits", g.Office,
         {{At(1, 8), &TReaders::In}, {At(1, 12), &TReaders::Out}, {At(1, 17), &TReaders::Out}},
         {{{.FirstExit = true}, {In(M(1, 8)), Out(M(1, 12))}},
          {{.FirstExit = false}, {In(M(1, 8)), Out(M(1, 17))}}}},
        {"a night shift begun before the period", g.Night,
         {{At(0, 6), &TReaders::Out}},
         {{{}, {InX(M(-1, 22)), Out(M(0, 6))}},
          {{.MustBeInOut = true}, {}}}},
        {"no exit before the window end", g.Evening,
         {{At(2, 8), &TReaders::In}, {At(3, 8), &TReaders::In}, {At(3, 17), &TReaders::Out}},
         {{{}, {In(M(2, 8)), OutX(M(2, 20)), In(M(3, 8)), Out(M(3, 17))}},
          {{.MustBeInOut = true}, {In(M(3, 8)), Out(M(3, 17))}}}},
        {"moving between work zones first: inside since the window start", g.Office,
         {{At(4, 10), &TReaders::ToLab}, {At(4, 11), &TReaders::ToLab}, {At(4, 17), &TReaders::LabOut}},
         {{{}, {InX(M(4, 1)), Out(M(4, 17))}}}},
        {"non-work zones and readers that change no zone", g.Office,
         {{At(5, 7, 50), &TReaders::ToParking}, {At(5, 7, 55), &TReaders::Turnstile},
          {At(5, 8), &TReaders::In}, {At(5, 17), &TReaders::Out}},
         {{{}, {In(M(5, 8)), Out(M(5, 17))}}}},
        {"the canteen is not a workplace of the group", g.Office,
         {{At(6, 8), &TReaders::In}, {At(6, 12), &TReaders::ToCanteen},
          {At(6, 12, 40), &TReaders::FromCanteen}, {At(6, 17), &TReaders::Out}},
         {{{}, {In(M(6, 8)), Out(M(6, 12)), In(M(6, 12, 40)), Out(M(6, 17))}}}},
        {"intermediate passes ignored by the group", g.Whole,
         {{At(6, 8), &TReaders::In}, {At(6, 12), &TReaders::Out},
          {At(6, 13), &TReaders::In}, {At(6, 17), &TReaders::Out}},
         {{{}, {In(M(6, 8)), Out(M(6, 17))}}}},
        {"window bounds are inclusive", g.Office,
         {{At(7, 1), &TReaders::In}, {At(7, 23), &TReaders::Out}},
         {{{}, {In(M(7, 1)), Out(M(7, 23))}}}},
        {"23:00-01:00 between days: 00:30 dropped, inside at 23:00", g.Office,
         {{At(8, 0, 30), &TReaders::In}, {At(8, 8), &TReaders::In}, {At(8, 23, 30), &TReaders::Out},
          {At(9, 0, 30), &TReaders::Out}, {At(9, 9), &TReaders::In}, {At(9, 18), &TReaders::Out}},
         {{{}, {In(M(8, 8)), OutX(M(8, 23)), In(M(9, 9)), Out(M(9, 18))}}}},
        {"without inter-shift intervals one stay may span days", g.NoBreaks,
         {{At(10, 20), &TReaders::In}, {At(13, 8), &TReaders::Out}},
         {{{}, {In(M(10, 20)), Out(M(13, 8))}}}},
        {"the empty group: a stay still open lasts to the period's end", std::nullopt,
         {{At(30, 8), &TReaders::In}},
         {{{}, {In(M(30, 8)), OutX(M(31, 0))}}}},
        {"an exit at midnight after the last day still counts", g.NoBreaks,
         {{At(30, 20), &TReaders::In}, {At(31, 0), &TReaders::Out}, {At(31, 0, 1), &TReaders::In}},
         {{{.MustBeInOut = true}, {In(M(30, 20)), Out(M(31, 0))}}}},
    };
    // clang-format on

    std::vector<int> people;
    for (const TCase& c : cases)
        for (std::size_t v = 0; v < c.Variants.size(); ++v) {
            people.push_back(db.Person({.Group = c.Group}));
            for (const TPassAt& pass : c.Passes)
                db.Pass(people.back(), pass.When, db.Readers().*pass.Reader);
        }
    // Refused passes and passes of other systems are no passes.
    db.Pass(people[0], At(0, 8, 1), db.Readers().Out, std::nullopt, 2);
    db.Pass(people[0], At(0, 8, 2), db.Readers().Out, 1);

    TGroups groups(db.StartReport(), kMarchPeriod);
    TOpenPassQuery query(db, people);
    auto person = people.begin();
    for (const TCase& c : cases)
        for (const TVariant& v : c.Variants) {
            SCOPED_TRACE(c.Name);
            EXPECT_EQ(Collect(query.RowsOf(*person++), groups, c.Group, v.Options), v.Expected);
        }
}

// People without passes, people left out and rows nobody read do not put the walk out of step,
// whether the query joins the people table or lists the IDs.
TEST(PassCollection, OneQueryServesEveryPersonInIdOrder) {
    TCalcDatabase db;
    const int a = db.Person();
    const int b = db.Person();
    const int c = db.Person();
    const int d = db.Person();
    for (const int person : {a, c, d}) {
        db.Pass(person, At(2, 8, person % 60), db.Readers().In);
        db.Pass(person, At(2, 17), db.Readers().Out);
    }
    const TPassEvents stay = {In(M(2, 8, d % 60)), Out(M(2, 17))};
    const std::vector<int> people = {a, b, c, d};
    for (const bool literal : {false, true}) {
        SCOPED_TRACE(literal ? "literal ID list" : "people table");
        TGroups groups(db.StartReport(), kMarchPeriod);
        {
            TOpenPassQuery query(db, people, literal);
            EXPECT_EQ(Collect(query.RowsOf(a), groups, {}).size(), 2u);
            EXPECT_TRUE(Collect(query.RowsOf(b), groups, {}).empty());
            EXPECT_EQ(Collect(query.RowsOf(d), groups, {}), stay);
                }
        {
            // a's calculation never ran (it failed before its passes were read): d's are still found.
            TOpenPassQuery query(db, people, literal);
            EXPECT_EQ(Collect(query.RowsOf(d), groups, {}), stay);
        }
    }
}

TEST(PassCollection, EventsOfOtherSystemsCountWithoutTheIntSysProbe) {
    TCalcDatabase db(TSchemaFeatures{.Subdivisions = false, .WorkGroupFlags = false, .IntSys = false});
    const int person = db.Person();
    db.Pass(person, At(3, 8), db.Readers().In, 1);
    db.Pass(person, At(3, 17), db.Readers().Out);
    TGroups groups(db.StartReport(), kMarchPeriod);
    TOpenPassQuery query(db, std::vector<int>{person}, false, false);
    EXPECT_EQ(Collect(query.RowsOf(person), groups, {}), (TPassEvents{In(M(3, 8)), Out(M(3, 17))}));
}

// The deletions act on the window's own passes, never on those of earlier windows.
TEST(PassEventList, DeletionsKeepWholeStays) {
    struct TCase {
        const char* Name;
        TPassEvents Window;
        TPassEvents Unreal;       // after DeleteUnrealPasses
        TPassEvents Intermediate; // after DeleteIntermediatePasses
    };
    const TCase cases[] = {
        {"registered stays", {In(1), Out(2), In(3), Out(4)}, {In(1), Out(2), In(3), Out(4)}, {In(1), Out(4)}},
        {"put in at both ends", {InX(1), Out(2), In(3), OutX(4)}, {}, {InX(1), OutX(4)}},
        {"one stay put in at both ends", {InX(1), OutX(4)}, {}, {InX(1), OutX(4)}},
        {"put in at the start", {InX(1), Out(2), In(3), Out(4)}, {In(3), Out(4)}, {InX(1), Out(4)}},
        {"put in at the end", {In(1), Out(2), In(3), OutX(4)}, {In(1), Out(2)}, {In(1), OutX(4)}},
        {"empty", {}, {}, {}},
    };
    const TPassEvents earlier = {InX(-5), OutX(-4)};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool unreal : {true, false}) {
            TPassEvents passes = earlier;
            TPassEventList list(passes);
            for (const TPassEvent& pass : c.Window)
                ASSERT_TRUE(list.AddPassEvent(pass.Time, pass.Enter, pass.IsRealEvent));
            if (unreal)
                list.DeleteUnrealPasses();
            else
                list.DeleteIntermediatePasses();
            TPassEvents expected = earlier;
            const TPassEvents& rest = unreal ? c.Unreal : c.Intermediate;
            expected.insert(expected.end(), rest.begin(), rest.end());
            EXPECT_EQ(passes, expected);
            EXPECT_EQ(list.Count(), static_cast<int>(rest.size()));
        }
    }
}

// The engine hands a person's rows over in the order they were stored, not in time order: they
// are collected in time order all the same, in one query and in runs of one person.
TEST(PassCollection, PassesStoredOutOfTimeOrderAreCollectedInTimeOrder) {
    TCalcDatabase db;
    const std::vector<int> people = {db.Person(), db.Person()};
    // Stored latest first, the two people interleaved.
    for (const int day : {9, 4})
        for (auto person = people.rbegin(); person != people.rend(); ++person)
            for (const auto& [hour, reader] : {std::pair{17, &TReaders::Out}, {13, &TReaders::In},
                                               {12, &TReaders::Out}, {8, &TReaders::In}})
                db.Pass(*person, At(day, hour), db.Readers().*reader);
    const TPassEvents expected = {In(M(4, 8)),  Out(M(4, 12)), In(M(4, 13)), Out(M(4, 17)),
                                  In(M(9, 8)), Out(M(9, 12)), In(M(9, 13)), Out(M(9, 17))};
    TGroups groups(db.StartReport(), kMarchPeriod);
    for (const int peoplePerRun : {TPassQuery::kPeoplePerRun, 1}) {
        for (const bool literal : {false, true}) {
            SCOPED_TRACE(::testing::Message() << peoplePerRun << " people per run, "
                                              << (literal ? "literal ID list" : "people table"));
            TReportPeople selection;
            if (literal)
                selection.AssignList(people);
            else
                selection.Assign(db.Report(), people);
            TPassQuery query(db.Report(), peoplePerRun);
            query.Open(selection, people, kMarchPeriod, true);
            for (const int person : people)
                EXPECT_EQ(Collect(query.RowsOf(person), groups, {}), expected);
            query.Close();
        }
    }
}

// A report of many people reads the passes in runs of people; whatever the runs, every person
// gets exactly the rows one query would give, also when people are passed over, a whole run is
// skipped or a person without passes starts a run.
TEST(PassCollection, RunsOfPeopleReadAsOneQuery) {
    TCalcDatabase db;
    std::vector<int> people;
    for (int k = 0; k < 8; ++k) {
        const int person = db.Person();
        people.push_back(person);
        for (int pass = 0; pass < k % 3 * 2; ++pass)
            db.Pass(person, At(k, 8 + pass, k), pass % 2 ? db.Readers().Out : db.Readers().In);
    }
    TGroups groups(db.StartReport(), kMarchPeriod);
    std::map<int, TPassEvents> expected;
    {
        TOpenPassQuery whole(db, people);
        for (const int person : people)
            expected[person] = Collect(whole.RowsOf(person), groups, {});
    }
    struct TCase {
        const char* Name;
        int PeoplePerRun;
        std::vector<std::size_t> Asked; // indexes into people, ascending
    };
    const TCase cases[] = {
        {"one run", 100, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"runs of three, everyone", 3, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"runs of one", 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"the second run skipped", 3, {0, 1, 6, 7}},
        {"only the last person", 3, {7}},
        {"every other person", 2, {1, 3, 5, 7}},
    };
    for (const bool literal : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (literal ? ", literal ID lists" : ", people table"));
            TReportPeople selection;
            if (literal)
                selection.AssignList(people);
            else
                selection.Assign(db.Report(), people);
            TPassQuery runs(db.Report(), c.PeoplePerRun);
            runs.Open(selection, people, kMarchPeriod, true);
            for (const std::size_t index : c.Asked) {
                const int person = people[index];
                EXPECT_EQ(Collect(runs.RowsOf(person), groups, {}), expected[person])
                    << "person " << index;
            }
            runs.Close();
        }
    }
}

// The pass query asks the engine for a plan naming the events' person-and-date index; a database
// whose index is named otherwise (or missing) gets the engine's own plan and the same passes.
TEST(PassCollection, ADatabaseWithoutThePlansIndexReadsThePassesAllTheSame) {
    TCalcDatabase db;
    const int person = db.Person();
    db.Pass(person, At(5, 8), db.Readers().In);
    db.Pass(person, At(5, 17), db.Readers().Out);
    db.Execute(QStringLiteral("drop index IX_EVENTS_OW_DATE"));
    db.Execute(QStringLiteral("create index IX_EVENTS_PERSON_TIME on EVENTS (EV_OW_ID, EV_DATE)"));
    TGroups groups(db.StartReport(), kMarchPeriod);
    for (const bool literal : {false, true}) {
        SCOPED_TRACE(literal ? "literal ID list" : "people table");
        TOpenPassQuery query(db, std::vector<int>{person}, literal);
        EXPECT_EQ(Collect(query.RowsOf(person), groups, {}), (TPassEvents{In(M(5, 8)), Out(M(5, 17))}));
    }
}
