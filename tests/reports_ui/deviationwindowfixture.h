#pragma once

#include "deviationoperator.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"

#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

// The deviation windows on a demo database of the test program's own: the windows' attachment,
// transaction and statement, the clock at 02.11.2026 10:30, the message box that records and
// answers, and the program logged in as one of the demo operators.
class TDeviationWindowFixture : public ::testing::Test {
protected:
    explicit TDeviationWindowFixture(TTempDatabase& database) : fData(database) {}

    // The clock set, the windows' transaction started, fType the first deviation type.
    void SetUp() override;
    void TearDown() override;

    // The global options of the program logged in as that demo operator.
    TDeviationOperator LoginAs(const char* login);

    // Statements of another workstation, committed at once; the values (strings, date-times,
    // integers) bound in order.
    void Commit(const QString& sql, const QVariantList& values = {}) const;
    // The first field of a query's first row, read by another workstation; -1 for NULL.
    int Number(const QString& sql) const;
    // The windows' transaction is a snapshot: a new one sees what others committed since.
    void RestartTransaction();

    TTempDatabase& fData;
    TScriptedMessageBox fBox;
    TMessageBoxHostScope fBoxScope{fBox};
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
    int fPerson = -1;
    int fType = -1;
};
