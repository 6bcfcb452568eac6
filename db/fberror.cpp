#include "fberror.h"

EFbError::EFbError(long code, QString message)
    : fErrorCode(code), fMessage(std::move(message)), fUtf8(fMessage.toStdString()) {}
