#pragma once

// Windows-1251, the 8-bit code page of the Russian texts that cross the library's interface.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text in Windows-1251; characters the code page lacks become '?'.
QByteArray ToCp1251(const QString& text);

// Windows-1251 bytes as text; the code page's one unassigned byte (0x98) becomes U+FFFD.
QString FromCp1251(QByteArrayView bytes);
