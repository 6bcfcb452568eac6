#pragma once

#include "zentroperror.h"

// Errors of the metadata relations and the people table built on them.
class EMetadataError : public EZentropError {
public:
    using EZentropError::EZentropError;
};
