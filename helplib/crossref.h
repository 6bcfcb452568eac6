#pragma once

// The cross-reference file of the documentation: which page is the main contents, which the table
// of contents, and which page belongs to each numbered help topic. Pages are paths relative to the
// documentation directory, written with "/" (a "\" in the file is turned into "/"), possibly
// followed by "#" and an anchor.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <map>

struct TCrossRef {
    QString mainContents; // [MAIN] MainCrossRef
    QString contents;     // [CRF] CrossRef
    // [TOPICS]: the characters of a key from the sixth on are the topic number in decimal; keys whose
    // number part is not a non-negative 32-bit decimal number are skipped. Topics sharing a number
    // keep the page that sorts first, ignoring case.
    std::map<std::int32_t, QString> topics;
};

// Reads a cross-reference file of any content; never fails (missing parts stay empty).
TCrossRef ParseCrossRef(QByteArrayView bytes);
