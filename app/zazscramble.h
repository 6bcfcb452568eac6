#pragma once

#include <QString>

// The user name and password in the shared connection file ZAZ.ini are stored scrambled: one
// zero-padded decimal digit triple per byte, each byte chained to the one before it.
namespace ZazScramble {

// Decodes a stored value. Groups of three characters are read as numbers (a group without
// digits gives 0, an incomplete last group is ignored); then, from the last byte down to the
// second, d[k] = (e[k] - 11) xor e[k-1] on the still-scrambled neighbour; d[0] = e[0].
// Each byte is a character of the single-byte code page (Windows-1251). The result is not trimmed.
QString Unscramble(const QString& stored);

// The inverse, for writing connection files. Characters outside Windows-1251 cannot be stored
// and raise std::invalid_argument.
QString Scramble(const QString& text);

} // namespace ZazScramble
