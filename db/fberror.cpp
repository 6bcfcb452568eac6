/*
 * Builds the exception from the primary status code and the interpreted message text.
 */
#include "fberror.h"

EFbError::EFbError(long code, QString message) : EZentropError(std::move(message)), fErrorCode(code) {}
