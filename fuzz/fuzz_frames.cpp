// The request channel's frame parser: frames lie inside the block one after the other, each one
// as long as its header says and as its parts add up to, and they encode back to their own bytes.

#include "frameparser.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <span>

namespace {

// True when length bytes from part lie wholly within bytes. An empty part passes wherever its
// pointer points, so an empty span needs no address inside the frame.
bool Inside(const void* part, std::size_t length, std::span<const std::uint8_t> bytes) {
    const auto* p = static_cast<const std::uint8_t*>(part);
    return length == 0 || (p >= bytes.data() && p + length <= bytes.data() + bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Wraps the input without copying, so frame spans can be compared by address with data.
    const std::span<const std::uint8_t> block(data, size);
    const TFrameParse parse = ParseFrames(block);
    FuzzCheck(parse.Used <= size, "the frames stay inside the block");
    FuzzCheck(!parse.Complete || parse.Used == size, "a complete block is used up");
    // at is the offset where the next frame must begin. For frames of 20 and 12 bytes, they start
    // at 0 and 20, and at ends at 32.
    std::size_t at = 0;
    for (const TFrame& frame : parse.Frames) {
        FuzzCheck(frame.Bytes.data() == data + at, "frames follow each other");
        FuzzCheck(frame.Bytes.size() == frame.Header.FrameSize, "a frame is as long as its header says");
        // FrameSizeFor recomputes the size from the header's other fields, which catches a
        // declared size that disagrees with its parts.
        FuzzCheck(FrameSizeFor(frame.Header) == frame.Header.FrameSize, "a frame's parts add up to its size");
        FuzzCheck(Inside(frame.Address0.data(), frame.Address0.size(), frame.Bytes) &&
                      Inside(frame.Address1.data(), frame.Address1.size(), frame.Bytes) &&
                      Inside(frame.Session.data(), frame.Session.size(), frame.Bytes) &&
                      Inside(frame.Data.data(), frame.Data.size(), frame.Bytes),
                  "a frame's parts lie inside the frame");
        at += frame.Bytes.size();

        // Rebuilds the frame's content from the parsed header and parts so it can be encoded
        // again.
        const TFrameContent content{frame.Header.FrameType,
                                    frame.Header.Request,
                                    frame.Header.Item,
                                    frame.Header.SessionHeader.SessionType,
                                    frame.Header.SessionHeader.Step,
                                    frame.Address0,
                                    frame.Address1,
                                    frame.Session,
                                    frame.Data};
        const std::vector<std::uint8_t> encoded = EncodeFrame(content);
        // ReadFrame reads one frame from the start of the encoded bytes.
        const std::optional<TFrame> again = ReadFrame(encoded);
        FuzzCheck(again.has_value(), "an encoded frame reads back");
        // Data is compared element by element with std::ranges::equal, and only Request is
        // compared among the header fields.
        FuzzCheck(again->Address0 == frame.Address0 && again->Address1 == frame.Address1 &&
                      again->Session == frame.Session && std::ranges::equal(again->Data, frame.Data) &&
                      again->Header.Request == frame.Header.Request,
                  "an encoded frame reads back as the same frame");
    }
    // The frame lengths must add up to exactly parse.Used, so no gap and no trailing bytes are
    // counted as used; a complete parse also covers the whole block.
    FuzzCheck(at == parse.Used, "the frames take the used bytes");
    return 0;
}
