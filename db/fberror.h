#pragma once

#include "zentroperror.h"

// A failure reported by the database server or the client library. Carries the primary status
// code (the first error code of the status vector, e.g. 335544336 for an update conflict) and the
// text the client library interprets from the whole vector, its lines joined by CR LF.
class EFbError : public EZentropError {
public:
    EFbError(long code, QString message);

    long ErrorCode() const { return fErrorCode; }

    // Status codes the program reacts to.
    static constexpr long UpdateConflict = 335544336;
    static constexpr long ForeignKey = 335544466;
    static constexpr long PsqlException = 335544517;
    static constexpr long UniqueKey = 335544665;

private:
    long fErrorCode;
};
