/*
 * Splits a block by repeated ReadFrame calls, each advancing by the frame's FrameSize.
 */
#include "frameparser.h"

TFrameParse ParseFrames(std::span<const std::uint8_t> block) {
    TFrameParse parse;
    if (block.size() < 4)
        return parse;
    while (parse.Used < block.size()) {
        const std::optional<TFrame> frame = ReadFrame(block.subspan(parse.Used));
        if (!frame)
            return parse;
        parse.Frames.push_back(*frame);
        // FrameSize is at least 52 (40 plus three 4-byte empty texts), so the loop always
        // advances.
        parse.Used += frame->Header.FrameSize;
    }
    parse.Complete = true;
    return parse;
}
