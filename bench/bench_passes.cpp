// Measures how fast the pass-events query of a month's report is fetched through the client
// layer, next to isql-fb running the same query (the floor every report is measured against).
//
//   bench_passes [DATABASE] [--people N] [--days N] [--runs N]
//
// Without an existing DATABASE it creates one (default build/var/bench.fdb) with the demo
// organisation of N people (1499) and N days (31) of the previous month.
#include "benchmain.h"
#include "demodata.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "schemacreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>

namespace {

// The embedded database's default account, used both for the client layer and in the isql-fb
// script.
constexpr const char* kUser = "SYSDBA";
constexpr const char* kPassword = "masterkey";

// The report's events query for the person IDs (an empty list: everybody, the floor).
QString PassesQuery(const QString& ids, bool withIntSys) {
    // %1 adds the EV_SYSTEM IS NULL filter when withIntSys is set, %2 the ID list. The rows come
    // ordered by owner, then date. The \r separators become line breaks before the isql-fb script
    // is written.
    return QStringLiteral("select Events.Ev_Date,READERS.RD_FROMZONE,READERS.RD_TOZONE,Events.ev_ow_id\r"
                          "from EVENTS JOIN Evdesc on ((Events.ev_code=evdesc.ed_code) and "
                          "(Events.ev_addcode=evdesc.ed_addcode) "
                          "and (EvDesc.ED_PASS_ON=1))\r"
                          "JOIN READERS ON (Events.EV_OBJID=READERS.RD_ID)\r"
                          "where %1(READERS.RD_FROMZONE<>READERS.RD_TOZONE) and %2"
                          "(Events.EV_DATE BETWEEN :STARTDATE AND :FINISHDATE) order by 4,1")
        .arg(withIntSys ? QStringLiteral("(EV_SYSTEM IS NULL) and ") : QString(),
             ids.isEmpty() ? QString() : QStringLiteral("(EV_OW_ID in (%1)) and ").arg(ids));
}

// One fetch: the rows read and the seconds it took.
struct TRun {
    qint64 Rows = 0;
    double Seconds = 0;
};

// Runs in its own read transaction, committed after the last row.
TRun FetchThroughLayer(TFbDatabase& database, const QString& sql, QDate first, QDate end) {
    TFbTransaction transaction(database, {"read"});
    transaction.StartTransaction();
    TFbStatement q(database, &transaction);
    q.SetSQL(sql);
    QElapsedTimer timer;
    // The clock starts before the parameters are bound, so it covers execution and fetching every
    // row.
    timer.start();
    q.ParamByName("STARTDATE").SetDate(first);
    q.ParamByName("FINISHDATE").SetDate(end);
    TRun run;
    // Every field of every row is decoded and added in, so each row pays the full cost of reading
    // its values.
    qint64 checksum = 0;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const TFbTimestamp when = q.Field(0).AsTimestamp();
        checksum += when.Date + when.MinuteOfDay() + q.Field(1).AsInteger() + q.Field(2).AsInteger() +
                    q.Field(3).AsInteger();
        ++run.Rows;
    }
    run.Seconds = timer.nsecsElapsed() / 1e9;
    transaction.Commit();
    if (checksum == 42) // keeps the reads from being optimised away
        QTextStream(stderr) << "";
    return run;
}

TRun FetchThroughIsql(const QString& databasePath, QString sql, QDate first, QDate end) {
    const auto literal = [](QDate date) {
        return u'\'' + date.toString(QStringLiteral("dd.MM.yyyy")) + u'\'';
    };
    // The script cannot bind parameters, so the dates go in as quoted dd.MM.yyyy literals.
    sql.replace(QStringLiteral(":STARTDATE"), literal(first));
    sql.replace(QStringLiteral(":FINISHDATE"), literal(end));
    sql.replace(u'\r', u'\n');
    sql.replace(u',', QStringLiteral(",\n")); // isql-fb reads lines of limited length
    QTemporaryFile script;
    script.open();
    // SET COUNT ON makes isql-fb end with "Records affected: N", which is parsed below to compare
    // row counts.
    script.write(
        QStringLiteral("SET SQL DIALECT 1;\nCONNECT '%1' USER '%2' PASSWORD '%3';\nSET COUNT ON;\n%4;\n")
            .arg(databasePath, kUser, kPassword, sql)
            .toUtf8());
    script.close();
    QProcess isql;
    QElapsedTimer timer;
    // This time includes starting the process and attaching to the database, which the layer's
    // time does not.
    timer.start();
    isql.start(QStringLiteral("isql-fb"), {"-q", "-i", script.fileName()});
    isql.waitForFinished(-1);
    TRun run;
    run.Seconds = timer.nsecsElapsed() / 1e9;
    const QString output = QString::fromLocal8Bit(isql.readAllStandardOutput());
    // The last occurrence is taken; 17 is the length of "Records affected:", so the count starts
    // right after it.
    const qsizetype at = output.lastIndexOf(QStringLiteral("Records affected:"));
    if (at >= 0)
        run.Rows = output.mid(at + 17).trimmed().section(u'\n', 0, 0).toLongLong();
    else
        QTextStream(stderr) << "isql-fb: " << QString::fromLocal8Bit(isql.readAllStandardError()) << Qt::endl;
    return run;
}

