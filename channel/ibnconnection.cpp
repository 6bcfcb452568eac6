/*
 * Runs the request channel's three stored procedures through one statement and one transaction
 * that the connection owns. Initialize builds the interface, whose send path loops back to
 * PostRequest, and may register at once. Registration yields a call number, and its "?"-prefixed
 * event name goes to the registrar. DispatchEvents maps fired bits back to those names, and for
 * the channel event AcceptRequest fetches a block for the interface to parse. Every database step
 * goes through InTransaction, which takes the lock, commits leftovers and commits or rolls back by
 * the work's result.
 */
#include "ibnconnection.h"

#include "fbdatabase.h"
#include "fberror.h"
#include "sessionlock.h"
#include "win1251.h"

#include <QByteArray>
#include <QScopeGuard>

namespace {

const QString kRegistrationSql = QStringLiteral("Select RVALUE from ZAZ_REGISTRATION(NULL,NULL,:p1,:p2)");
const QString kAcceptSql = QStringLiteral("Select RVALUE, RQ_DATA from ZAZ_ACCEPTREQUEST(:LGN,:PSW,:p1)");
const QString kPostSql = QStringLiteral("Select RVALUE from ZAZ_POSTREQUEST(:LGN,:PSW,:p1,:p2)");

constexpr int kRegister = 0;
// Mode 3 passes this test; mode 4 alone never registers.
constexpr int kRegistrationModes = 0x3; // either bit lets the workstation register

QString Text(std::string_view bytes) {
    return Win1251::Decode(bytes);
}

} // namespace

TIBNConnection::TIBNConnection(TFbDatabase& database, TSessionLock* lock, TEventRegistrar registerEvents)
    : fLock(lock), fRegisterEvents(std::move(registerEvents)), fTransaction(database),
      fStatement(database, &fTransaction) {}

TIBNConnection::~TIBNConnection() = default;

void TIBNConnection::Initialize(TIBNAbonent* hostAbonent, int waitTime, int mode, bool autoReg) {
    // The old interface goes before the endpoint pointer changes, so it never outlives the
    // endpoint it was built for.
    fZAZInterface.reset();
    fHostAbonent = hostAbonent;
    fZAZMode = mode;
    fZAZInterface = std::make_unique<TIBNInterface>(
        hostAbonent, [this](std::string_view address, std::span<const std::uint8_t> data) {
            return PostRequest(address, data);
        });
    fWaitTime = waitTime;
    if (autoReg && hostAbonent)
        SetConnected(true);
}

void TIBNConnection::SetConnected(bool connected) {
    if (!connected) {
        fConnected = false;
        return;
    }
    // Once connected, a second call neither registers again nor registers a duplicate event.
    if (fConnected || !fHostAbonent || !(fZAZMode & kRegistrationModes))
        return;
    if (!RegisterAddress(kRegister))
        return;
    // Example: call number 17 gives the single name "?17", so bit 0 of a dispatch stands for it.
    fEventNames = {QStringLiteral("?") + QString::number(fCallID)};
    if (fRegisterEvents)
        fRegisterEvents(fEventNames);
    fConnected = true;
}

bool TIBNConnection::RegisterAddress(int code) {
    // Reset first, so that no row or a NULL RVALUE leaves -1 and counts as a refusal.
    fCallID = -1;
    InTransaction([&] {
        fStatement.SetSQL(kRegistrationSql);
        fStatement.ParamByName(QStringLiteral("p1")).SetInteger(code);
        fStatement.ParamByName(QStringLiteral("p2")).SetString(Text(fHostAbonent->Address()));
        fStatement.ExecQuery();
        if (!fStatement.Eof() && !fStatement.Field(0).IsNull())
            fCallID = fStatement.Field(0).AsInteger();
        return true;
    });
    return fCallID >= 0;
}

