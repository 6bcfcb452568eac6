#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>

// Windows-1251, the character set of the database connection and of exported files.
// Characters the code page cannot hold become '?'.
namespace Win1251 {

QString Decode(std::string_view bytes);
QByteArray Encode(QStringView text);
// Appends the encoding of text to out without an intermediate buffer.
void EncodeAppend(QStringView text, QByteArray& out);
// The characters of text that the code page cannot hold (Encode would write '?' for them), each
// once and in order of appearance; a character outside the basic plane stays whole. Empty when the
// text can be stored as it is.
QString Unencodable(QStringView text);

} // namespace Win1251
