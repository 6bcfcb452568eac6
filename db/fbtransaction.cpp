/*
 * Wraps one client-library transaction of an attachment: the object registers with its database
 * while it exists, builds a parameter buffer from the parameter names when started, and commits or
 * rolls back on request. A non-null fTransaction marks it active, and fGeneration advances on
 * every start and end so a statement can tell that its cursor belongs to an earlier transaction.
 */
#include "fbtransaction.h"

#include "fbapi.h"
#include "fbdatabase.h"
#include "fbshutdown.h"

#include <ibase.h>

#include <QHash>

using namespace Firebird;

namespace {

// Names are trimmed and compared in lower case, so " Read " is accepted; an unknown name throws
// EFbError with code 0 instead of being skipped.
unsigned char TpbTag(const QString& name) {
    static const QHash<QString, unsigned char> tags = {
        {QStringLiteral("read"), isc_tpb_read},
        {QStringLiteral("write"), isc_tpb_write},
        {QStringLiteral("concurrency"), isc_tpb_concurrency},
        {QStringLiteral("consistency"), isc_tpb_consistency},
        {QStringLiteral("read_committed"), isc_tpb_read_committed},
        {QStringLiteral("rec_version"), isc_tpb_rec_version},
        {QStringLiteral("no_rec_version"), isc_tpb_no_rec_version},
        {QStringLiteral("wait"), isc_tpb_wait},
        {QStringLiteral("nowait"), isc_tpb_nowait},
    };
    const auto found = tags.constFind(name.trimmed().toLower());
    if (found == tags.constEnd())
        throw EFbError(0, QStringLiteral("Неизвестный параметр транзакции: %1").arg(name));
    return *found;
}

} // namespace

TFbTransaction::TFbTransaction(TFbDatabase& database, QStringList params)
    : fDatabase(database), fParams(std::move(params)) {
    fDatabase.fTransactions.push_back(this);
}

TFbTransaction::~TFbTransaction() {
    std::erase(fDatabase.fTransactions, this);
    if (!fTransaction)
        return;
    // An abandoned transaction is rolled back: nothing half-done is kept.
    FbApi::TStatus status;
    fTransaction->rollback(&status);
    // The status is not checked because a destructor must not throw; when the rollback fails, the
    // handle is released here so it is not held.
    if (status.Failed())
        fTransaction->release();
}

void TFbTransaction::StartTransaction() {
    TFbShutdown::CheckPoint();
    if (fTransaction)
        throw EFbError(0, QStringLiteral("Транзакция уже активна"));
    if (!fDatabase.Connected())
        throw EFbError(0, QStringLiteral("Нет соединения с базой данных"));
    // No parameters gives an empty buffer and the server's defaults; otherwise the version byte
    // comes first, then one tag per name in list order, so {"read","read_committed"} gives three
    // bytes.
    QByteArray tpb;
    if (!fParams.isEmpty()) {
        tpb.append(char(isc_tpb_version3));
        for (const QString& param : fParams)
            tpb.append(char(TpbTag(param)));
    }
    FbApi::TStatus status;
    ITransaction* transaction = fDatabase.Attachment()->startTransaction(
        &status, tpb.size(), reinterpret_cast<const unsigned char*>(tpb.constData()));
    // Check throws before the handle is stored, so a failed start leaves the object inactive and
    // fGeneration unchanged.
    status.Check();
    fTransaction = transaction;
    ++fGeneration;
}

void TFbTransaction::Finish(bool commit) {
    if (!fTransaction)
        throw EFbError(0, QStringLiteral("Транзакция не активна"));
    FbApi::TStatus status;
    if (commit)
        fTransaction->commit(&status);
    else
        fTransaction->rollback(&status);
    status.Check(); // a failed commit leaves the transaction active, as the server does
    fTransaction = nullptr;
    ++fGeneration;
}

void TFbTransaction::Commit() { Finish(true); }

void TFbTransaction::Rollback() { Finish(false); }

void TFbTransaction::CommitRetaining() {
    if (!fTransaction)
        throw EFbError(0, QStringLiteral("Транзакция не активна"));
    FbApi::TStatus status;
    fTransaction->commitRetaining(&status);
    status.Check();
}

void TFbTransaction::RollbackRetaining() {
    if (!fTransaction)
        throw EFbError(0, QStringLiteral("Транзакция не активна"));
    FbApi::TStatus status;
    fTransaction->rollbackRetaining(&status);
    status.Check();
}
