#pragma once

// The Russian text of every error code the library returns.

#include <QString>

#include <cstdint>

QString HelpErrorText(std::int32_t code);
