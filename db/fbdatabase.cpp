#include "fbdatabase.h"

#include "dbtarget.h"
#include "fbapi.h"
#include "fbshutdown.h"
#include "fbtransaction.h"
#include "shutdownsignals.h"
#include "win1251.h"

#include <ibase.h>

using namespace Firebird;

namespace {

QByteArray Quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return Win1251::Encode(QLatin1Char('\'') + doubled + QLatin1Char('\''));
}

} // namespace

TFbDatabase::TFbDatabase() = default;

TFbDatabase::~TFbDatabase() {
    try {
        Disconnect();
    } catch (...) {
        // Closing at destruction has nobody left to report to.
    }
}

void TFbDatabase::Connect(const QString& databaseName, const QString& user, const QString& password) {
    TFbShutdown::CheckPoint();
    Disconnect();
    FbApi::TStatus status;
    IXpbBuilder* dpb = FbApi::Util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    status.Check();
    const QByteArray userBytes = Win1251::Encode(user);
    const QByteArray passwordBytes = Win1251::Encode(password);
    dpb->insertString(&status, isc_dpb_user_name, userBytes.constData());
    dpb->insertString(&status, isc_dpb_password, passwordBytes.constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1251");
    dpb->insertInt(&status, isc_dpb_sql_dialect, FbApi::kDialect);
    // The embedded engine's page cache: its default of 2048 pages is a fraction of a month's
    // events, and a report reading them person by person would read most pages from the file
    // several times. Pages take memory only once they are read. A server keeps its own setting.
    if (!IsServerDatabaseName(databaseName))
        dpb->insertString(&status, isc_dpb_config, "DefaultDbCachePages = 16384");
    const QByteArray name = databaseName.toLocal8Bit();
    IAttachment* attachment = nullptr;
    if (!status.Failed())
        attachment = FbApi::Provider()->attachDatabase(
            &status, name.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    dpb->dispose();
    status.Check();
    fAttachment = attachment;
    TFbShutdown::Watch(fAttachment);
    ++fGeneration;
    fDatabaseName = databaseName;
    // The client library puts its own SIGINT and SIGTERM handlers in place at its first
    // attachment; the program's go back on top.
    TShutdownSignals::Reinstall();
}

void TFbDatabase::Create(const QString& databaseName, const QString& user, const QString& password) {
    TFbShutdown::CheckPoint();
    Disconnect();
    const QByteArray statement = "CREATE DATABASE " + Quoted(databaseName) + " USER " + Quoted(user) +
                                 " PASSWORD " + Quoted(password) +
                                 " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251";
    FbApi::TStatus status;
    FB_BOOLEAN isCreate = false;
    IAttachment* attachment = FbApi::Util()->executeCreateDatabase(
        &status, statement.size(), statement.constData(), FbApi::kDialect, &isCreate);
    status.Check();
    fAttachment = attachment;
    TFbShutdown::Watch(fAttachment);
    fDatabaseName = databaseName;
    // The creating attachment has no character set of its own; attach again the way every user does.
    Connect(databaseName, user, password);
}

void TFbDatabase::Disconnect() {
    if (!fAttachment)
        return;
    for (TFbTransaction* transaction : fTransactions)
        if (transaction->InTransaction()) {
            try {
                transaction->Rollback();
            } catch (const EFbError&) {
                // The detach below reports what is wrong with the connection.
            } catch (const EFbStopRequested&) {
                // A stop cancelled the rollback; the detach rolls back all the same.
            }
        }
    TFbShutdown::Forget(fAttachment);
    FbApi::TStatus status;
    fAttachment->detach(&status);
    if (status.Failed()) {
        // A broken connection cannot be detached cleanly; drop our reference anyway.
        fAttachment->release();
    }
    fAttachment = nullptr;
    ++fGeneration;
    status.Check();
}

void TFbDatabase::Drop() {
    if (!fAttachment)
        throw EFbError(0, QStringLiteral("Нет соединения с базой данных"));
    for (TFbTransaction* transaction : fTransactions)
        if (transaction->InTransaction())
            transaction->Rollback();
    TFbShutdown::Forget(fAttachment);
    FbApi::TStatus status;
    fAttachment->dropDatabase(&status);
    if (status.Failed())
        TFbShutdown::Watch(fAttachment);
    status.Check();
    fAttachment = nullptr;
    ++fGeneration;
}

bool TFbDatabase::TestConnected() {
    if (!fAttachment)
        return false;
    FbApi::TStatus status;
    fAttachment->ping(&status);
    return !status.Failed();
}

void TFbDatabase::ExecuteImmediate(const QString& sql) {
    TFbShutdown::CheckPoint();
    if (!fAttachment)
        throw EFbError(0, QStringLiteral("Нет соединения с базой данных"));
    FbApi::TStatus status;
    ITransaction* transaction = fAttachment->startTransaction(&status, 0, nullptr);
    status.Check();
    const QByteArray text = Win1251::Encode(sql);
    fAttachment->execute(&status, transaction, text.size(), text.constData(), FbApi::kDialect, nullptr,
                         nullptr, nullptr, nullptr);
    if (!status.Failed())
        transaction->commit(&status);
    if (status.Failed()) {
        EFbError error = FbApi::ErrorFromStatus(&status);
        FbApi::TStatus rollbackStatus;
        transaction->rollback(&rollbackStatus);
        if (rollbackStatus.Failed())
            transaction->release();
        throw error;
    }
}
