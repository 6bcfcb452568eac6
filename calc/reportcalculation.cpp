/*
 * Builds the per-day time results of a report's people. CreateReport checks the period and
 * options, resets the per-run state, and loads each person with department texts and work group
 * through LoadPeople. ComputePeople then opens the pass query over the loaded IDs and runs
 * CalcPerson for each person, collecting passes and booking worked, presence and scheduled time
 * into the person's days. An error in one person becomes an error line instead of ending the run,
 * and a stop request ends loading or computing early; BuildTable follows either way.
 */
#include "reportcalculation.h"

#include "clock.h"
#include "departmentnames.h"
#include "fbstatement.h"
#include "globaloptions.h"
#include "passquery.h"
#include "persontime.h"
#include "sqlidentifier.h"
#include "timetext.h"
#include "translation.h"
#include "workgroupload.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// Given, with the period's length, to the worked-stretch list made in CreateReport.
constexpr int kMinutesPerPixel = 5;

// Columns of the people query.
enum { pqLastName = 0, pqFirstName, pqMiddleName, pqTabNum, pqWorkGroup, pqDepartment, pqWorkSite, pqPerson };

QString CounterTitle() {
    return TranslateText(QStringLiteral("Обработано человек:"));
}

// Progress callbacks are optional; an unset one is skipped.
void SuperStep(const TProgressWaitProcs& progress, const char* title, int maxPosition) {
    if (progress.SuperStep)
        progress.SuperStep(TranslateText(QString::fromUtf8(title)), CounterTitle(), 0, maxPosition);
}

void Step(const TProgressWaitProcs& progress) {
    if (progress.Step)
        progress.Step();
}

// The personnel-number column goes into the text as it is (CreateReport has checked that it is a
// plain name); ids is the people's ID list or the sub-select of the report people table.
QString PeopleQuery(const TCalcOptions& options, const QString& ids) {
    // Without subdivisions the department column is a constant -1, so SDVID becomes -1 through
    // IntegerOrNone, as it would for a NULL.
    const QString head =
        QStringLiteral("select OW_LASTNAME, OW_FIRSTNAME, OW_MIDDLENAME, ") + options.TabFieldName +
        (options.HasSubdivisions
             ? QStringLiteral(", OW_WG_ID, OW_SDV_ID, OW_WS_ID, OW_ID from OWNER ")
             : QStringLiteral(", OW_WG_ID, CAST(-1 AS INTEGER), OW_WS_ID, OW_ID from OWNER "));
    // The union takes active people of the list and archived people whose revision date lies in
    // the period, ordered by OW_ID; ComputePeople relies on that ascending order.
    return head + QStringLiteral("where OW_ARCHIVE=0 and ow_id in (") + ids + QStringLiteral(")\r\nunion ") +
           head +
           QStringLiteral("where (OW_ARCHIVE=1 and   OW_REVDATE >= :StDate aND OW_REVDATE <= :FinDate )and "
                          "(ow_id in (") +
           ids + (options.HasSubdivisions ? QStringLiteral("))order by 8") : QStringLiteral(")) order by 8"));
}

QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

int IntegerOrNone(const TFbField& field) {
    return field.IsNull() ? -1 : field.AsInteger();
}

// The class of the exception as the error lines name it ("EIntervalError", "EFbError").
QString ExceptionClassName(const std::exception& error) {
    // typeid gives the mangled name; the demangled buffer comes from malloc and is freed by the
    // unique_ptr, and a failed demangling falls back to the mangled text.
    const char* mangled = typeid(error).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

QString PersonErrorLine(const std::exception& error, const TTimePeopleInfo& person, bool withID) {
    // EZentropError gives its Message(); other exceptions give their what() text.
    const auto* own = dynamic_cast<const EZentropError*>(&error);
    const QString message = own ? own->Message() : QString::fromUtf8(error.what());
    if (!withID)
        return TranslateText(QStringLiteral(">> Ошибка %1: \"%2\" (%3 , табельный номер %4)"))
            .arg(ExceptionClassName(error), message, person.FIO, person.TabNum);
    return TranslateText(QStringLiteral(">> Ошибка %1: \"%2\" (%3 , табельный номер %4, ID=%5)"))
        .arg(ExceptionClassName(error), message, person.FIO, person.TabNum, QString::number(person.ID));
}

} // namespace

void CheckReportPeopleCount(int count) {
    // Only a count above kMaxReportPeople fails; exactly the limit passes.
    if (count > kMaxReportPeople)
        throw ECalculationError(TranslateText(
            QStringLiteral("Программа не может выполнить вычисления для группы из более чем 1499 "
                           "человек!\r\nПожалуйста, уменьшите объем выборки!")));
}

TCalcOptions TCalcOptions::FromGlobalOptions(const TGlobalOptions& options) {
    TCalcOptions result;
    result.TabFieldName = options.TabFieldName;
    result.HasSubdivisions = options.HasSubdivisions;
    result.HasWorkGroupFlags = options.HasWorkGroupFlags;
    result.IntSysPresent = options.IntSysPresent;
    result.Departments = {options.DepStringMode, options.DepStringDivider, options.HasSubdivisions};
    return result;
}

