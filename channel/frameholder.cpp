/*
 * Gives a frame its own storage. It copies the frame's wire bytes, writes a zero after each text
 * part, and reads the frame again from the copy so that every view points into the holder's
 * vector. fFrameData is declared before fFrame, so the copy exists before it is read.
 */
#include "frameholder.h"

#include <stdexcept>

namespace {

std::vector<std::uint8_t> TerminatedCopy(const TFrame& frame) {
    std::vector<std::uint8_t> bytes(frame.Bytes.begin(), frame.Bytes.end());
    const TFrameHeader& h = frame.Header;
    // The frame was read with matching sizes, so every terminator lies inside its padding.
    std::uint64_t offset = TFrameHeader::kSize;
    for (std::uint32_t size : {h.AddressSize0, h.AddressSize1, h.SessionHeader.SessionSize}) {
        // at() throws out_of_range rather than writing outside the copy if the sizes do not fit
        // it.
        bytes.at(offset + size) = 0;
        offset += R4(std::uint64_t{size} + 1);
    }
    return bytes;
}

TFrame ReadOwnCopy(const std::vector<std::uint8_t>& bytes) {
    const std::optional<TFrame> frame = ReadFrame(bytes);
    // Only a frame whose sizes disagree with its bytes can fail here; the holder is then never
    // constructed.
    if (!frame)
        throw std::invalid_argument("a frame whose sizes disagree cannot be kept");
    return *frame;
}

} // namespace

TFrameHolder::TFrameHolder(const TFrame& frame)
    : fFrameData(TerminatedCopy(frame)), fFrame(ReadOwnCopy(fFrameData)) {}
