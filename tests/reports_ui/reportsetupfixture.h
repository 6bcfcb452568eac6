#pragma once

#include "clock.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "globaloptions.h"
#include "messagebox.h"
#include "reportkinds.h"
#include "reportsetupdialog.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "uitesting.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The report setup dialog on the shared demo database, with its scheme file StdReport.ini in a
// temporary folder of its own; the message boxes are answered "Да".
class TReportSetupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SharedDemoDatabase().Attach(fDatabase);
        fTransaction.StartTransaction();
        TClock::SetNow(QDateTime(QDate(2026, 11, 1), QTime(0, 0)));
        GlobalOptions() = TGlobalOptions();
        fPath = fFolder.filePath(QStringLiteral("StdReport.ini"));
    }
    void TearDown() override {
        fTransaction.Rollback();
        TClock::ResetNow();
    }

    std::unique_ptr<TfmReportSetup> NewDialog(TReportKindID kind = rkWorkTime) {
        auto dialog = std::make_unique<TfmReportSetup>(ReportKindOf(kind), fStatement, fPath);
        // The people frame reads the organisation, and the default scheme is loaded, once the
        // dialog shows.
        dialog->show();
        return dialog;
    }
    static QPushButton* Button(QWidget& dialog, const char* name) {
        return FindNamed<QPushButton>(dialog, QString::fromLatin1(name));
    }

    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase, {QStringLiteral("read")}};
    TFbStatement fStatement{fDatabase, &fTransaction};
    QTemporaryDir fFolder;
    QString fPath;
    TScriptedMessageBox fBox{mrYes};
    TMessageBoxHostScope fBoxScope{fBox};
};