TCalcOptions TCalcOptions::Current() {
    return FromGlobalOptions(GlobalOptions());
}

TReportCalculation::TReportCalculation(TFbStatement& statement, TCalcOptions options)
    : IBSQL(statement), fOptions(std::move(options)) {}

TReportCalculation::~TReportCalculation() = default;

void TReportCalculation::SetCalcSwitches(bool enter, bool exit, bool time, bool zentrop) {
    fCalcEnter = enter;
    fCalcExit = exit;
    fCalcTime = time;
    fCalcZentrop = zentrop;
}

void TReportCalculation::StartCreatingReport(const TCreatingReportParams& params) {
    fStopCalculating = false;
    fStopRequest = params.StopRequest;
    fLastTime = params.LastTime;
    // The outside stop belongs to this run only.
    struct TForget {
        // Holds a reference to fStopRequest and clears it when StartCreatingReport returns or
        // CreateReport throws, so the pointer does not outlive the caller's flag.
        const std::atomic<bool>*& Request;
        ~TForget() { Request = nullptr; }
    } forget{fStopRequest};
    fPersonLimit = params.PersonLimit;
    CreateReport(params.MustBeInOut, params.StartDate, params.FinishDate, params.FirstEnter, params.FirstExit,
                 params.IDs, params.FieldName, params.UpdateBar, params.Errors);
}

void TReportCalculation::CreateReport(bool mustBeInOut, QDate startDate, QDate finishDate, bool firstEnter,
                                      bool firstExit, const TIntegerList& peoplesID, const QString& depots,
                                      const TProgressWaitProcs& updateProgressBar, QStringList* errors) {
    const TReportPeriod period(startDate, finishDate);
    // A period longer than kMaxReportDays, or one ending before it starts, is refused before any
    // state is reset.
    if (period.Days() > kMaxReportDays)
        throw ECalculationError(TranslateText(QStringLiteral("Нельзя создать отчет длиною больше месяца.")));
    if (period.Days() < 1)
        throw ECalculationError(TranslateText(QStringLiteral("Последний день отчета раньше первого.")));
    if (fPersonLimit)
        CheckReportPeopleCount(peoplesID.Count());
    // TabFieldName is pasted into the people query verbatim, hence the plain-name check.
    if (!IsPlainSqlName(fOptions.TabFieldName))
        throw ECalculationError(TranslateText(QStringLiteral("Неверное имя поля табельного номера: \"%1\""))
                                    .arg(fOptions.TabFieldName));

    fMustBeInOut = mustBeInOut;
    fFirstEnter = firstEnter;
    fFirstExit = firstExit;
    fDepartmentNames = BuildDepartmentNames(IBSQL, QString(), fOptions.Departments);
    // A second statement on IBSQL's database and transaction serves the people and pass queries;
    // LoadPeople keeps it open while GetPersonWorkGroup uses IBSQL inside the row loop.
    fQuery = std::make_unique<TFbStatement>(IBSQL.Database(), IBSQL.Transaction());
    fPassQuery = std::make_unique<TPassQuery>(*fQuery);
    // The deviation query is only made by OpenDeviations.
    fDeviationQuery.reset();
    fDepots = depots;
    fDataTable.Clear();
    fPeopleInfo.clear();
    fPeopleInfo.reserve(static_cast<std::size_t>(peoplesID.Count()));

    fPeriod = period;
    fDayCount = period.Days();
    // Cached groups carry the axis of the period they were loaded for.
    if (fGroupsPeriod.StartDate != period.StartDate || fGroupsPeriod.FinishDate != period.FinishDate) {
        fWorkGroups.Clear();
        fGroupsPeriod = period;
    }
    fEmptyWorkGroup.SetMaxMinutes(period.MaxMinutes());
    fWorked = std::make_unique<TMultiIntervalList>(period.MaxMinutes(), kMinutesPerPixel);
    // The current moment in period minutes, where worked time and open stays stop.
    fNow = period.FloorMinute(TClock::Now());

    SuperStep(updateProgressBar, "Подготовка данных", peoplesID.Count());
    LoadPeople(peoplesID, updateProgressBar);
    // With no people loaded, or a stop already asked for, the table is built from an empty list.
    if (!fPeopleInfo.empty() && !StopRequested())
        ComputePeople(updateProgressBar, errors);
    else
        fPeopleInfo.clear();
    BuildTable();
    fStartDate = startDate;
    fFinishDate = finishDate;
}

