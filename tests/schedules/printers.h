#pragma once

// Readable failure output for the types these tests compare.

#include "intervallist.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <typeinfo>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const TMinuteInterval& interval, std::ostream* os) {
    *os << '[' << interval.Start << ", " << interval.Finish << ']';
}

// Runs call and expects it to raise exactly E (not a subclass) with exactly this message.
template <class E, class Call> void ExpectError(Call&& call, const char* message) {
    try {
        call();
        ADD_FAILURE() << "no error raised, expected: " << message;
    } catch (const E& error) {
        EXPECT_TRUE(typeid(error) == typeid(E)) << "raised " << typeid(error).name();
        EXPECT_EQ(error.Message(), QString::fromUtf8(message));
    }
}
