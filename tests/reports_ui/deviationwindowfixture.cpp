/*
 * Each test gets a fixed clock and its own attachment, transaction and statement for the windows.
 * Commit and Number work through a separate short-lived attachment, so their changes are committed
 * apart from the windows' transaction, and fStatement sees them only after RestartTransaction.
 * TearDown resets the people table, metadata, global options and clock so the next test starts
 * from the same state.
 */
#include "deviationwindowfixture.h"

#include "clock.h"
#include "globaloptions.h"
#include "metadatacache.h"
#include "peopletable.h"

namespace {

// An attachment of another workstation, its transaction started and the statement given its SQL.
struct TOtherWorkstation {
    TOtherWorkstation(const TTempDatabase& data, const QString& sql) {
        data.Attach(Database);
        Transaction.StartTransaction();
        Statement.SetSQL(sql);
    }

    // Declared first so Transaction and Statement, which take it in their initializers, are built
    // after it and destroyed before it.
    TFbDatabase Database;
    TFbTransaction Transaction{Database};
    TFbStatement Statement{Database, &Transaction};
};

} // namespace

void TDeviationWindowFixture::SetUp() {
    TClock::SetNow(QDateTime(QDate(2026, 11, 2), QTime(10, 30)));
    fData.Attach(fDatabase);
    fTransaction.StartTransaction();
    // Number gives -1 if DEVIATIONS is empty, so fType stays -1 then.
    fType = Number(QStringLiteral("select min(DV_ID) from DEVIATIONS"));
}

void TDeviationWindowFixture::TearDown() {
    // Only the windows' own writes are rolled back; rows changed by Commit were committed on
    // another attachment and remain.
    if (fTransaction.InTransaction())
        fTransaction.Rollback();
    FreePeopleTable();
    FreeMetadata();
    GlobalOptions() = TGlobalOptions();
    TClock::ResetNow();
}

TDeviationOperator TDeviationWindowFixture::LoginAs(const char* login) {
    const TDeviationOperator op = LoadDeviationOperator(fStatement, QString::fromLatin1(login), true);
    TGlobalOptions& options = GlobalOptions();
    // Cleared first so flags from an earlier LoginAs in the same test do not survive.
    options = TGlobalOptions();
    options.HasDeviations = true;
    options.HasSubdivisions = true;
    options.OperatorOwnerID = op.OwnerID;
    options.OperatorWorksiteID = op.WorksiteID;
    options.OperatorSubdivisionID = op.SubdivisionID;
    options.OperatorRights = op.Rights;
    return op;
}

void TDeviationWindowFixture::Commit(const QString& sql, const QVariantList& values) const {
    TOtherWorkstation other(fData, sql);
    for (int i = 0; i < values.size(); ++i) {
        // Anything neither a date-time nor a string is bound through toInt, e.g. a bool true binds
        // 1.
        if (values[i].typeId() == QMetaType::QDateTime)
            other.Statement.Param(i).SetDateTime(values[i].toDateTime());
        else if (values[i].typeId() == QMetaType::QString)
            other.Statement.Param(i).SetString(values[i].toString());
        else
            other.Statement.Param(i).SetInteger(values[i].toInt());
    }
    other.Statement.ExecQuery();
    other.Transaction.Commit();
}

int TDeviationWindowFixture::Number(const QString& sql) const {
    TOtherWorkstation other(fData, sql);
    other.Statement.ExecQuery();
    return other.Statement.Field(0).IsNull() ? -1 : other.Statement.Field(0).AsInteger();
}

void TDeviationWindowFixture::RestartTransaction() {
    // Closed first because it runs on the transaction about to be committed.
    fStatement.Close();
    fTransaction.Commit();
    fTransaction.StartTransaction();
}
