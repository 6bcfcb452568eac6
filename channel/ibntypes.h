#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class TIBNSession;
struct TFrame;

// How an endpoint releases the sessions it collected when the auto-commit timer fires.
enum TCommitMode {
    cmFree,     // nothing is released
    cmCommit,   // chosen sessions are freed with their frames
    cmFlush,    // chosen sessions keep only their newest frames
    cmNoCommit, // nothing is released
};

// Posts one frame (its bytes as on the wire) to an address; the post's result, -1 on failure.
using TIBNSendProc = std::function<int(std::string_view address, std::span<const std::uint8_t> frame)>;
// A frame arrived in a session.
using TIBNReciveEvents = std::function<void(TIBNSession& session, const TFrame& frame)>;
// A database event that is not the channel's own fired.
using TIBNMessage = std::function<void(const QString& message)>;

// Addresses and session names are single-byte (Windows-1251) texts compared without regard to
// letter case, Cyrillic letters included.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// The order of the endpoint and session lists: letter case ignored.
struct TTextLessIgnoringCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