void TIBNConnection::DispatchEvents(std::uint32_t bits) {
    // A 32-bit mask can signal only the first 32 names.
    for (int i = 0; i < fEventNames.size() && i < 32; ++i) {
        if (!(bits & (std::uint32_t{1} << i)))
            continue;
        // Example: bits 1 with names ["?17"] fetches requests.
        if (fEventNames[i].startsWith(QLatin1Char('?')))
            AcceptRequest();
        else if (fZAZMessage)
            fZAZMessage(fEventNames[i]);
    }
}

void TIBNConnection::AcceptRequest() {
    if (!fHostAbonent || !fZAZInterface)
        return;
    QByteArray block;
    InTransaction([&] {
        fStatement.SetSQL(kAcceptSql);
        fStatement.ParamByName(QStringLiteral("LGN")).SetString(fHostAbonent->Operator().Lgn);
        fStatement.ParamByName(QStringLiteral("PSW")).SetString(fHostAbonent->Operator().Pwd);
        fStatement.ParamByName(QStringLiteral("p1")).SetString(Text(fHostAbonent->Address()));
        fStatement.ExecQuery();
        // Nothing waiting: the work returns true and the empty fetch is committed.
        if (fStatement.Eof() || fStatement.Field(0).AsInteger() <= 0 || fStatement.Field(1).IsNull())
            return true;
        try {
            block = fStatement.Field(1).AsBlob();
        } catch (const EFbError&) {
            // The requests were taken off the queue by this transaction: undo that, so that they
            // wait for the next event instead of being lost with a block nobody could read.
            block.clear();
            return false;
        }
        return true;
    });
    // Parsed after the transaction has committed and the lock is released, so any frame the
    // interface posts in reply runs its own transaction.
    if (!block.isEmpty())
        fZAZInterface->ParceData(std::span(reinterpret_cast<const std::uint8_t*>(block.constData()),
                                           static_cast<std::size_t>(block.size())));
}

int TIBNConnection::PostRequest(std::string_view address, std::span<const std::uint8_t> data) {
    if (!fHostAbonent)
        return -1;
    // Stays -1 when the blob fails, no row comes back or RVALUE is NULL.
    int result = -1;
    InTransaction([&] {
        fStatement.SetSQL(kPostSql);
        fStatement.ParamByName(QStringLiteral("LGN")).SetString(fHostAbonent->Operator().Lgn);
        fStatement.ParamByName(QStringLiteral("PSW")).SetString(fHostAbonent->Operator().Pwd);
        fStatement.ParamByName(QStringLiteral("p1")).SetString(Text(address));
        TFbBlobId blob;
        try {
            // The blob is created in the same transaction, so it is committed with the post or
            // rolled back with it.
            blob = FbCreateBlob(
                fStatement.Database(), fTransaction,
                QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
        } catch (const EFbError&) {
            // Not handed over: the caller learns it from -1, and nothing half-written is queued.
            return false;
        }
        fStatement.ParamByName(QStringLiteral("p2")).SetBlob(blob);
        fStatement.ExecQuery();
        if (!fStatement.Eof() && !fStatement.Field(0).IsNull())
            result = fStatement.Field(0).AsInteger();
        return true;
    });
    return result;
}

void TIBNConnection::InTransaction(const std::function<bool()>& work) {
    if (fLock)
        fLock->lock();
    // Releases the lock on every exit, the rethrow included.
    const auto unlock = qScopeGuard([this] {
        if (fLock)
            fLock->Release();
    });
    // Closes and commits anything left open, so each piece of work starts a fresh transaction.
    fStatement.Close();
    if (fTransaction.InTransaction())
        fTransaction.Commit();
    fTransaction.StartTransaction();
    bool keep = false;
    try {
        keep = work();
    } catch (...) {
        // The statement is closed before the rollback, and a rollback error is swallowed so the
        // original exception propagates.
        fStatement.Close();
        try {
            fTransaction.Rollback();
        } catch (const EFbError&) {
            // The statement's own error is the one to report.
        }
        throw;
    }
    fStatement.Close();
    // Commit keeps the queue change (a fetch or a post); rollback undoes it.
    if (keep)
        fTransaction.Commit();
    else
        fTransaction.Rollback();
}
