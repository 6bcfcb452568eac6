#pragma once

#include "committedrows.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A page of the schedules on a fresh database of its own: the page's attachment, its transaction
// (started) and statement, and the message box that records every box and answers OK.
class TSchedulePageFixture : public testing::Test {
protected:
    explicit TSchedulePageFixture(const TSchemaFeatures& features = {}) {
        fFile.CreateSchema(features);
        fFile.Attach(fDb);
        fTransaction.StartTransaction();
    }

    // The committed rows of a query, fields joined by "|" (NULL for a null field): what another
    // workstation would see.
    QStringList Committed(const QString& sql) { return CommittedRows(fDb, sql); }

    TTempDatabase fFile;
    TFbDatabase fDb;
    TFbTransaction fTransaction{fDb};
    TFbStatement fQ{fDb, &fTransaction};
    TScriptedMessageBox fBox{mrOK};
    TMessageBoxHostScope fScope{fBox};
};
