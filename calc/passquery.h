#pragma once

#include "passevents.h"
#include "reportpeople.h"
#include "reportperiod.h"

#include <QtGlobal>

#include <span>
#include <vector>

class TFbStatement;

// The pass query of a report read in runs of at most kPeoplePerRun people. A run's rows are read
// whole and ordered by person and time in memory (ReadPassRows); the engine's own sort of ten
// thousand people's passes went through temporary files and took twice as long as runs, and even a
// run's sort in the engine cost more than ordering the rows here. A report of one run reads one
// statement.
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
    // run is read at once.
    void Open(const TReportPeople& people, std::span<const qint32> ids, const TReportPeriod& period,
              bool intSysPresent);
    // The rows of personID in time order (none for a person without passes): from the current run,
    // or from the next run that holds the person, read. People must be asked for in ascending ID
    // order; the rows stay valid until the next call.
    std::span<const TPassRow> RowsOf(int personID);
    void Close();

private:
    void ReadRun(std::size_t run);

    TFbStatement& fStatement;
    const std::size_t fPeoplePerRun;
    TReportPeriod fPeriod;
    bool fIntSysPresent = false;
    bool fPeopleTable = false;
    std::vector<qint32> fIds;
    std::vector<std::size_t> fRunStarts; // the index in fIds of every run's first person
    std::size_t fRun = 0;
    std::vector<TPassRow> fRows; // the current run's rows, by person and time
};
