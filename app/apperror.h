#pragma once

#include "zentroperror.h"

// Base of the application core's errors: the Russian text the error handler shows.
class EAppError : public EZentropError {
public:
    using EZentropError::EZentropError;
};
