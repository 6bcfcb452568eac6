/*
 * Keeps an endpoint's sessions by name and releases them by commit mode. SessionFor creates a
 * session on the first frame of a new name and stamps it with the current ChannelTick. Commit
 * takes a fresh tick and asks Due about each session, comparing milliseconds against an interval
 * in seconds.
 */
#include "ibnabonent.h"

#include "clock.h"

qint64 ChannelTick() {
    return TClock::Now().toMSecsSinceEpoch();
}

TIBNAbonent::TIBNAbonent(std::string address, std::string hostAddress, TCommitMode commitMode,
                         int commitInterval, TIBNSendProc sendProc, TIBNReciveEvents onAcceptData)
    : fAddress(std::move(address)), fHostAddress(std::move(hostAddress)), fCommitMode(commitMode),
      fCommitInterval(commitInterval), fSendProc(std::move(sendProc)),
      fOnAcceptData(std::move(onAcceptData)) {}

TIBNSession* TIBNAbonent::FindSession(const TFrame& frame) const {
    const auto found = fSessions.find(frame.Session);
    return found == fSessions.end() ? nullptr : found->second.get();
}

TIBNSession& TIBNAbonent::SessionFor(const TFrame& frame) {
    if (TIBNSession* session = FindSession(frame))
        return *session;
    auto session =
        std::make_unique<TIBNSession>(frame, fHostAddress, fSendProc, fOnAcceptData, ChannelTick());
    // The key is copied out of the frame, whose view points into bytes that do not outlive the
    // call. The insert cannot collide, since FindSession has just missed under the same
    // case-ignoring order.
    return *fSessions.emplace(std::string(frame.Session), std::move(session)).first->second;
}

bool TIBNAbonent::Due(const TIBNSession& session, qint64 now, bool forced) const {
    // Example: an interval of 60 gives 60000 ms, so an unlocked session stamped at 1000 is due
    // from 61000. A locked session is chosen only when forced.
    return forced || (!session.Lock() && now - session.Tick() >= qint64{fCommitInterval} * 1000);
}

void TIBNAbonent::Commit(bool forced) {
    const qint64 now = ChannelTick();
    switch (fCommitMode) {
    case cmCommit:
        // Erasing an entry destroys its session along with its kept frames.
        std::erase_if(fSessions, [&](const auto& entry) { return Due(*entry.second, now, forced); });
        break;
    case cmFlush:
        for (const auto& [name, session] : fSessions)
            if (Due(*session, now, forced))
                session->Flush();
        break;
    case cmFree:
    case cmNoCommit:
        break;
    }
}
