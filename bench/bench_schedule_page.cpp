// Opening a work group's schedule page: the group loaded, the month's marks read from a year of
// rows in W$ZENTROPS, the page built, shown and painted once (wanted under 100 ms). A plain timing
// program, run by hand, offscreen:
//
//   QT_QPA_PLATFORM=offscreen bench_schedule_page [--runs N] [--save FILE.png]
//
// It prints the best, the median and the first (cold) run in milliseconds and exits with 2 when
// the best misses the target; --save also writes the page as painted, to look at.
#include "benchmain.h"
#include "clock.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "intervaleditor.h"
#include "mainpage.h"
#include "messagebox.h"
#include "schedulecreation.h"
#include "schedulepage.h"
#include "scheduleperiod.h"
#include "schemacreator.h"
#include "workgroupschedule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

const QDate kFirst(2026, 1, 1);
const QDate kLast(2026, 12, 31);
// The page opens on the month of "now": a month in the middle of the year's rows.
const QDateTime kNow(QDate(2026, 6, 15), QTime(9, 0));
constexpr int kLimitMs = 100;

struct TOptions {
    int Runs = 20;
    QString Save;
};

TOptions ParseOptions(const QStringList& arguments) {
    const TCliArgs cli = BenchArgs(arguments, {}, {QStringLiteral("runs"), QStringLiteral("save")});
    TOptions options;
    options.Runs = cli.IntValue(QStringLiteral("runs"), options.Runs, 1, 10000);
    options.Save = cli.Value(QStringLiteral("save"));
    return options;
}

// Answers every question of the creation with "Да".
class TYesBox : public TMessageBoxHost {
public:
    int AppMessageBox(const QString&, TMsgBoxFlags, bool*) override { return mrYes; }
};

// An embedded database with an office pattern (an inter-shift interval around midnight, two
// working intervals around lunch) and one group whose whole year was created from it.
class TYearDatabase {
public:
    TYearDatabase() {
        CreateAccessDatabase(fPath, "SYSDBA", "masterkey", {});
        fDatabase.Connect(fPath, "SYSDBA", "masterkey");
        fTransaction.StartTransaction();
        Run("insert into W$SHEDULE_PATTERNS (SP_NAME,SP_TYPE,SP_LENGTH) values ('Офис','D',1)");
        Run("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) values "
            "(1,0,60,1)");
        Run("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) values "
            "(1,540,240,0)");
        Run("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) values "
            "(1,840,240,0)");
        Run("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) values "
            "(1,1380,60,1)");
        Run("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START) values ('Офис',1,'01.01.2025')");
        fTransaction.CommitRetaining();
        TWorkGroupSchedule schedule(&fStatement);
        schedule.Load(1);
        fCreated = CreateSchedule(schedule, TSchedulePeriod(kFirst, kLast)) == scDone;
        fRows = Number("select count(*) from W$ZENTROPS where WT_WG_ID=1");
    }

    bool Created() const { return fCreated; }
    int Rows() const { return fRows; }
    TFbStatement& Statement() { return fStatement; }

private:
    void Run(const char* sql) {
        TFbStatement statement(fDatabase, &fTransaction);
        statement.SetSQL(QString::fromUtf8(sql));
        statement.ExecQuery();
    }
    int Number(const char* sql) {
        TFbStatement statement(fDatabase, &fTransaction);
        statement.SetSQL(QString::fromUtf8(sql));
        statement.ExecQuery();
        return statement.Field(0).AsInteger();
    }

    TYesBox fBox;
    TMessageBoxHostScope fScope{fBox};
    QTemporaryDir fDir;
    QString fPath = fDir.filePath(QStringLiteral("bench.fdb"));
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
    bool fCreated = false;
    int fRows = 0;
};

// Opens the page as the main window does and paints it once; the milliseconds it took.
double OpenAndPaint(TFbStatement& statement, const QString& save) {
    TPageContext context;
    context.ID = 1;
    context.Statement = &statement;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<TMainPage> page = OpenSchedulePage(context, EditScheduleInteractively);
    if (!page)
        return -1;
    QWidget* widget = page->Widget();
    widget->resize(widget->sizeHint().expandedTo(QSize(640, 420)));
    widget->show();
    const QPixmap painted = widget->grab();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!save.isEmpty())
        painted.save(save);
    return ms;
}

// The measurements the options ask for.
int Measure(const TOptions& options) {
    QTextStream out(stdout);
    TFixedClockScope clock(kNow);
    TYearDatabase database;
    if (!database.Created()) {
        out << "the year's schedule was not created\n";
        return 1;
    }

    std::vector<double> times;
    for (int run = 0; run < options.Runs; ++run) {
        const double ms = OpenAndPaint(database.Statement(), run == 0 ? options.Save : QString());
        if (ms < 0) {
            out << "the page did not open\n";
            return 1;
        }
        times.push_back(ms);
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    out << "Schedule page of a group with " << database.Rows() << " rows over " << kFirst.daysTo(kLast) + 1
        << " days, opened, shown and painted (" << options.Runs << " runs):\n"
        << QStringLiteral("  best %1 ms, median %2 ms, first %3 ms (target under %4 ms)\n")
               .arg(times.front(), 0, 'f', 1)
               .arg(times[times.size() / 2], 0, 'f', 1)
               .arg(first, 0, 'f', 1)
               .arg(kLimitMs);
    return times.front() < kLimitMs ? 0 : 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return RunBench("bench_schedule_page [--runs N] [--save FILE.png]",
                    [&] { return Measure(ParseOptions(QApplication::arguments())); });
}
