#pragma once

#include "zentroperror.h"

// An interval that an interval list refuses: inverted, empty, too long or out of place.
class EIntervalError : public ERangeError {
public:
    using ERangeError::ERangeError;
};
