// The delimiter notation of the text exports: any text either parses or is refused with
// EDelimiterCodeError, and showing it with upper-case code names never changes what it stands for.

#include "delimitercodes.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = FuzzText(data, size);
    QString parsed;
    try {
        parsed = ParseDelimiterCodes(text);
    } catch (const EDelimiterCodeError&) {
        return 0;
    }
    FuzzCheck(parsed.size() <= text.size(), "a delimiter is never longer than its notation");
    for (const QChar c : parsed)
        FuzzCheck(c.unicode() >= DelimiterForbiddenChars().size() ||
                      !DelimiterForbiddenChars().test(c.unicode()) || c.unicode() < 32,
                  "a forbidden character only comes from a code");

    const QString shown = UpperCaseDelimiterCodes(text);
    FuzzCheck(shown.size() == text.size(), "upper-casing keeps the length");
    try {
        FuzzCheck(ParseDelimiterCodes(shown) == parsed,
                  "the upper-cased notation stands for the same delimiter");
    } catch (const EDelimiterCodeError&) {
        FuzzCheck(false, "the upper-cased notation of a valid delimiter parses");
    }
    return 0;
}
