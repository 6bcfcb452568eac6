#pragma once

#include "departmentoptions.h"
#include "passevents.h"
#include "peopleinfo.h"
#include "phisicaltable.h"
#include "reportparams.h"
#include "reportpeople.h"
#include "reportperiod.h"
#include "workgroup.h"
#include "zentroperror.h"

#include <QString>

#include <atomic>
#include <memory>
#include <span>
#include <vector>

class TFbStatement;
class TPassQuery;
struct TGlobalOptions;

// A report that cannot be computed as asked (too many people, a bad period or settings).
class ECalculationError : public EZentropError {
public:
    using EZentropError::EZentropError;
};

// All person IDs of a report go into the queries at once; the database refuses lists of 1500.
inline constexpr int kMaxReportPeople = 1499;

// Refuses a selection of more than kMaxReportPeople people with the program's message; the report's
// entry routine calls it before it creates anything.
void CheckReportPeopleCount(int count);

// The global options a calculation reads, copied when the report is made: the worker thread then
// never looks at the program's options, which the setup dialog may change meanwhile.
struct TCalcOptions {
    QString TabFieldName = QStringLiteral("OW_IDENT2"); // the personnel-number column of OWNER
    bool HasSubdivisions = true;
    bool HasWorkGroupFlags = true;
    bool IntSysPresent = true;
    TDepartmentOptions Departments;

    static TCalcOptions FromGlobalOptions(const TGlobalOptions& options);
    // The program's options.
    static TCalcOptions Current();
};

// The calculation every report runs: it loads the selected people and their work groups, reads the
// passes of all of them in one walk over the pass query (in runs of people) and fills, for every
// person and day, the scheduled time, the presence, the worked time and the first entry and last
// exit. A report derives
// from it, chooses its person class, adds its own per-person work and builds its table at the end.
//
// It runs on the progress dialog's worker thread with the report's statement (its database and
// its read transaction, started by the report bracket); nothing in it touches widgets.
//
//   TStandardReport report(reportStatement);   // derived from TReportCalculation
//   report.StartCreatingReport(params);        // on the worker; StopCreatingReport from the GUI
class TReportCalculation {
public:
    explicit TReportCalculation(TFbStatement& statement, TCalcOptions options = TCalcOptions::Current());
    virtual ~TReportCalculation();
    TReportCalculation(const TReportCalculation&) = delete;
    TReportCalculation& operator=(const TReportCalculation&) = delete;

    // The whole calculation for the people peoplesID (at most kMaxReportPeople unless the
    // parameters lifted the limit) over the days
    // startDate up to finishDate (the day after the last day, at most 31 days). A person whose
    // calculation fails adds a line to errors (when given) and keeps what was filled; the next
    // person is computed. Failures while loading people and work groups or opening the queries are
    // passed on. A stop request ends it before the next person; the people computed so far stay.
    void CreateReport(bool mustBeInOut, QDate startDate, QDate finishDate, bool firstEnter, bool firstExit,
                      const TIntegerList& peoplesID, const QString& depots,
                      const TProgressWaitProcs& updateProgressBar, QStringList* errors);
    // The progress dialog's start callback: clears the stop request and runs CreateReport with the
    // parameters.
    void StartCreatingReport(const TCreatingReportParams& params);
    // The progress dialog's stop callback; any thread.
    void StopCreatingReport() { fStopCalculating = true; }
    bool StopRequested() const { return fStopCalculating || (fStopRequest && fStopRequest->load()); }

    // What the report computes ("Считать в отчете"); all on at first. Presence, first entry and
    // last exit are only computed when one of the first three is on.
    void SetCalcSwitches(bool enter, bool exit, bool time, bool zentrop);

