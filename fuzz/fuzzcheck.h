#pragma once

// What every fuzz target shares: the input as text and a check that stops the run.

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The input read as UTF-8; bytes that are not become replacement characters, as in a file that
// reached the program through a text field.
inline QString FuzzText(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(QByteArrayView(data, static_cast<qsizetype>(size)));
}

// A broken promise of the code under test: libFuzzer keeps the input of an abort as a crash.
inline void FuzzCheck(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
