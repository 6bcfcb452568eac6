// The cross-reference reader on well-formed, odd and hostile input.

#include "crossref.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

// Lets gtest print a QString readably, in quotes, when an expectation on one fails.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The expected result of parsing one input. Topics go in a std::map, so the whole set is compared
// in one expectation, and a missing or extra entry both fail it.
struct TCase {
    const char* what;
    QByteArray bytes;
    QString mainContents;
    QString contents;
    std::map<std::int32_t, QString> topics;
};

TEST(CrossRef, Cases) {
    const QByteArray cp1251Page = "[TOPICS]\nTOPIC1=\xd1\xef\xf0\xe0\xe2\xea\xe0.htm\n"; // "Справка.htm"
    // Backslashes come out as forward slashes, and the first value of a duplicate key wins. In the
    // topic-number case, only 7, 12, 2147483647 and 0 survive: overflowing numbers are dropped
    // rather than wrapped. When numbers coincide, the smallest page name ignoring case is kept: b,
    // A and a for topic 1 give "A.htm", and Z and y for topic 2 give "y.htm".
    const std::vector<TCase> cases = {
        {"complete file with CRLF and backslashes",
         "[MAIN]\r\nMainCrossRef=index.htm\r\n[CRF]\r\nCrossRef=toc\\contents.htm\r\n"
         "[TOPICS]\r\nTOPIC152=ch3\\sched.htm#create\r\nTOPIC30=main.htm\r\n",
         "index.htm",
         "toc/contents.htm",
         {{152, "ch3/sched.htm#create"}, {30, "main.htm"}}},
        {"empty file", "", {}, {}, {}},
        {"missing sections", "[TOPICS]\nTOPIC1=a.htm\n", {}, {}, {{1, "a.htm"}}},
        {"names in any case, blanks around",
         "  [ main ]  \n  maincrossref =  i.htm  \n[crf]\nCROSSREF=c.htm\n",
         "i.htm",
         "c.htm",
         {}},
        {"first value of a duplicate key wins",
         "[CRF]\nCrossRef=first.htm\nCrossRef=second.htm\n",
         {},
         "first.htm",
         {}},
        {"repeated section keeps earlier keys",
         "[CRF]\nCrossRef=first.htm\n[MAIN]\nMainCrossRef=m.htm\n[CRF]\nCrossRef=second.htm\n",
         "m.htm",
         "first.htm",
         {}},
        {"keys outside sections and lines without '=' are skipped",
         "CrossRef=x.htm\n[CRF]\njunk line\n=nokey\nCrossRef=c.htm\n",
         {},
         "c.htm",
         {}},
        {"comments", "[CRF]\n;CrossRef=commented.htm\nCrossRef=c.htm\n", {}, "c.htm", {}},
        {"old Mac line ends and no final newline", "[CRF]\rCrossRef=c.htm", {}, "c.htm", {}},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[CRF]\nCrossRef=c.htm\n", {}, "c.htm", {}},
        {"quoted value, '=' and '#' inside a value",
         "[CRF]\nCrossRef=\"a b.htm\"\n[TOPICS]\nTOPIC1=x=y.htm#p=1\n",
         {},
         "a b.htm",
         {{1, "x=y.htm#p=1"}}},
        {"Windows-1251 value", cp1251Page, {}, {}, {{1, "Справка.htm"}}},
        {"UTF-8 value", "[TOPICS]\nTOPIC1=Справка.htm\n", {}, {}, {{1, "Справка.htm"}}},
        {"section header without ']'", "[CRF\nCrossRef=c.htm\n", {}, "c.htm", {}},
        {"topic numbers",
         "[TOPICS]\n"
         "TOPIC007=seven.htm\n"   // leading zeros
         "XXXXX12=twelve.htm\n"   // only the characters from the sixth on count
         "TOPIC=none.htm\n"       // no number
         "TOPI5=short.htm\n"      // shorter than the prefix
         "TOPIC-5=negative.htm\n" //
         "TOPIC+5=plus.htm\n"     //
         "TOPIC 5=blank.htm\n"    //
         "TOPIC5x=suffix.htm\n"   //
         "TOPIC0x10=hex.htm\n"    //
         "TOPIC2147483647=max.htm\n"
         "TOPIC2147483648=over.htm\n"
         "TOPIC4294967296=wraps-to-zero.htm\n"
         "TOPIC99999999999999999999999=huge.htm\n"
         "TOPIC0=zero.htm\n",
         {},
         {},
         {{7, "seven.htm"}, {12, "twelve.htm"}, {2147483647, "max.htm"}, {0, "zero.htm"}}},
        {"shared numbers keep the page first ignoring case",
         "[TOPICS]\nTOPIC1=b.htm\nTOPIC01=A.htm\nTOPIC001=a.htm\nTOPIC2=Z.htm\nTOPIC02=y.htm\n",
         {},
         {},
         {{1, "A.htm"}, {2, "y.htm"}}},
        {"empty value", "[TOPICS]\nTOPIC1=\n", {}, {}, {{1, ""}}},
        {"NUL bytes and control characters",
         QByteArray("[CRF]\nCrossRef=a\0b.htm\n\x01\x02[TOPICS]\n", 31),
         {},
         QString::fromUtf8("a\0b.htm", 7),
         {}},
    };
    for (const TCase& c : cases) {
        // Each case is parsed independently, and all three results are checked even when an
        // earlier one fails.
        const TCrossRef parsed = ParseCrossRef(c.bytes);
        EXPECT_EQ(parsed.mainContents, c.mainContents) << c.what;
        EXPECT_EQ(parsed.contents, c.contents) << c.what;
        EXPECT_EQ(parsed.topics, c.topics) << c.what;
    }
}

