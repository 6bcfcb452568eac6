#pragma once

// A fresh access-control database with the schedule templates a test writes, the schedule page's
// statement on its read-write transaction, and a message box that answers in advance.

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "workgroupschedule.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}

// An interval of a pattern or of a special schedule: start and length in minutes, type.
struct TTimes {
    int Start;
    int Length;
    int Type = 0;
};

// A holiday reaction: the action codes and times of the day before, the holiday and the day
// after, and special intervals for the day kinds B, H and A.
struct TReactionSpec {
    char Before = 'N';
    int BeforeTime = 0;
    char Holiday = 'N';
    int HolidayTime = 0;
    char After = 'N';
    int AfterTime = 0;
    std::vector<TTimes> BeforeTimes{}, HolidayTimes{}, AfterTimes{};
};

// The default inter-shift intervals every new pattern begins with, and the office day between them.
inline const std::vector<TTimes> kOfficeDay = {
    {0, 60, 1}, {9 * 60, 240, 0}, {14 * 60, 240, 0}, {23 * 60, 60, 1}};

// The schema is built once per test process; every database of the tests is a copy of it.
inline const QString& SchemaTemplate() {
    static const TTempDatabase file = [] { // goes, with its folder, at exit
        TTempDatabase made;
        made.CreateSchema();
        return made;
    }();
    return file.Path();
}

// A fresh database; what the helpers write stays uncommitted in the page's transaction (the
// statement under test sees it) until Commit().
class TScheduleDatabase {
public:
    TScheduleDatabase() : fPath(fDir.filePath(QStringLiteral("schedule.fdb"))) {
        if (!QFile::copy(SchemaTemplate(), fPath))
            throw std::runtime_error("the schema template cannot be copied");
        Attach();
    }

    const QString& Path() const { return fPath; }
    void Commit() { fTransaction.CommitRetaining(); }
    // Commits and lets the file go, so that another process (zentrop-cli) may open it; Attach
    // takes it back.
    void Release() {
        fStatement.Close();
        fQuery.Close();
        fTransaction.Commit();
        fDatabase.Disconnect();
    }
    void Attach() {
        fDatabase.Connect(fPath, TTempDatabase::kUser, TTempDatabase::kPassword);
        fTransaction.StartTransaction();
    }
    TFbDatabase& Database() { return fDatabase; }
    TFbTransaction& Transaction() { return fTransaction; }
    // The statement the schedule page works with.
    TFbStatement& Statement() { return fStatement; }

    int Pattern(const QString& name, char type, int length, const std::vector<TTimes>& times) {
        const int id =
            Insert(QStringLiteral("insert into W$SHEDULE_PATTERNS (SP_NAME,SP_TYPE,SP_LENGTH) values "
                                  "('%1','%2',%3) returning SP_ID")
                       .arg(name)
                       .arg(QChar::fromLatin1(type))
                       .arg(length));
        for (const TTimes& t : times)
            Execute(QStringLiteral(
                        "insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) values "
                        "(%1,%2,%3,%4)")
                        .arg(id)
                        .arg(t.Start)
                        .arg(t.Length)
                        .arg(t.Type));
        return id;
    }

    int Reaction(const QString& name, const TReactionSpec& r) {
        const int id =
            Insert(QStringLiteral(
                       "insert into W$SHORT_DAYS (SD_NAME,SD_BEFORE,SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,"
                       "SD_HOLIDAY,SD_HOLIDAY_TIME) values ('%1','%2',%3,'%4',%5,'%6',%7) returning SD_ID")
                       .arg(name)
                       .arg(QChar::fromLatin1(r.Before))
                       .arg(r.BeforeTime)
                       .arg(QChar::fromLatin1(r.After))
                       .arg(r.AfterTime)
                       .arg(QChar::fromLatin1(r.Holiday))
                       .arg(r.HolidayTime));
        const std::pair<char, const std::vector<TTimes>*> kinds[] = {
            {'B', &r.BeforeTimes}, {'H', &r.HolidayTimes}, {'A', &r.AfterTimes}};
        for (const auto& [kind, times] : kinds)
            for (const TTimes& t : *times)
                Execute(
                    QStringLiteral("insert into W$SHORT_DAY_TIMES (SDT_SD_ID,SDT_DAY,SDT_START,SDT_LENGTH,"
                                   "SDT_TYPE) values (%1,'%2',%3,%4,%5)")
                        .arg(id)
                        .arg(QChar::fromLatin1(kind))
                        .arg(t.Start)
                        .arg(t.Length)
                        .arg(t.Type));
        return id;
    }

