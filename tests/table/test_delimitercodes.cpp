/*
 * Tests how delimiter texts are turned into characters: code names in angle brackets such as <CR>
 * or <HT> are matched without regard to case, "<<>" and "<>>" give the brackets themselves, and
 * other characters pass through unless the forbidden set holds them. Each malformed text must
 * raise an EDelimiterCodeError whose message names its kind of fault. The tests also check the
 * standard bindings and forbidden set, the insertion menu built from them, and the upper-casing of
 * code names.
 */
#include "delimitercodes.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

// Codes and literal characters mix freely; "<>" and the empty text both give an empty string,
// while <NUL> gives one QChar(0), so the two results must stay distinct.
TEST(DelimiterCodes, ParsesCodesAndCharacters) {
    const struct {
        const char16_t* text;
        QString expected;
    } cases[] = {
        {u"<CR><LF>", QStringLiteral("\r\n")},
        {u"<cr><lf>", QStringLiteral("\r\n")},
        {u"<Ht>", QStringLiteral("\t")},
        {u";", QStringLiteral(";")},
        {u"<<>", QStringLiteral("<")},
        {u"<>>", QStringLiteral(">")},
        {u"<>", QString()},
        {u"", QString()},
        {u" - \t", QStringLiteral(" - \t")},
        {u"Ж", QStringLiteral("Ж")},
        {u"<US>|<SIX>", QStringLiteral("\x1f|\x02")},
        {u"<NUL>", QString(QChar(0))},
        {u"<>><<>", QStringLiteral("><")},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The streamed text names the failing case in the gtest output.
        EXPECT_EQ(ParseDelimiterCodes(text), c.expected) << text.toStdString();
    }
}

// The first fault found decides the message. A forbidden character is quoted alone, even before a
// stray ">" as in "HT>". An unopened code quotes the whole text, and an unclosed one quotes from
// its "<".
TEST(DelimiterCodes, EachFaultHasItsMessage) {
    const struct {
        const char16_t* text;
        const char16_t* message;
    } cases[] = {
        {u"x", u"Запрещенный символ: \"x\""},
        {u";5", u"Запрещенный символ: \"5\""},
        {u"é", u"Запрещенный символ: \"é\""},
        {u"HT>", u"Запрещенный символ: \"H\""},
        {u" >", u"Неоткрытый код:  >"},
        {u";<CR>;>", u"Неоткрытый код: ;<CR>;>"},
        {u"<TAB>", u"Неизвестный код: <TAB>"},
        {u"<;>", u"Неизвестный код: <;>"},
        {u"<HT", u"Незакрытый код: <HT"},
        {u"<CR><", u"Незакрытый код: <"},
        {u"<C<R>", u"Запрещено использовать < как часть кода: <C<"},
        {u"<<<>", u"Запрещено использовать < как часть кода: <<<"},
        {u"<<A>", u"Запрещено использовать < как часть кода: <<A"},
        {u"<CR>>>", u"Запрещено использовать > как часть кода: <CR>"},
        {u"<>>>", u"Запрещено использовать > как часть кода: <>>"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The lambda only makes the call, so the expected text must come from the error it raises.
        EXPECT_EQ(ErrorText<EDelimiterCodeError>([&] { ParseDelimiterCodes(text); }),
                  QString::fromUtf16(c.message))
            << text.toStdString();
    }
}

// The three-argument overload takes its own bindings and forbidden set, so the standard ones do
// not apply to it.
TEST(DelimiterCodes, BindingsAndForbiddenCharactersArePassedIn) {
    const TDelimiterCode binds[] = {{QStringLiteral("TAB"), QChar(u'\t')}};
    // "tab" matches the bound name "TAB" regardless of case, and the empty forbidden set lets "x"
    // and "5" through.
    EXPECT_EQ(ParseDelimiterCodes(u"<tab>x5", binds, TForbiddenChars()), QStringLiteral("\tx5"));
    EXPECT_EQ(ErrorText<EDelimiterCodeError>([&] { ParseDelimiterCodes(u"<CR>", binds, TForbiddenChars()); }),
              QStringLiteral("Неизвестный код: <CR>"));

    // The standard set: digits, Latin letters and codes 192..255; nothing above 255.
    const TForbiddenChars& forbidden = DelimiterForbiddenChars();
    // 10 digits, 26 + 26 Latin letters, and 192..255 inclusive, which is 255 - 192 + 1 = 64 codes.
    EXPECT_EQ(forbidden.count(), 10u + 52u + 64u);
    EXPECT_TRUE(forbidden.test(192) && forbidden.test(255) && forbidden.test('z'));
    EXPECT_FALSE(forbidden.test(191) || forbidden.test(';') || forbidden.test('\t'));
}

TEST(DelimiterCodes, MenuInsertsEveryCode) {
    const std::vector<TDelimiterMenuItem>& menu = DelimiterCodeMenu();
    // 32 control characters indexed by their code, then one item for "<" and one for ">".
    ASSERT_EQ(menu.size(), 34u);
    EXPECT_EQ(menu[9].Caption, QStringLiteral("HT (09h)"));
    EXPECT_EQ(menu[9].Code, QStringLiteral("<HT>"));
    EXPECT_EQ(menu[13].Caption, QStringLiteral("CR (0dh)"));
    EXPECT_EQ(menu[31].Caption, QStringLiteral("US (1fh)"));
    EXPECT_EQ(menu[32].Caption, QStringLiteral("<"));
    EXPECT_EQ(menu[33].Code, QStringLiteral("<>>"));
    // Each control character's code parses back to that character.
    ASSERT_EQ(DelimiterCodeBindings().size(), 32u);
    // Item N is the control character with code N, so the index doubles as the expected character.
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ(ParseDelimiterCodes(menu[static_cast<std::size_t>(code)].Code), QString(QChar(code)))
            << menu[static_cast<std::size_t>(code)].Caption.toStdString();
    // The two bracket items joined give "<<><>>", which must read back as the two plain brackets.
    EXPECT_EQ(ParseDelimiterCodes(menu[32].Code + menu[33].Code), QStringLiteral("<>"));
}

// Only names inside brackets change case: Cyrillic text outside codes and the "<<>" and "<>>"
// forms stay as written.
TEST(DelimiterCodes, UpperCaseTouchesOnlyCodeNames) {
    EXPECT_EQ(UpperCaseDelimiterCodes(u"<cr><lf>"), QStringLiteral("<CR><LF>"));
    EXPECT_EQ(UpperCaseDelimiterCodes(u"ж;<ht><<>ё"), QStringLiteral("ж;<HT><<>ё"));
    EXPECT_EQ(UpperCaseDelimiterCodes(u"<>>ж"), QStringLiteral("<>>ж"));
}
