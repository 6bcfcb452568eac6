#pragma once

// The lateness reports against a small embedded database: people with their work groups and
// passes as the tests write them, and a report run over the first days of March 2027 with "now"
// fixed after it.

#include "calcfixture.h"
#include "clock.h"
#include "lateness.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

// A pass of a test person: the moment and the reader it went through.
struct TPassAt {
    QDateTime When;
    int TReaders::*Reader;
};

// 01.03.2027 – 03.03.2027.
inline const TReportPeriod kThreeDays(kMarch, kMarch.addDays(3));

// What the setup hands on, apart from the people and the period.
struct TLatenessSetup {
    TLatingType Judging = ltEveryInterval;
    int LastTime = 5;
    bool MustBeInOut = false;
    QString Departments = QStringLiteral("Все");
};

class TLatenessDatabase : public TCalcDatabase {
public:
    TLatenessDatabase();

    // A person of the group (none: without a work group) with the passes.
    int AddPerson(std::optional<int> group, std::initializer_list<TPassAt> passes, TPersonSetup personSetup = {});
    // A group working 09:00–18:00 every day, with inter-shift intervals 23:00–01:00 every night.
    int DayGroup(int flags = 0);
    // The same with a lunch break: 09:00–13:00 and 14:00–18:00.
    int LunchGroup();
    // A group working 22:00–06:00 on the days from 0 on, with inter-shift intervals 06:00–22:00
    // every day around them.
    int NightGroup(int days);
    // The report of the kind for the people over the period; per-person errors fail the test.
    TReportOutput Run(TLatenessKind kind, const std::vector<int>& people, const TLatenessSetup& setup = {},
                      const TReportPeriod& period = kThreeDays);

private:
    TFixedClockScope fClock;
};

// The report object of an output.
const TLatenessReport& LatenessReportOf(const TReportOutput& output);
// The person's day cell; empty when the person has no row.
QString CellText(const TReportOutput& output, int personID, int day);
bool HasRow(const TReportOutput& output, int personID);
// The delimited-text export of the default items, decoded.
QString ExportedText(const TReportOutput& output);
// A file of the tests' folder, as UTF-8 text with CR LF line ends.
QString ExpectedText(const char* fileName);

// A person's passes and the first day's cell that each judging mode gives.
struct TJudgingCase {
    const char* Name;
    std::initializer_list<TPassAt> Passes;
    const char* WholeDay;
    const char* PerInterval;
};
// Adds a person of the group per case, runs the report in both judging modes (the setup's own is
// not read) and compares the first day's cells.
void ExpectFirstDayCells(TLatenessDatabase& db, TLatenessKind kind, int group,
                         std::span<const TJudgingCase> cases, TLatenessSetup setup = {});
