#pragma once

#include <QByteArray>

// Junk no text editor would write, the same every time: NULs, control bytes, invalid UTF-8, lone
// brackets. Header-only, so that tests which link nothing of the database may use it too.
inline QByteArray BinaryJunk() {
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 37 + 11) % 256);
    return bytes;
}