    // The results: the computed people in ID order.
    const std::vector<std::unique_ptr<TTimePeopleInfo>>& PeopleInfo() const { return fPeopleInfo; }
    int DayCount() const { return fDayCount; }
    QDate StartDate() const { return fStartDate; }
    QDate FinishDate() const { return fFinishDate; }
    const QString& Depots() const { return fDepots; }
    TPhisicalTable& DataTable() { return fDataTable; }
    const TCachedWorkGroupsList& WorkGroups() const { return fWorkGroups; }
    const TWorkGroup& EmptyWorkGroup() const { return fEmptyWorkGroup; }
    // The current moment in period minutes, as the last calculation took it from the clock.
    int NowMinute() const { return fNow; }

protected:
    // The person object: TTimePeopleInfo; the timesheet and deviation reports make TTimePeopleInfo1.
    virtual std::unique_ptr<TTimePeopleInfo> CreatePeopleInfo();
    // Opens the queries walked person by person: the pass query; the deviation reports also call
    // OpenDeviations.
    virtual void OpenCalculationQueries();
    // Computes one person; the standard report runs CalcPersonTime.
    virtual void CalcPerson(TTimePeopleInfo& person);
    // Turns the results into fDataTable once every person is computed.
    virtual void BuildTable() {}
    // Whether the error line of a person who could not be computed ends with ", ID=" and the OW_ID
    // (the deviation reports leave it out).
    virtual bool ErrorLinesNameTheID() const { return true; }

    // Passes, worked time, presence and scheduled time of one person (people in ID order).
    void CalcPersonTime(TTimePeopleInfo& person);
    // The deviation query for the report's people, walked beside the pass query.
    void OpenDeviations();

    const TWorkGroup& WorkGroupOf(const TTimePeopleInfo& person) const {
        return person.WorkGroup ? *person.WorkGroup : fEmptyWorkGroup;
    }
    // The pass rows of the person being computed, in time order.
    std::span<const TPassRow> PersonPassRows() const { return fPersonPassRows; }
    TFbStatement& DeviationQuery() { return *fDeviationQuery; }
    const TReportPeriod& Period() const { return fPeriod; }
    // Of the person CalcPersonTime computed last: the passes and the worked stretches.
    const TPassEvents& Passes() const { return fPasses; }
    const TMultiIntervalList& WorkedSegments() const { return *fWorked; }

    TFbStatement& IBSQL;
    const TCalcOptions fOptions;

    TCachedWorkGroupsList fWorkGroups;
    TWorkGroup fEmptyWorkGroup{-1};
    std::vector<std::unique_ptr<TTimePeopleInfo>> fPeopleInfo;
    TPhisicalTable fDataTable;
    int fDayCount = 0;
    QDate fStartDate;
    QDate fFinishDate;
    QString fDepots;
    bool fCalcEnter = true;
    bool fCalcExit = true;
    bool fCalcTime = true;
    bool fCalcZentrop = true;
    std::atomic<bool> fStopCalculating{false};
    const std::atomic<bool>* fStopRequest = nullptr; // the running calculation's outside stop
    bool fPersonLimit = true;                        // CreateReport refuses more than kMaxReportPeople

    // The options of the running calculation.
    bool fMustBeInOut = false;
    bool fFirstEnter = true;
    bool fFirstExit = false;
    int fLastTime = 0;

    // The loaded people as the calculation's queries take them (the people table or a literal
    // list), for a report's own query on the same people.
    const TReportPeople& ReportPeople() const { return fPeople; }

private:
    void LoadPeople(const TIntegerList& peoplesID, const TProgressWaitProcs& progress);
    void ComputePeople(const TProgressWaitProcs& progress, QStringList* errors);

    TReportPeriod fPeriod;
    TReportPeriod fGroupsPeriod; // the period the cached work groups were loaded for
    int fNow = 0;
    TReportPeople fPeople;
    std::unique_ptr<TPhisicalTable> fDepartmentNames;
    std::vector<qint32> fLoadedIDs; // of the loaded people, ascending
    std::unique_ptr<TFbStatement> fQuery;
    std::unique_ptr<TPassQuery> fPassQuery; // on fQuery
    std::span<const TPassRow> fPersonPassRows; // of the person being computed, in fPassQuery
    std::unique_ptr<TFbStatement> fDeviationQuery;
    TPassEvents fPasses;
    std::unique_ptr<TMultiIntervalList> fWorked;
};
