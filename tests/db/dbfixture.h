#pragma once

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "tempdatabase.h"

#include <gtest/gtest.h>

#include <memory>

// One empty database per test binary; each test attaches to it and works in a transaction.
class DbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!sFile) {
            sFile = std::make_unique<TTempDatabase>(); // goes, with its folder, at exit
            sFile->CreateEmpty();
        }
    }
    void SetUp() override {
        sFile->Attach(fDatabase);
        fTransaction.StartTransaction();
    }
    // Runs DDL in its own transaction, as schema scripts do, and restarts the test's transaction:
    // a snapshot does not see objects created after it began.
    void Ddl(const char* sql) {
        fDatabase.ExecuteImmediate(QString::fromUtf8(sql));
        fTransaction.Commit();
        fTransaction.StartTransaction();
    }
    void Exec(const QString& sql) {
        TFbStatement statement(fDatabase, &fTransaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
    }

    inline static std::unique_ptr<TTempDatabase> sFile;
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
};
