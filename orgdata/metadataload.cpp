/*
 * Implements the transaction bracket and the column helpers shared by the loaders. Each Read
 * commits what the transaction holds, starts a fresh transaction, reads and commits. The
 * destructor then restores the active or inactive state recorded at construction.
 */
#include "metadataload.h"

#include "fbdatabase.h"
#include "fbtransaction.h"

TLoadBracket::TLoadBracket(TFbTransaction& transaction)
    : fTransaction(transaction), fWasActive(transaction.InTransaction()) {}

TLoadBracket::~TLoadBracket() {
    // Restoring the state must not hide the error that ended the load.
    try {
        // After a Read that threw, the transaction is still active. If it was inactive before, it
        // is rolled back; if it was active before, it is left as it is.
        if (fWasActive && !fTransaction.InTransaction())
            fTransaction.StartTransaction();
        else if (!fWasActive && fTransaction.InTransaction())
            fTransaction.Rollback();
    } catch (...) {
    }
}

void TLoadBracket::Begin() {
    if (fTransaction.InTransaction())
        fTransaction.Commit();
    fTransaction.StartTransaction();
}

void TLoadBracket::End() {
    fTransaction.Commit();
}

QString NotConnectedMessage(const TFbTransaction* transaction) {
    if (transaction && transaction->Database().Connected())
        return {};
    return QStringLiteral("Не установлено соединение с базой");
}

QString TrimmedText(const TFbStatement& statement, int column) {
    return statement.Field(column).AsString().trimmed();
}

// Example: "a\r\nb\r" becomes "a\nb\n", splits to "a", "b", "" and drops the last. CR LF is
// replaced first so that it does not yield two breaks. Only one trailing empty line is removed.
QStringList BlobLines(const TFbStatement& statement, int column) {
    QString text = statement.Field(column).AsString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