void TReportCalculation::LoadPeople(const TIntegerList& peoplesID, const TProgressWaitProcs& progress) {
    if (peoplesID.Count() == 0)
        return;
    fPeople.Assign(IBSQL, std::span<const qint32>(peoplesID.begin(), peoplesID.end()));
    TFbStatement& q = *fQuery;
    q.SetSQL(PeopleQuery(fOptions, fPeople.InList()));
    q.ParamByName(QStringLiteral("StDate")).SetDate(fPeriod.StartDate);
    q.ParamByName(QStringLiteral("FinDate")).SetDate(fPeriod.FinishDate);
    // A stop request ends the loop; people read so far stay.
    for (q.ExecQuery(); !q.Eof() && !StopRequested(); q.Next()) {
        std::unique_ptr<TTimePeopleInfo> person = CreatePeopleInfo();
        person->ID = q.Field(pqPerson).AsInteger();
        person->FIO = ShortPersonName(q.Field(pqLastName).AsString(), q.Field(pqFirstName).AsString(),
                                      q.Field(pqMiddleName).AsString());
        person->TabNum = TrimRight(q.Field(pqTabNum).AsString());
        person->WorkSiteID = IntegerOrNone(q.Field(pqWorkSite));
        person->SDVID = IntegerOrNone(q.Field(pqDepartment));
        TDepartmentPair departments =
            PersonDepartmentPair(*fDepartmentNames, person->WorkSiteID, person->SDVID, fOptions.Departments);
        person->WorkSite = std::move(departments.WorkSite);
        person->WorkSubSite = std::move(departments.WorkSubSite);
        const TFbField group = q.Field(pqWorkGroup);
        // A person without a group gets fEmptyWorkGroup, whose axis was set to this period above;
        // others share the cached group of their ID.
        person->WorkGroup = group.IsNull()
                                ? &fEmptyWorkGroup
                                : &GetPersonWorkGroup(fWorkGroups, fEmptyWorkGroup, group.AsInteger(), IBSQL,
                                                      fPeriod, fOptions.HasWorkGroupFlags);
        fPeopleInfo.push_back(std::move(person));
        Step(progress);
    }
    q.Close();
}

void TReportCalculation::ComputePeople(const TProgressWaitProcs& progress, QStringList* errors) {
    const int loaded = static_cast<int>(fPeopleInfo.size());
    SuperStep(progress, "Подготовка к расчетам", 0);
    // The pass and deviation queries take the people that were loaded (archived people outside the
    // period are not).
    fLoadedIDs.clear();
    fLoadedIDs.reserve(fPeopleInfo.size());
    for (const auto& person : fPeopleInfo)
        fLoadedIDs.push_back(person->ID);
    // The people are reassigned when they were not in a table or the query dropped some, so the
    // pass query reads the loaded ones.
    if (!fPeople.InTable() || fPeople.Count() != loaded)
        fPeople.Assign(IBSQL, fLoadedIDs);
    OpenCalculationQueries();

    SuperStep(progress, "Расчеты", loaded);
    std::size_t processed = 0;
    for (const auto& person : fPeopleInfo) {
        if (StopRequested())
            break;
        // A failing person adds an error line, dropped when errors is null, and stays in the list
        // with whatever was booked before the error.
        try {
            // The pass query moves on to the run of people that holds the person.
            fPersonPassRows = fPassQuery->RowsOf(person->ID);
            CalcPerson(*person);
        } catch (const std::exception& error) {
            if (errors)
                errors->append(PersonErrorLine(error, *person, ErrorLinesNameTheID()));
        }
        Step(progress);
        ++processed;
    }
    // Example: a stop after 40 of 100 people keeps the first 40; the other 60, never computed, are
    // removed.
    fPeopleInfo.resize(processed);
    // The span points into the pass query's rows, which Close clears.
    fPersonPassRows = {};
    fPassQuery->Close();
    if (fDeviationQuery)
        fDeviationQuery->Close();
}

// Each person of LoadPeople is made here.
std::unique_ptr<TTimePeopleInfo> TReportCalculation::CreatePeopleInfo() {
    return std::make_unique<TTimePeopleInfo>();
}

void TReportCalculation::OpenCalculationQueries() {
    fPassQuery->Open(fPeople, fLoadedIDs, fPeriod, fOptions.IntSysPresent);
}

// A separate statement over the same people and period as the pass query.
void TReportCalculation::OpenDeviations() {
    fDeviationQuery = std::make_unique<TFbStatement>(IBSQL.Database(), IBSQL.Transaction());
    OpenDeviationsQuery(fPeople, *fDeviationQuery, fPeriod);
}

void TReportCalculation::CalcPerson(TTimePeopleInfo& person) {
    CalcPersonTime(person);
}

void TReportCalculation::CalcPersonTime(TTimePeopleInfo& person) {
    const TWorkGroup& group = WorkGroupOf(person);
    CollectPersonPasses(fFirstEnter, fFirstExit, fPasses, fMustBeInOut, group, group.ShiftIntervals(),
                        fPersonPassRows, fPeriod);
    // fWorked is shared between people and starts empty for each.
    fWorked->Clear();
    TMonthDayTimeInfos& days = person.Days();
    // Without passes only the scheduled time is booked.
    if (!fPasses.empty()) {
        CalcWorkedSegments(group.Intervals(), fPasses, fNow, *fWorked);
        AddWorkedTime(days, *fWorked, fDayCount);
        // Presence is computed only when entries, exits or time are asked for through
        // SetCalcSwitches.
        if (fCalcEnter || fCalcExit || fCalcTime)
            AddPresence(days, fPasses, fDayCount, fNow);
    }
    AddScheduledTime(days, group.Intervals(), fDayCount);
}