// Creates the database when it is missing, then fetches the passes both ways and compares.
int Measure(const QString& path, int people, int days, int runs) {
    QTextStream out(stdout);

    const QDate today = QDate::currentDate();
    // The first day of the previous month: any day in March gives the first of February.
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(-1);
    // An existing file is used as it is, whatever --people and --days say.
    if (!QFileInfo::exists(path)) {
        out << "creating " << path << " (" << people << " people, " << days << " days)..." << Qt::endl;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QElapsedTimer timer;
        timer.start();
        CreateAccessDatabase(path, kUser, kPassword, {});
        TFbDatabase database;
        database.Connect(path, kUser, kPassword);
        TDemoOptions demo;
        demo.People = people;
        demo.Month = month;
        demo.Days = days;
        demo.Now = QDateTime::currentDateTime();
        SeedDemoData(database, {}, demo);
        out << "created in " << timer.elapsed() / 1000.0 << " s" << Qt::endl;
    }

    TFbDatabase database;
    database.Connect(path, kUser, kPassword);
    // The period and the people as a report over the whole data would take them.
    TFbTransaction transaction(database, {"read"});
    transaction.StartTransaction();
    TFbStatement q(database, &transaction);
    q.SetSQL("select min(EV_DATE), max(EV_DATE) from EVENTS");
    q.ExecQuery();
    const QDate first = q.Field(0).AsDate();
    // One day past the last event, so BETWEEN also takes in every event of the last day.
    const QDate end = q.Field(1).AsDate().addDays(1);
    q.SetSQL("select OW_ID from OWNER where OW_ARCHIVE = 0 order by OW_ID");
    QStringList ids;
    // At most 1499 IDs, the size of the report this query stands for.
    for (q.ExecQuery(); !q.Eof() && ids.size() < 1499; q.Next())
        ids << q.Field(0).AsString();
    transaction.Commit();
    out << "period " << first.toString(Qt::ISODate) << " .. " << end.toString(Qt::ISODate) << ", "
        << ids.size() << " people" << Qt::endl;

    struct TCase {
        const char* Title;
        QString Sql;
        TRun Layer, Isql;
    };
    TCase cases[] = {
        {"every person's passes (the floor)", PassesQuery({}, true), {}, {}},
        {"the report's literal ID list", PassesQuery(ids.join(u','), true), {}, {}},
    };
    // Keeps the fastest run. Rows == 0 marks an empty slot, so the first run is always kept, and
    // so is any later run that follows one that read nothing.
    auto best = [](TRun& kept, const TRun& run) {
        if (kept.Rows == 0 || run.Seconds < kept.Seconds)
            kept = run;
    };
    for (TCase& c : cases)
        for (int i = 0; i < runs; ++i)
            best(c.Layer, FetchThroughLayer(database, c.Sql, first, end));
    database.Disconnect(); // the embedded engine lets one process at a time open the file
    for (TCase& c : cases)
        for (int i = 0; i < runs; ++i)
            best(c.Isql, FetchThroughIsql(path, c.Sql, first, end));
    // Exit 1 when the two ways return different row counts in any case, so a wrong result cannot
    // pass as a fast one.
    bool same = true;
    for (const TCase& c : cases) {
        out << c.Title << ":\n";
        out << QStringLiteral("  client layer: %1 rows in %2 s (%3 rows/s)\n")
                   .arg(c.Layer.Rows)
                   .arg(c.Layer.Seconds, 0, 'f', 3)
                   .arg(qint64(c.Layer.Rows / c.Layer.Seconds));
        out << QStringLiteral("  isql-fb:      %1 rows in %2 s (%3 rows/s)\n")
                   .arg(c.Isql.Rows)
                   .arg(c.Isql.Seconds, 0, 'f', 3)
                   .arg(qint64(c.Isql.Rows / c.Isql.Seconds));
        // Above 1 the client layer is slower than isql-fb; 1.25 means it takes a quarter longer.
        out << QStringLiteral("  layer / isql-fb: %1\n").arg(c.Layer.Seconds / c.Isql.Seconds, 0, 'f', 2);
        same = same && c.Layer.Rows == c.Isql.Rows;
    }
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return RunBench("bench_passes [DATABASE] [--people N] [--days N] [--runs N]", [&] {
        const TCliArgs cli =
            BenchArgs(app.arguments(), {},
                      {QStringLiteral("people"), QStringLiteral("days"), QStringLiteral("runs")}, 1);
        // Without a DATABASE argument the file is var/bench.fdb next to the folder holding the
        // program, so it is reused between runs.
        const QString path = QFileInfo(cli.Positionals().value(0, QCoreApplication::applicationDirPath() +
                                                                      QStringLiteral("/../var/bench.fdb")))
                                 .absoluteFilePath();
        // Defaults of 1499 people, 31 days and 3 runs, bounded to 1..100000, 1..366 and 1..100.
        return Measure(path, cli.IntValue(QStringLiteral("people"), 1499, 1, 100000),
                       cli.IntValue(QStringLiteral("days"), 31, 1, 366),
                       cli.IntValue(QStringLiteral("runs"), 3, 1, 100));
    });
}
