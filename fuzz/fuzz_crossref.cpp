// The help library's cross-reference file: any bytes read without failing, and every page path
// comes out with forward slashes only.

#include "crossref.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TCrossRef crossRef = ParseCrossRef(QByteArrayView(data, static_cast<qsizetype>(size)));
    FuzzCheck(!crossRef.mainContents.contains(u'\\'), "the main contents page has no backslash");
    FuzzCheck(!crossRef.contents.contains(u'\\'), "the contents page has no backslash");
    for (const auto& [number, page] : crossRef.topics) {
        FuzzCheck(number >= 0, "topic numbers are not negative");
        FuzzCheck(!page.contains(u'\\'), "a topic page has no backslash");
    }
    return 0;
}
