#pragma once

// A small access-control database for the calculation: zones, readers, work groups with their
// dated schedules, people, passes and deviations, written by the test; and the report's side, a
// statement on a read-only transaction as the report bracket starts it.

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "passquery.h"
#include "reportperiod.h"
#include "schemacreator.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
void PrintTo(const TPassEvent& pass, std::ostream* os);

// Most tests compute March 2027: 31 days, day 0 = 01.03.2027.
inline const QDate kMarch(2027, 3, 1);
inline const TReportPeriod kMarchPeriod(kMarch, kMarch.addMonths(1));

// A moment of the test month: day 0..30 (or beyond), time of day.
inline QDateTime At(int day, int hour, int minute = 0) {
    return QDateTime(kMarch.addDays(day), QTime(0, 0)).addSecs((hour * 60 + minute) * 60);
}
// The period minute of the same moment.
constexpr int M(int day, int hour, int minute = 0) {
    return day * kMinutesPerDay + hour * 60 + minute;
}

// Passes as the calculation hands them out: In/Out registered, InX/OutX put in at a window bound.
inline TPassEvent In(int time) {
    return {time, true, true};
}
inline TPassEvent Out(int time) {
    return {time, false, true};
}
inline TPassEvent InX(int time) {
    return {time, true, false};
}
inline TPassEvent OutX(int time) {
    return {time, false, false};
}

// Zones of every fixture database. The office and the lab are workplaces; the canteen and the
// parking are not for groups that list them as non-work zones.
enum { znOutside = 0, znOffice = 1, znCanteen = 2, znLab = 3, znParking = 4 };

// Readers of every fixture database, by the movement they register.
struct TReaders {
    int In = 0;          // outside → office
    int Out = 0;         // office → outside
    int ToCanteen = 0;   // office → canteen
    int FromCanteen = 0; // canteen → office
    int ToLab = 0;       // office → lab
    int LabOut = 0;      // lab → outside
    int ToParking = 0;   // outside → parking
    int Turnstile = 0;   // office → office: changes no zone
};

// A person as OWNER holds it.
struct TPersonSetup {
    QString LastName = QStringLiteral("Иванов");
    QString FirstName = QStringLiteral("Иван");
    QString MiddleName = QStringLiteral("Иванович");
    QString TabNum = QStringLiteral("100");
    std::optional<int> Group{};
    std::optional<int> WorkSite{};
    std::optional<int> Department{};
    std::optional<QDateTime> Archived{}; // OW_ARCHIVE 1 with this OW_REVDATE
};

class TCalcDatabase {
public:
    explicit TCalcDatabase(const TSchemaFeatures& features = {});
    ~TCalcDatabase();

    TFbDatabase& Database() { return fDatabase; }
    const TSchemaFeatures& Features() const { return fFeatures; }
    const TReaders& Readers() const { return fReaders; }

    // What these write becomes visible to the report side when it next starts.
    void Execute(const QString& sql);
    int Insert(const QString& sql); // an INSERT … RETURNING of one integer

    int WorkSite(const QString& name);
    int Department(const QString& name, std::optional<int> workSite);
    int Group(const QString& name, int flags = 0);
    void NotWorkZone(int group, int zone);
    // A row of the group's dated schedule.
    void Row(int group, const QDateTime& start, int minutes, int type = 0);
    // Inter-shift intervals 23:00–01:00 every night from the evening before day first to the
    // morning after the last of the days, and the work intervals {start minute, length} each day.
    void DailySchedule(int group, int first, int days, std::initializer_list<std::pair<int, int>> work);
    int Person(const TPersonSetup& person = {});
    void Pass(int person, const QDateTime& when, int reader, std::optional<int> system = {}, int code = 1);
    int Deviation(int person, int type, const QDateTime& start, const QDateTime& finish,
                  bool workOnly = false);

    // The report's statement on its read-only transaction, (re)started so that it sees everything
    // written so far.
    TFbStatement& StartReport();
    // The same statement, its transaction left as it is.
    TFbStatement& Report() { return fReport; }

private:
    TSchemaFeatures fFeatures;
    QTemporaryDir fDir;
    TFbDatabase fDatabase;
    TFbTransaction fWrite{fDatabase};
    TFbTransaction fRead{fDatabase, {QStringLiteral("read")}};
    TFbStatement fWriter{fDatabase, &fWrite};
    TFbStatement fReport{fDatabase, &fRead};
    TReaders fReaders;
};

// The pass query of a report over people (IDs ascending) on the report's running transaction;
// literal puts the IDs into the text instead of the table.
class TOpenPassQuery {
public:
    TOpenPassQuery(TCalcDatabase& db, std::span<const int> people, bool literal = false,
               bool intSysPresent = true);
    std::span<const TPassRow> RowsOf(int person) { return fQuery.RowsOf(person); }

private:
    TFbStatement fStatement;
    TPassQuery fQuery;
};
