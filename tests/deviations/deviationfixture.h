#pragma once

// What the deviation tests share: a fresh demo database without deviations, the page's statement on
// a read-write snapshot transaction as the main window keeps it, a second attachment for another
// workstation and a message box answered in advance.

#include "deviationinput.h"
#include "deviationoperator.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "updateconflict.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class DeviationsTest : public testing::Test {
protected:
    DeviationsTest() {
        TDemoOptions demo;
        demo.People = 30;
        demo.Month = QDate(2026, 10, 1);
        demo.Days = 1;
        demo.Now = QDateTime(QDate(2026, 10, 2), QTime(0, 0));
        fFile.CreateDemo(demo);
        fFile.Attach(fDb);
        CommitFromAnotherWorkstation("update OWNERDEVIATIONS set OD_LOCK='0'");
        CommitFromAnotherWorkstation("delete from OWNERDEVIATIONS");
        fTransaction.StartTransaction();
        fPerson = Committed("select min(OW_ID) from OWNER where OW_ARCHIVE=0").front().toInt();
        fOther =
            Committed(
                QStringLiteral("select min(OW_ID) from OWNER where OW_ARCHIVE=0 and OW_ID>%1").arg(fPerson))
                .front()
                .toInt();
    }

    TDeviationOperator Operator(const char* login) { return LoadDeviationOperator(fQ, login, true); }

    static QDateTime At(int day, int month, int year, int hour = 0, int minute = 0) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

    static TDeviationInput Input(int type, const QDateTime& start, const QDateTime& finish,
                                 bool workOnly = false) {
        TDeviationInput input;
        input.TypeId = type;
        input.Start = start;
        input.Finish = finish;
        input.WorkOnly = workOnly;
        return input;
    }

    // Runs a statement on an attachment of its own and commits it: another workstation changing
    // the data while the page's transaction goes on. Returns the first field of a returned row.
    int CommitFromAnotherWorkstation(const QString& sql) {
        TFbDatabase other;
        fFile.Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
        const int first = statement.Eof() || statement.FieldCount() == 0 ? 0 : statement.Field(0).AsInteger();
        statement.Close();
        transaction.Commit();
        return first;
    }

    // A deviation committed by another workstation; the page's transaction then starts again (it
    // holds no change between actions), so that its snapshot sees it. Returns its OD_ID.
    int StoredDeviation(int person, const QDateTime& start, const QDateTime& finish, bool locked = false,
                        int type = 1, const QString& creator = QStringLiteral("NULL")) {
        const int id = CommitFromAnotherWorkstation(
            QStringLiteral(
                "insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,OD_LOCK,OD_CREATOR_ID) "
                "values (%1,%2,'%3','%4','%5',%6) returning OD_ID")
                .arg(person)
                .arg(type)
                .arg(start.toString("dd.MM.yyyy hh:mm"), finish.toString("dd.MM.yyyy hh:mm"),
                     locked ? QStringLiteral("1") : QStringLiteral("0"), creator));
        RestartPageTransaction();
        return id;
    }

    void RestartPageTransaction() {
        fQ.Close();
        fTransaction.Commit();
        fTransaction.StartTransaction();
    }

    // The committed rows of a query, fields joined by "|" (NULL for a null field): what another
    // workstation would see.
    QStringList Committed(const QString& sql) {
        TFbDatabase other;
        fFile.Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        statement.SetSQL(sql);
        QStringList rows;
        for (statement.ExecQuery(); !statement.Eof(); statement.Next()) {
            QStringList fields;
            for (int i = 0; i < statement.FieldCount(); ++i)
                fields << (statement.Field(i).IsNull() ? QStringLiteral("NULL")
                                                       : statement.Field(i).AsString());
            rows << fields.join(u'|');
        }
        statement.Close();
        transaction.Commit();
        return rows;
    }

    int CommittedDeviations(const QString& where = QStringLiteral("1=1")) {
        return Committed(QStringLiteral("select count(*) from OWNERDEVIATIONS where ") + where)
            .front()
            .toInt();
    }

    // The session's step after an update conflict, counted in fReloads.
    TReloadAfterConflict CountedReload() {
        return [this](TFbStatement& statement) {
            ++fReloads;
            RestartStatementTransaction(statement);
        };
    }

    TTempDatabase fFile;
    TFbDatabase fDb;
    TFbTransaction fTransaction{fDb};
    TFbStatement fQ{fDb, &fTransaction};
    TScriptedMessageBox fBox;
    TMessageBoxHostScope fScope{fBox};
    int fReloads = 0;
    int fPerson = 0; // an active person of the demo
    int fOther = 0;  // another one
};

// The text of a refusal, or "<none>" when the action went through.
template <typename Action> QString Refusal(Action action) {
    try {
        action();
        return QStringLiteral("<none>");
    } catch (const EDeviationError& error) {
        return error.Message();
    }
}
