#pragma once

#include <QStringList>

namespace Firebird {
class ITransaction;
}
class TFbDatabase;

// A transaction of an attachment; an attachment may run several at once, each with its own
// parameters. Parameters are the usual names: "read", "write", "concurrency", "consistency",
// "read_committed", "rec_version", "no_rec_version", "wait", "nowait". No parameters means the
// server's default: a read-write snapshot that waits on locks.
class TFbTransaction {
public:
    explicit TFbTransaction(TFbDatabase& database, QStringList params = {});
    ~TFbTransaction();
    TFbTransaction(const TFbTransaction&) = delete;
    TFbTransaction& operator=(const TFbTransaction&) = delete;

    TFbDatabase& Database() const { return fDatabase; }
    const QStringList& Params() const { return fParams; }
    void SetParams(const QStringList& params) { fParams = params; }

    void StartTransaction();
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();
    bool InTransaction() const { return fTransaction != nullptr; }

    Firebird::ITransaction* Handle() const { return fTransaction; }
    // Changes whenever the transaction starts or ends; a cursor opened in an earlier one is gone.
    unsigned Generation() const { return fGeneration; }

private:
    void Finish(bool commit);

    TFbDatabase& fDatabase;
    QStringList fParams;
    Firebird::ITransaction* fTransaction = nullptr;
    unsigned fGeneration = 0;
};
