#pragma once

#include "frame.h"

#include <cstdint>
#include <vector>

// A copy of one frame that a session keeps: the frame's bytes exactly as on the wire, each text
// part followed by a freshly written zero byte, and the frame seen through them. Not copyable:
// the frame points into the holder's own bytes.
class TFrameHolder {
public:
    explicit TFrameHolder(const TFrame& frame);
    TFrameHolder(const TFrameHolder&) = delete;
    TFrameHolder& operator=(const TFrameHolder&) = delete;

    const TFrame& Frame() const { return fFrame; }
    const std::vector<std::uint8_t>& FrameData() const { return fFrameData; }

private:
    std::vector<std::uint8_t> fFrameData;
    TFrame fFrame;
};
