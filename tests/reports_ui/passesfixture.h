#pragma once

// The database of the viewer tests, built with the calculation's fixture. That fixture's header
// and the widget helpers both teach gtest to print a QString, so it stays inside passesfixture.cpp.

#include "peopleinfo.h"
#include "reportperiod.h"

#include <memory>

class TCalcDatabase;
class TFbStatement;
class TWorkGroup;
class TCachedWorkGroupsList;

// A person of the office group (the canteen is not a workplace; work 09:00–13:00 and 14:00–18:00)
// with four passes on 03.03.2027: in at 08:00, to the canteen 12:10, back 12:50, out at 17:05.
class TPassesDatabase {
public:
    static const TReportPeriod& Period(); // March 2027, the period the group is loaded for
    static QDate Day();                   // 03.03.2027

    TPassesDatabase();
    ~TPassesDatabase();

    // The report's statement on its read transaction.
    TFbStatement& Report();
    // The person as a report holds it: texts and the loaded work group.
    const TPeopleInfo& Person() const { return fPerson; }

private:
    std::unique_ptr<TCalcDatabase> fDb;
    std::unique_ptr<TCachedWorkGroupsList> fGroups;
    std::unique_ptr<TWorkGroup> fEmpty;
    TPeopleInfo fPerson;
};
