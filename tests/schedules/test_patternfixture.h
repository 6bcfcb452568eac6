#pragma once

// What the template tests share: a fresh access-control database, the page's statement on a
// read-write transaction as the main window keeps it, and a message box answered in advance.

#include "committedrows.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "patternsql.h"
#include "printers.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"

#include <gtest/gtest.h>

inline void PrintTo(TChangeResult result, std::ostream* os) {
    static const char* const names[] = {"crDone", "crConflict", "crRefused"};
    *os << names[result];
}

class TemplatesTest : public testing::Test {
protected:
    explicit TemplatesTest(const TSchemaFeatures& features = {}) {
        fFile.CreateSchema(features);
        fFile.Attach(fDb);
        fTransaction.StartTransaction();
    }

    // Runs statements in a transaction of their own and commits them, as another workstation
    // would; the page's transaction then starts again (it holds no change between actions), so
    // that its snapshot sees them.
    void Commit(const QStringList& statements) {
        TFbTransaction transaction(fDb);
        transaction.StartTransaction();
        TFbStatement statement(fDb, &transaction);
        for (const QString& sql : statements) {
            statement.SetSQL(sql);
            statement.ExecQuery();
        }
        statement.Close();
        transaction.Commit();
        fQ.Close();
        fTransaction.Commit();
        fTransaction.StartTransaction();
    }

    // The session's step after an update conflict, counted in fReloads.
    TReloadAfterConflict CountedReload() {
        return [this](TFbStatement& statement) {
            ++fReloads;
            RestartStatementTransaction(statement);
        };
    }

    // Runs a statement on an attachment of its own and commits it: another workstation changing
    // the data while the page's transaction goes on.
    void CommitFromAnotherWorkstation(const QString& sql) {
        TFbDatabase other;
        fFile.Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
        transaction.Commit();
    }

    // The committed rows of a query, fields joined by "|" (NULL for a null field): what another
    // workstation would see.
    QStringList Committed(const QString& sql) { return CommittedRows(fDb, sql); }

    int CommittedCount(const QString& table) {
        return Committed(QStringLiteral("select count(*) from ") + table).front().toInt();
    }

    TTempDatabase fFile;
    TFbDatabase fDb;
    TFbTransaction fTransaction{fDb};
    TFbStatement fQ{fDb, &fTransaction};
    TScriptedMessageBox fBox;
    TMessageBoxHostScope fScope{fBox};
    int fReloads = 0;
};