TEST(CrossRef, HugeLineAndManyTopics) {
    // An 8 MiB value followed by 100000 topics checks that neither a long line nor a large section
    // is cut short.
    QByteArray bytes = "[CRF]\nCrossRef=" + QByteArray(8 * 1024 * 1024, 'x') + ".htm\n[TOPICS]\n";
    for (int i = 0; i < 100000; ++i)
        bytes += "TOPIC" + QByteArray::number(i) + "=p" + QByteArray::number(i) + ".htm\n";
    const TCrossRef parsed = ParseCrossRef(bytes);
    // The 8 MiB of 'x' plus the four characters of ".htm".
    EXPECT_EQ(parsed.contents.size(), 8 * 1024 * 1024 + 4);
    ASSERT_EQ(parsed.topics.size(), 100000u);
    EXPECT_EQ(parsed.topics.at(99999), QStringLiteral("p99999.htm"));
}

// Random bytes, and random splices of a valid file, are read without crashing.
TEST(CrossRef, SurvivesGarbage) {
    const QByteArray valid = "[MAIN]\nMainCrossRef=i.htm\n[CRF]\nCrossRef=c.htm\n[TOPICS]\nTOPIC1=a.htm#x\n";
    // The fixed seed makes every run produce the same inputs, so a failure can be reproduced.
    QRandomGenerator random(20261213);
    for (int round = 0; round < 2000; ++round) {
        // bounded(1, 512) gives lengths from 1 to 511, so a buffer is never empty.
        QByteArray bytes(random.bounded(1, 512), '\0');
        for (char& b : bytes)
            b = char(random.bounded(256));
        // Odd rounds wrap the random bytes between a prefix and a suffix of the valid file, each
        // cut at a random point, to reach parser states deep inside sections.
        if (round % 2)
            bytes = valid.first(random.bounded(valid.size())) + bytes +
                    valid.sliced(random.bounded(valid.size()));
        const TCrossRef parsed = ParseCrossRef(bytes);
        // Beyond not crashing, the only rule checked is that no negative topic number gets
        // through.
        for (const auto& [number, page] : parsed.topics)
            EXPECT_GE(number, 0);
    }
}

} // namespace
