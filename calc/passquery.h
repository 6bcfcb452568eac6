#pragma once

#include "reportpeople.h"
#include "reportperiod.h"

#include <QtGlobal>

#include <span>
#include <vector>

class TFbStatement;

// The pass query of a report read in runs of at most kPeoplePerRun people, person by person in ID
// order. The engine sorts a run's passes before the first row comes; a run of 1499 people for a
// month fits in its sort memory, while the passes of ten thousand people in one sort would go
// through temporary files and take twice as long. A report of one run reads the query exactly as
// a single statement would.
//
//   TPassQuery passes(statement);
//   passes.Open(people, ids, period, intSysPresent);  // ids ascending
//   for (person : people) CollectPersonPasses(..., passes.RowsOf(person.ID), ...);
class TPassQuery {
public:
    static constexpr int kPeoplePerRun = 1499;

    explicit TPassQuery(TFbStatement& statement, int peoplePerRun = kPeoplePerRun)
        : fStatement(statement), fPeoplePerRun(static_cast<std::size_t>(peoplePerRun)) {}

    // The runs of the people ids (ascending, the report's people as people selects them); the first
    // run is opened at once.
    void Open(const TReportPeople& people, std::span<const qint32> ids, const TReportPeriod& period,
              bool intSysPresent);
    // The statement on the rows of the run holding personID: the current run, or the next run that
    // holds it, opened. People must be asked for in ascending ID order.
    TFbStatement& RowsOf(int personID);
    void Close();

private:
    void OpenRun(std::size_t run);

    TFbStatement& fStatement;
    const std::size_t fPeoplePerRun;
    TReportPeriod fPeriod;
    bool fIntSysPresent = false;
    bool fPeopleTable = false;
    std::vector<qint32> fIds;
    std::vector<std::size_t> fRunStarts; // the index in fIds of every run's first person
    std::size_t fRun = 0;
};
