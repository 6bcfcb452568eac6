#pragma once

#include <QString>

#include <vector>

namespace Firebird {
class IAttachment;
}
class TFbTransaction;

// One attachment to a database. The name is either a bare file path (the embedded engine opens
// the file inside this process) or "host:path" (a Firebird server over TCP). Every attachment
// uses SQL dialect 1 and the character set WIN1251.
class TFbDatabase {
public:
    TFbDatabase();
    ~TFbDatabase();
    TFbDatabase(const TFbDatabase&) = delete;
    TFbDatabase& operator=(const TFbDatabase&) = delete;

    // Attaches with "user_name", "password" and "lc_ctype=WIN1251", in that order.
    void Connect(const QString& databaseName, const QString& user, const QString& password);
    // Creates a new dialect 1 database whose default character set is WIN1251 and stays attached.
    void Create(const QString& databaseName, const QString& user, const QString& password);
    // Rolls back the transactions still active, then detaches.
    void Disconnect();
    // Deletes the attached database (its file included) and detaches.
    void Drop();

    bool Connected() const { return fAttachment != nullptr; }
    // Asks the server whether the attachment still works; false when it does not.
    bool TestConnected();
    const QString& DatabaseName() const { return fDatabaseName; }

    // Runs one statement without parameters or results in its own transaction and commits it:
    // the way schema scripts are executed, DDL included.
    void ExecuteImmediate(const QString& sql);

    Firebird::IAttachment* Attachment() const { return fAttachment; }
    // Changes whenever the attachment is made or broken: objects made on an earlier attachment
    // must not be used (only released) once it is gone.
    unsigned Generation() const { return fGeneration; }
    // The transactions of this attachment, in the order they were created.
    const std::vector<TFbTransaction*>& Transactions() const { return fTransactions; }

private:
    friend class TFbTransaction;
    std::vector<TFbTransaction*> fTransactions;
    Firebird::IAttachment* fAttachment = nullptr;
    unsigned fGeneration = 0;
    QString fDatabaseName;
};