    void Bind(int pattern, int holidayType, int reaction) {
        Execute(QStringLiteral("insert into W$SDSP (SDSP_SP_ID,SDSP_HOLIDAY,SDSP_SD_ID) values (%1,%2,%3)")
                    .arg(pattern)
                    .arg(holidayType)
                    .arg(reaction));
    }

    void Holiday(const QDate& date, int type) {
        Execute(QStringLiteral("insert into W$HOLIDAYS (HD_DATE,HD_TYPE) values ('%1',%2)")
                    .arg(date.toString(QStringLiteral("dd.MM.yyyy")))
                    .arg(type));
    }

    int Group(const QString& name, std::optional<int> pattern, const QDate& start) {
        return Insert(
            QStringLiteral("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START) values ('%1',%2,'%3') "
                           "returning WG_ID")
                .arg(name, pattern ? QString::number(*pattern) : QStringLiteral("NULL"),
                     start.toString(QStringLiteral("dd.MM.yyyy"))));
    }

    // A row of a group's schedule as someone wrote it before; returns its WT_ID.
    int Row(int group, const QDateTime& start, int minutes, int type = 0) {
        return Insert(QStringLiteral("insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) values "
                                     "(%1,'%2',%3,%4) returning WT_ID")
                          .arg(group)
                          .arg(start.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
                          .arg(minutes)
                          .arg(type));
    }

    // The group's rows in time order as "day hh:mm length type", the day counted from origin.
    QStringList Rows(int group, const QDate& origin) {
        TFbStatement q(fDatabase, &fTransaction);
        q.SetSQL(
            QStringLiteral("select WT_DAY,WT_TIME,WT_TYPE from W$ZENTROPS where WT_WG_ID=%1 order by 1,3")
                .arg(group));
        QStringList rows;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const QDateTime start = q.Field(0).AsDateTime();
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(origin.daysTo(start.date()))
                        .arg(start.time().toString(QStringLiteral("hh:mm")))
                        .arg(q.Field(1).AsInteger())
                        .arg(q.Field(2).AsInteger());
        }
        return rows;
    }

    std::vector<int> Ids(int group) {
        TFbStatement q(fDatabase, &fTransaction);
        q.SetSQL(QStringLiteral("select WT_ID from W$ZENTROPS where WT_WG_ID=%1 order by 1").arg(group));
        std::vector<int> ids;
        for (q.ExecQuery(); !q.Eof(); q.Next())
            ids.push_back(q.Field(0).AsInteger());
        return ids;
    }

    // The first column of the first row; NULL or no row gives -1.
    int64_t Number(const QString& sql) {
        Run(sql);
        const int64_t value = fQuery.Eof() || fQuery.Field(0).IsNull() ? -1 : fQuery.Field(0).AsInt64();
        fQuery.Close();
        return value;
    }

    void Execute(const QString& sql) {
        Run(sql);
        fQuery.Close();
    }

private:
    // An insert "returning" the new key.
    int Insert(const QString& sql) { return static_cast<int>(Number(sql)); }
    void Run(const QString& sql) {
        fQuery.SetSQL(sql);
        fQuery.ExecQuery();
    }

    QTemporaryDir fDir;
    QString fPath;
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
    TFbStatement fQuery{fDatabase, &fTransaction}; // the helpers' own
};

// A Monday; the weeks after it hold the examples.
inline const QDate kMonday(2026, 3, 2);

// Rows "day hh:mm length type" from a compact list.
inline QStringList RowTexts(std::initializer_list<const char*> rows) {
    QStringList texts;
    for (const char* row : rows)
        texts << QString::fromUtf8(row);
    return texts;
}

// The rows of the days from … to.
inline QStringList RowsOfDays(const QStringList& rows, int from, int to) {
    QStringList days;
    for (const QString& row : rows) {
        const int day = row.section(u' ', 0, 0).toInt();
        if (day >= from && day <= to)
            days << row;
    }
    return days;
}
