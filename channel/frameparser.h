#pragma once

#include "frame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The frames of one fetched block, in order, and how far they reach.
struct TFrameParse {
    std::vector<TFrame> Frames;
    std::size_t Used = 0; // bytes taken by Frames
    // The block ended exactly after the last frame; false when parsing stopped at a fault (a
    // frame reaching past the block, sizes that disagree, a stray tail) or the block was too
    // short to look at.
    bool Complete = false;
};

// Splits a block into frames. A block of fewer than 4 bytes holds nothing. The first frame that
// cannot be read (see ReadFrame) ends the block: what follows a wrong size cannot be trusted.
// A pure function that never reads outside the block; the frames point into it.
TFrameParse ParseFrames(std::span<const std::uint8_t> block);
