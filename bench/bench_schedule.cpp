// Measures creating a work group's schedule for a year: the generation loop on its own (an office
// week with holidays and shortened days, a periodic night shift), and the whole creation on an
// embedded database: reading the year's rows, the day table, generating and writing the rows back
// over the ones of an earlier creation. Both must take milliseconds.
//
//   bench_schedule [--benchmark_filter=...]
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "generation.h"
#include "messagebox.h"
#include "schedulecreation.h"
#include "schemacreator.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

const QDate kFirst(2026, 1, 1);
const QDate kLast(2026, 12, 31);

struct TTimes {
    int Start;
    int Length;
    int Type;
};
constexpr TTimes kOffice[] = {{0, 60, 1}, {9 * 60, 240, 0}, {14 * 60, 240, 0}, {23 * 60, 60, 1}};
constexpr TTimes kNight[] = {{20 * 60, 12 * 60, 0}, {1440 + 12 * 60, 240, 1}};

// A year's day table as the office pattern's reactions make it: weekends off, a shorter day before
// each holiday of the month's 8th and 23rd.
void FillOfficeYear(TDayTable& days, const TSchedulePeriod& period) {
    for (int d = 0; d < days.Count(); ++d) {
        const QDate date = period.DayDate(d);
        if (date.dayOfWeek() >= 6 || date.day() == 8 || date.day() == 23)
            days[d].Reaction = 'H';
        else if (date.day() == 7 || date.day() == 22)
            days[d] = {'E', 60, nullptr, days[d].DayStart, days[d].DayFinish};
    }
}

template <std::size_t N>
void GenerateYear(benchmark::State& state, const TTimes (&times)[N], int length, bool office) {
    TMultiIntervalList pattern(length * 1440, 5);
    for (const TTimes& t : times)
        pattern.Add(t.Start, t.Start + t.Length, static_cast<int16_t>(t.Type));
    const TSchedulePeriod period(kFirst, kLast);
    for (auto _ : state) {
        TDayTable days(period);
        if (office)
            FillOfficeYear(days, period);
        TGluedIntervalList result(period.Minutes(), 5);
        benchmark::DoNotOptimize(GenerateSchedule(pattern, length, days, 0, result));
        state.counters["intervals"] = result.Count();
    }
}

void BM_GenerateOfficeYear(benchmark::State& state) {
    GenerateYear(state, kOffice, 1, true);
}
BENCHMARK(BM_GenerateOfficeYear)->Unit(benchmark::kMillisecond);

void BM_GenerateNightShiftYear(benchmark::State& state) {
    GenerateYear(state, kNight, 2, false);
}
BENCHMARK(BM_GenerateNightShiftYear)->Unit(benchmark::kMillisecond);

// Answers every question of the creation with "Да".
class TYesBox : public TMessageBoxHost {
public:
    int AppMessageBox(const QString&, TMsgBoxFlags, bool*) override { return mrYes; }
};

// An embedded database with the office pattern, its weekend and holiday reactions, the holidays
// of the year and one group whose year was created once already.
class TYearDatabase {
public:
    TYearDatabase() {
        CreateAccessDatabase(fPath, "SYSDBA", "masterkey", {});
        fDatabase.Connect(fPath, "SYSDBA", "masterkey");
        fTransaction.StartTransaction();
        Run("insert into W$SHEDULE_PATTERNS (SP_NAME,SP_TYPE,SP_LENGTH) values ('Офис','D',1)");
        for (const TTimes& t : kOffice)
            Run(QStringLiteral("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) "
                               "values (1,%1,%2,%3)")
                    .arg(t.Start)
                    .arg(t.Length)
                    .arg(t.Type));
        Run("insert into W$SHORT_DAYS (SD_NAME,SD_BEFORE,SD_BEFORE_TIME,SD_HOLIDAY) values "
            "('Выходные','C',960,'H')");
        Run("insert into W$SHORT_DAYS (SD_NAME,SD_BEFORE,SD_BEFORE_TIME,SD_HOLIDAY) values "
            "('Праздник','E',60,'H')");
        Run("insert into W$SDSP (SDSP_SP_ID,SDSP_HOLIDAY,SDSP_SD_ID) values (1,0,1)");
        Run("insert into W$SDSP (SDSP_SP_ID,SDSP_HOLIDAY,SDSP_SD_ID) values (1,1,2)");
        for (QDate day = kFirst; day <= kLast; day = day.addDays(1))
            if (day.day() == 8 || day.day() == 23)
                Run(QStringLiteral("insert into W$HOLIDAYS (HD_DATE,HD_TYPE) values ('%1',1)")
                        .arg(day.toString(QStringLiteral("dd.MM.yyyy"))));
        Run("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START) values ('Офис',1,'01.01.2025')");
        fTransaction.CommitRetaining();
        fSchedule.Load(1);
        Create();
    }

    // Creates the year over the one created before; true when it was written.
    bool Create() { return CreateSchedule(fSchedule, TSchedulePeriod(kFirst, kLast)) == scDone; }

private:
    void Run(const QString& sql) {
        TFbStatement statement(fDatabase, &fTransaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
    }

    TYesBox fBox;
    TMessageBoxHostScope fScope{fBox};
    QTemporaryDir fDir;
    QString fPath = fDir.filePath(QStringLiteral("bench.fdb"));
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
    TWorkGroupSchedule fSchedule{&fStatement};
};

void BM_CreateYearOverTheLastOne(benchmark::State& state) {
    TYearDatabase database;
    for (auto _ : state)
        if (!database.Create())
            state.SkipWithError("the year was not written");
}
BENCHMARK(BM_CreateYearOverTheLastOne)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
