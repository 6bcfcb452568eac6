// The frame layout on the wire and the splitting of fetched blocks into frames.
#include "frame.h"
#include "frameholder.h"
#include "frameparser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// Little-endian 32-bit numbers, one after another.
TBytes Le(std::initializer_list<std::uint32_t> values) {
    TBytes bytes;
    for (std::uint32_t value : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

// A text followed by zero bytes up to size bytes in all.
TBytes Padded(std::string_view text, std::size_t size) {
    TBytes bytes(text.begin(), text.end());
    bytes.resize(size, 0);
    return bytes;
}

TBytes operator+(TBytes a, const TBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const TBytes kAnswerData{0x01, 0x02, 0x03};
const TBytes kOddData{'a', 'b', 'c', 'd', 'e'};
const TBytes kWordData{0xDE, 0xAD, 0xBE, 0xEF};

TFrameContent Answer() {
    TFrameContent answer;
    answer.FrameType = 1;
    answer.Item = 7;
    answer.SessionType = 1;
    answer.Step = 2;
    answer.Address0 = "60:0:A";
    answer.Address1 = "10:0:B";
    answer.Session = "S1";
    answer.Data = kAnswerData;
    return answer;
}

TFrameContent Request(std::string_view from, std::string_view to, std::string_view session,
                      const TBytes& data = {}) {
    TFrameContent request;
    request.Request = 5;
    request.Address0 = from;
    request.Address1 = to;
    request.Session = session;
    request.Data = data;
    return request;
}

struct TLayoutCase {
    const char* Name;
    TFrameContent Content;
    TBytes Expected;
};

class FrameLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(FrameLayoutTest, EncodesByteForByteAndReadsBack) {
    const TLayoutCase& c = GetParam();
    const TBytes bytes = EncodeFrame(c.Content);
    EXPECT_EQ(bytes, c.Expected);

    const std::optional<TFrame> frame = ReadFrame(c.Expected);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Header.FrameSize, c.Expected.size());
    EXPECT_EQ(frame->Header.FrameType, c.Content.FrameType);
    EXPECT_EQ(frame->Header.Request, c.Content.Request);
    EXPECT_EQ(frame->Header.Item, c.Content.Item);
    EXPECT_EQ(frame->Header.SessionHeader, (TSessionHeader{c.Content.SessionType, c.Content.Step,
                                                           std::uint32_t(c.Content.Session.size())}));
    EXPECT_EQ(frame->Address0, c.Content.Address0);
    EXPECT_EQ(frame->Address1, c.Content.Address1);
    EXPECT_EQ(frame->Session, c.Content.Session);
    EXPECT_EQ(TBytes(frame->Data.begin(), frame->Data.end()),
              TBytes(c.Content.Data.begin(), c.Content.Data.end()));
    EXPECT_EQ(frame->Bytes.data(), c.Expected.data());
    EXPECT_EQ(frame->IsPing(), c.Content.Session == "PING");
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameLayoutTest,
    ::testing::Values(
        // 9 + 1 and 8 + 1 bytes of address round up to 12, "PING" + 1 to 8.
        TLayoutCase{"Ping", TFrameContent::Ping("10:0:PEER", "60:0:WS1"),
                    Le({72, 0, 1, 1, 0, 0, 4, 9, 8, 0}) + Padded("10:0:PEER", 12) + Padded("60:0:WS1", 12) +
                        Padded("PING", 8)},
        TLayoutCase{"Answer", Answer(),
                    Le({64, 1, 0, 7, 1, 2, 2, 6, 6, 3}) + Padded("60:0:A", 8) + Padded("10:0:B", 8) +
                        Padded("S1", 4) + Padded("\x01\x02\x03", 4)},
        // 3 + 1 fills a word exactly; 4 + 1 and 7 + 1 round up to 8; 5 data bytes to 8.
        TLayoutCase{"OddLengths", Request("1:0", "ABCD", "SESSION", kOddData),
                    Le({68, 0, 5, 0, 0, 0, 7, 3, 4, 5}) + Padded("1:0", 4) + Padded("ABCD", 8) +
                        Padded("SESSION", 8) + Padded("abcde", 8)},
        // Empty texts still take their zero byte and a word; 4 data bytes take no padding.
        TLayoutCase{"EmptyTexts", Request("", "", "", kWordData),
                    Le({56, 0, 5, 0, 0, 0, 0, 0, 0, 4}) + Padded("", 4) + Padded("", 4) + Padded("", 4) +
                        TBytes{0xDE, 0xAD, 0xBE, 0xEF}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FrameReadTest, PaddingAndTerminatorsNeedNotBeZero) {
    TBytes bytes = EncodeFrame(Request("AB", "CD", "S", kOddData));
    // Every byte after a text's size inside its word, terminator included, and the data padding.
    for (std::size_t at : {42u, 43u, 46u, 47u, 49u, 50u, 51u, 57u, 58u, 59u})
        bytes[at] = 0xAA;
    const std::optional<TFrame> frame = ReadFrame(bytes);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Address0, "AB");
    EXPECT_EQ(frame->Address1, "CD");
    EXPECT_EQ(frame->Session, "S");
    EXPECT_EQ(TBytes(frame->Data.begin(), frame->Data.end()), kOddData);
}

TEST(FrameReadTest, TextEndsAtAZeroByteInsideIt) {
    const TBytes bytes = EncodeFrame(Request(std::string_view("AB\0CD", 5), "X", "S"));
    const std::optional<TFrame> frame = ReadFrame(bytes);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Header.AddressSize0, 5u);
    EXPECT_EQ(frame->Address0, "AB");
    EXPECT_EQ(frame->Address1, "X");
}

TEST(FrameHolderTest, KeepsAWireCopyWithFreshTerminators) {
    TBytes bytes = EncodeFrame(Request("AB", "CDE", "S", kAnswerData));
    bytes[42] = 'x'; // Address0's terminator
    bytes[47] = 'y'; // Address1's terminator
    bytes[49] = 'z'; // the session name's terminator
    bytes[55] = 'p'; // data padding stays as it came
    const TFrame frame = *ReadFrame(bytes);
    const TFrameHolder holder(frame);

    TBytes expected = bytes;
    expected[42] = expected[47] = expected[49] = 0;
    EXPECT_EQ(holder.FrameData(), expected);
    EXPECT_EQ(holder.Frame().Header, frame.Header);
    EXPECT_EQ(holder.Frame().Address0, "AB");
    EXPECT_EQ(holder.Frame().Session, "S");
    // The copy is seen through its own bytes, so it outlives the block it came from.
    EXPECT_EQ(holder.Frame().Bytes.data(), holder.FrameData().data());
    EXPECT_EQ(holder.Frame().Address0.data(), reinterpret_cast<const char*>(holder.FrameData().data()) + 40);
}

// ---- blocks ---------------------------------------------------------------------------------

const TBytes kFirst = EncodeFrame(Request("10:0:P", "60:0:W", "ONE", kAnswerData));
const TBytes kSecond = EncodeFrame(TFrameContent::Ping("10:0:P", "60:0:W"));
const TBytes kThird = EncodeFrame(Request("10:0:Q", "60:0:W", "TWO", kOddData));

// A frame whose header says size but whose parts are those of the frame given.
TBytes WithFrameSize(TBytes frame, std::uint32_t size) {
    const TBytes le = Le({size});
    std::copy(le.begin(), le.end(), frame.begin());
    return frame;
}

TBytes WithField(TBytes frame, std::size_t offset, std::uint32_t value) {
    const TBytes le = Le({value});
    std::copy(le.begin(), le.end(), frame.begin() + static_cast<std::ptrdiff_t>(offset));
    return frame;
}

struct TBlockCase {
    const char* Name;
    TBytes Block;
    std::vector<std::string> Sessions; // the frames found, by session name
    bool Complete;
};

class FrameBlockTest : public ::testing::TestWithParam<TBlockCase> {};

TEST_P(FrameBlockTest, SplitsUpToTheFirstFault) {
    const TBlockCase& c = GetParam();
    const TFrameParse parse = ParseFrames(c.Block);
    std::vector<std::string> sessions;
    std::size_t used = 0;
    for (const TFrame& frame : parse.Frames) {
        sessions.emplace_back(frame.Session);
        EXPECT_EQ(frame.Bytes.data(), c.Block.data() + used) << "frames lie back to back";
        used += frame.Header.FrameSize;
    }
    EXPECT_EQ(sessions, c.Sessions);
    EXPECT_EQ(parse.Used, used);
    EXPECT_EQ(parse.Complete, c.Complete);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FrameBlockTest,
    ::testing::Values(TBlockCase{"Empty", {}, {}, false}, TBlockCase{"ThreeBytes", {72, 0, 0}, {}, false},
                      TBlockCase{"OneFrame", kFirst, {"ONE"}, true},
                      TBlockCase{
                          "ThreeFramesInOrder", kFirst + kSecond + kThird, {"ONE", "PING", "TWO"}, true},
                      // The third frame's size reaches past the end of the block.
                      TBlockCase{"ThirdCutShort",
                                 kFirst + kSecond + TBytes(kThird.begin(), kThird.end() - 4),
                                 {"ONE", "PING"},
                                 false},
                      TBlockCase{"StrayTail", kFirst + TBytes{1, 2, 3, 4, 5, 6}, {"ONE"}, false},
                      // A size that disagrees with the parts ends the block, in either direction: neither the
                      // frame nor what follows it can be trusted.
                      TBlockCase{"SizeAboveItsParts",
                                 kFirst + WithFrameSize(kSecond + TBytes(4, 0), kSecond.size() + 4) + kThird,
                                 {"ONE"},
                                 false},
                      TBlockCase{"SizeBelowItsParts",
                                 kFirst + WithFrameSize(kSecond, kSecond.size() - 4) + kThird,
                                 {"ONE"},
                                 false},
                      TBlockCase{"ZeroSize", WithFrameSize(kFirst, 0) + kSecond, {}, false},
                      // Part sizes so large that a 32-bit sum would wrap around to the frame's real size.
                      TBlockCase{"WrappingPartSize", WithField(kFirst, 28, 0xFFFFFFFCu), {}, false},
                      TBlockCase{"DataPastTheBlock", kFirst + WithField(kSecond, 36, 1000), {"ONE"}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every prefix of a block holds exactly the whole frames that fit in it, and nothing is read
// beyond it (the prefix is a copy of its own, so a sanitizer would see a read past it).
TEST(FrameBlockPrefixTest, EveryPrefixYieldsItsWholeFrames) {
    const TBytes block = kFirst + kSecond + kThird;
    for (std::size_t length = 0; length <= block.size(); ++length) {
        const TBytes prefix(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
        std::size_t whole = 0;
        for (std::size_t end : {kFirst.size(), kFirst.size() + kSecond.size(), block.size()})
            whole += length >= end ? 1 : 0;
        const TFrameParse parse = ParseFrames(prefix);
        EXPECT_EQ(parse.Frames.size(), whole) << "prefix of " << length << " bytes";
    }
}

} // namespace
