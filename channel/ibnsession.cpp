/*
 * Holds the frames of one session name as heap-owned copies. AddFrame accepts only frames with a
 * matching name, stores a copy and dispatches it by sender. Flush trims the list down to the
 * newest frames.
 */
#include "ibnsession.h"

#include <algorithm>

TIBNSession::TIBNSession(const TFrame& first, std::string hostAddress, TIBNSendProc sendProc,
                         TIBNReciveEvents onAcceptData, qint64 tick)
    : fSessionHeader(first.Header.SessionHeader), fHostAddress(std::move(hostAddress)), fTick(tick),
      fSessionName(first.Session), fOnAcceptData(std::move(onAcceptData)), fSendProc(std::move(sendProc)) {}

const TFrame* TIBNSession::AddFrame(const TFrame& frame) {
    if (!SameTextIgnoringCase(frame.Session, fSessionName))
        return nullptr;
    // The returned pointer stays valid until Flush pops this holder.
    const TFrame& stored = fFrames.emplace_back(std::make_unique<TFrameHolder>(frame))->Frame();
    if (stored.Address0 != fHostAddress) {
        if (fOnAcceptData)
            fOnAcceptData(*this, stored);
    } else {
        // The step advances only for frames this workstation sends.
        ++fSessionHeader.Step;
        if (fSendProc)
            fSendProc(stored.Address1, stored.Bytes);
    }
    return &stored;
}

void TIBNSession::Flush() {
    // A negative Keep counts as 0, so every frame goes. With Keep 1 and four frames, three are
    // popped.
    const std::size_t keep = static_cast<std::size_t>(std::max(fKeep, 0));
    while (fFrames.size() > keep)
        fFrames.pop_front();
}
