#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The part of a frame's header that places it in an exchange.
struct TSessionHeader {
    std::uint32_t SessionType = 0; // 0 request or ping, 1 answer
    std::uint32_t Step = 0;        // the sender's step; 0 in a frame that opens an exchange
    std::uint32_t SessionSize = 0; // length of the session name, without its zero byte
    bool operator==(const TSessionHeader&) const = default;
};

// The fixed head of a frame: ten unsigned 32-bit little-endian numbers.
struct TFrameHeader {
    static constexpr std::size_t kSize = 40;

    std::uint32_t FrameSize = 0; // the whole frame in bytes
    std::uint32_t FrameType = 0; // 0 request or ping, 1 answer
    std::uint32_t Request = 0;   // request code; 1 in a ping, 0 in an answer
    std::uint32_t Item = 0;      // the sender's item number
    TSessionHeader SessionHeader;
    std::uint32_t AddressSize0 = 0; // sender's address, without its zero byte
    std::uint32_t AddressSize1 = 0; // destination address, without its zero byte
    std::uint32_t DataSize = 0;
    bool operator==(const TFrameHeader&) const = default;
};

// The session name of a ping: pings are answered, never kept.
inline constexpr std::string_view kPingSession = "PING";

// n rounded up to a multiple of 4: every part of a frame starts on such a boundary.
constexpr std::uint64_t R4(std::uint64_t n) {
    return (n + 3) & ~std::uint64_t{3};
}

// The frame size the part sizes of a header call for. Computed in 64 bits, so that no header,
// however wrong, wraps around into a plausible size.
constexpr std::uint64_t FrameSizeFor(const TFrameHeader& header) {
    return TFrameHeader::kSize + R4(std::uint64_t{header.AddressSize0} + 1) +
           R4(std::uint64_t{header.AddressSize1} + 1) +
           R4(std::uint64_t{header.SessionHeader.SessionSize} + 1) + R4(header.DataSize);
}

// A frame as it lies in a block of bytes: its header and views of its parts. The views point into
// the block, so a frame lives no longer than the bytes it was read from (TFrameHolder keeps a copy).
// The texts are single-byte (Windows-1251) and end at their size or at a zero byte inside it.
struct TFrame {
    TFrameHeader Header;
    std::string_view Address0; // sender
    std::string_view Address1; // destination
    std::string_view Session;
    std::span<const std::uint8_t> Data;
    std::span<const std::uint8_t> Bytes; // the whole frame, FrameSize bytes as on the wire

    bool IsPing() const { return Session == kPingSession; }
};

// Reads the frame at the start of bytes. None when the bytes cannot hold a header, when FrameSize
// reaches past them, or when FrameSize disagrees with the sizes of the parts: such a frame cannot
// be told from the bytes that follow it. Never reads outside bytes.
std::optional<TFrame> ReadFrame(std::span<const std::uint8_t> bytes);

// What a frame says, for building one.
struct TFrameContent {
    std::uint32_t FrameType = 0;
    std::uint32_t Request = 0;
    std::uint32_t Item = 0;
    std::uint32_t SessionType = 0;
    std::uint32_t Step = 0;
    std::string_view Address0;
    std::string_view Address1;
    std::string_view Session;
    std::span<const std::uint8_t> Data;

    // A ping from one address to another: request 1, item 1, session "PING", no data.
    static TFrameContent Ping(std::string_view from, std::string_view to);
};

// The bytes of a frame laid out as on the wire, padding zeroed.
std::vector<std::uint8_t> EncodeFrame(const TFrameContent& content);
