/*
 * Reads and writes the channel's wire frames. A frame is a 40-byte header of ten little-endian
 * 32-bit numbers, followed by the sender address, the destination address and the session name,
 * each with a zero byte and padded to 4, then data padded to 4. ReadFrame checks FrameSize against
 * FrameSizeFor before it takes any view. EncodeFrame derives every size from the content and
 * FrameSize from the same FrameSizeFor, so both sides agree on the layout.
 */
#include "frame.h"

#include <algorithm>
#include <cstring>

namespace {

// Little-endian whatever the host order: the bytes 01 00 00 00 read as 1.
std::uint32_t ReadU32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

// The mirror of ReadU32: low byte first.
void WriteU32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A text part of size bytes at offset: up to its size, or to a zero byte inside it.
std::string_view TextAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data() + offset);
    // Example: size 5 over the bytes "AB\0CD" gives "AB", because the search stops at the zero
    // byte.
    return {begin, static_cast<std::size_t>(std::find(begin, begin + size, '\0') - begin)};
}

} // namespace

std::optional<TFrame> ReadFrame(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < TFrameHeader::kSize)
        return std::nullopt;
    const std::uint8_t* p = bytes.data();
    TFrame frame;
    TFrameHeader& h = frame.Header;
    h.FrameSize = ReadU32(p);
    h.FrameType = ReadU32(p + 4);
    h.Request = ReadU32(p + 8);
    h.Item = ReadU32(p + 12);
    h.SessionHeader.SessionType = ReadU32(p + 16);
    h.SessionHeader.Step = ReadU32(p + 20);
    h.SessionHeader.SessionSize = ReadU32(p + 24);
    h.AddressSize0 = ReadU32(p + 28);
    h.AddressSize1 = ReadU32(p + 32);
    h.DataSize = ReadU32(p + 36);
    // The parts must fill the frame exactly and the frame must lie inside the bytes; then every
    // part below lies inside them too.
    if (h.FrameSize > bytes.size() || FrameSizeFor(h) != h.FrameSize)
        return std::nullopt;

    // Worked layout: address sizes 3 and 4, session "PING" (4), no data gives 40 + 4 + 8 + 8 = 60;
    // Address0 at 40, Address1 at 44, Session at 52, Data at 60.
    std::size_t offset = TFrameHeader::kSize;
    frame.Address0 = TextAt(bytes, offset, h.AddressSize0);
    // The +1 makes room for the zero byte before rounding, so a 3-byte text takes 4 bytes and a
    // 4-byte text takes 8.
    offset += R4(std::uint64_t{h.AddressSize0} + 1);
    frame.Address1 = TextAt(bytes, offset, h.AddressSize1);
    offset += R4(std::uint64_t{h.AddressSize1} + 1);
    frame.Session = TextAt(bytes, offset, h.SessionHeader.SessionSize);
    offset += R4(std::uint64_t{h.SessionHeader.SessionSize} + 1);
    // The data's padding lies outside Data but inside FrameSize, so Bytes covers it.
    frame.Data = bytes.subspan(offset, h.DataSize);
    // Bytes stops at this frame even when more frames follow in the block.
    frame.Bytes = bytes.first(h.FrameSize);
    return frame;
}

TFrameContent TFrameContent::Ping(std::string_view from, std::string_view to) {
    TFrameContent ping;
    ping.Request = 1;
    ping.Item = 1;
    ping.Address0 = from;
    ping.Address1 = to;
    ping.Session = kPingSession;
    return ping;
}

std::vector<std::uint8_t> EncodeFrame(const TFrameContent& content) {
    TFrameHeader h;
    h.FrameType = content.FrameType;
    h.Request = content.Request;
    h.Item = content.Item;
    h.SessionHeader = {content.SessionType, content.Step, static_cast<std::uint32_t>(content.Session.size())};
    h.AddressSize0 = static_cast<std::uint32_t>(content.Address0.size());
    h.AddressSize1 = static_cast<std::uint32_t>(content.Address1.size());
    h.DataSize = static_cast<std::uint32_t>(content.Data.size());
    // FrameSize comes from the same function ReadFrame checks it against, cut to 32 bits.
    h.FrameSize = static_cast<std::uint32_t>(FrameSizeFor(h));

    // The zero fill supplies every text's terminator and all padding, so only the payloads are
    // copied.
    std::vector<std::uint8_t> bytes(h.FrameSize, 0);
    std::uint8_t* p = bytes.data();
    // The order matches ReadFrame's offsets 0 through 36.
    const std::uint32_t fields[] = {h.FrameSize,
                                    h.FrameType,
                                    h.Request,
                                    h.Item,
                                    h.SessionHeader.SessionType,
                                    h.SessionHeader.Step,
                                    h.SessionHeader.SessionSize,
                                    h.AddressSize0,
                                    h.AddressSize1,
                                    h.DataSize};
    for (std::uint32_t field : fields) {
        WriteU32(p, field);
        p += 4;
    }
    // Each text is followed by its zero byte, which the zeroed padding already holds.
    for (std::string_view text : {content.Address0, content.Address1, content.Session}) {
        std::memcpy(p, text.data(), text.size());
        // Example: "PING" (4 bytes) advances p by R4(5) = 8.
        p += R4(text.size() + 1);
    }
    // Skipped when empty: an empty span's data pointer may be null, and memcpy must not get one.
    if (!content.Data.empty())
        std::memcpy(p, content.Data.data(), content.Data.size());
    return bytes;
}
