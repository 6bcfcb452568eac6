#pragma once

// Private to the database layer: the Firebird client library's object API and the helpers that
// turn its status vectors into EFbError. No header outside db/ includes this file.

#include "fberror.h"

#include <firebird/Interface.h>

namespace FbApi {

Firebird::IMaster* Master();
Firebird::IUtil* Util();
Firebird::IProvider* Provider();

// The SQL dialect of every attachment and statement: the access-control database is dialect 1.
constexpr unsigned kDialect = 1;

// Builds the exception for a status vector holding errors.
EFbError ErrorFromStatus(const Firebird::IStatus* status);

// One status object for a run of calls; Check() raises the error the last call left, if any.
class TStatus {
public:
    TStatus();
    ~TStatus();
    TStatus(const TStatus&) = delete;
    TStatus& operator=(const TStatus&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &fWrapper; }
    bool Failed() const;
    void Check();

private:
    Firebird::IStatus* fStatus;
    Firebird::CheckStatusWrapper fWrapper;
};

} // namespace FbApi
