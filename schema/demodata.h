#pragma once

#include "schemacreator.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class TFbDatabase;

// What the demo organisation is made of.
struct TDemoOptions {
    int People = 200;     // persons in OWNER, archived ones included
    QDate Month;          // first day of the month the passes begin with
    int Days = 0;         // days of passes from Month on; 0 = to the end of that month
    QDateTime Now;        // no pass lies after this moment (a "current time" that tests can set)
    unsigned Seed = 2026; // the same seed gives the same database
};

// Operator accounts the demo creates; their passwords are the logins in lower case.
struct TDemoOperator {
    const char* Login;
    const char* Password;
    const char* Nickname;
    int Rights;
};
extern const TDemoOperator kDemoOperators[];
extern const int kDemoOperatorCount;

// Fills an access-control database freshly built with the given features with a believable
// organisation and its passes. progress, when set, receives short Russian status lines.
void SeedDemoData(TFbDatabase& database, const TSchemaFeatures& features, const TDemoOptions& options,
                  const std::function<void(const QString&)>& progress = {});
