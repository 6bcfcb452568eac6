// The scrambled user name and password of ZAZ.ini.
#include "zazscramble.h"

#include <gtest/gtest.h>

TEST(ZazScramble, DecodesDigitTriplesChainedToTheScrambledNeighbour) {
    // d1 = (14 - 11) xor 65 = 66.
    EXPECT_EQ(ZazScramble::Unscramble("065014"), QStringLiteral("AB"));
    EXPECT_EQ(ZazScramble::Unscramble(""), QString());
    EXPECT_EQ(ZazScramble::Unscramble("065"), QStringLiteral("A"));
    EXPECT_EQ(ZazScramble::Unscramble("06501"), QStringLiteral("A")); // an incomplete group is ignored
    // "x1x" has the digits "1": e1 = 1, d1 = (1 - 11 + 256) xor 65 = 246 xor 65 = 183 = 0xB7 ('·').
    EXPECT_EQ(ZazScramble::Unscramble("065x1x"), QStringLiteral("A·"));
    // "abc" has no digits: e1 = 0, d1 = (0 - 11 + 256) xor 65 = 245 xor 65 = 180 = 0xB4 ('ґ').
    EXPECT_EQ(ZazScramble::Unscramble("065abc"), QStringLiteral("Aґ"));
}

TEST(ZazScramble, ScrambleIsTheInverseAndKeepsBlanksForTheCallerToTrim) {
    for (const QString& text : {QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral(" пароль "),
                                QStringLiteral("a")}) {
        const QString stored = ZazScramble::Scramble(text);
        EXPECT_EQ(stored.size(), text.size() * 3);
        EXPECT_EQ(ZazScramble::Unscramble(stored), text);
    }
    EXPECT_EQ(ZazScramble::Scramble("AB"), QStringLiteral("065014"));
    EXPECT_THROW(ZazScramble::Scramble(QStringLiteral("日本")), std::invalid_argument);
}
