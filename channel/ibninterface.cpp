/*
 * Dispatches fetched blocks for the channel. ParceData splits a block with ParseFrames; pings are
 * echoed or passed to the reply callback, and every other frame goes through PostFrame. PostFrame
 * finds or creates the endpoint of the other party in fAbonents, a map keyed case-insensitively,
 * and adds the frame to that endpoint's session. A QTimer calls CommitAll every fCommitInterval
 * seconds while auto-commit is on. SetAutoCommit and SetCommitInterval reset the timer through
 * UpdateTimer.
 */
#include "ibninterface.h"

#include "frameparser.h"

#include <algorithm>

TIBNInterface::TIBNInterface(TIBNAbonent* hostAbonent, TIBNSendProc sendProc, QObject* parent)
    : QObject(parent), fHostAbonent(hostAbonent), fSendProc(std::move(sendProc)) {
    // The lambda uses CommitAll's default, so timer commits are never forced.
    connect(&fACTimer, &QTimer::timeout, this, [this] { CommitAll(); });
    // The timer starts here because fAutoCommit begins true, with an interval of 60000 ms.
    UpdateTimer();
}

const std::string& TIBNInterface::HostAddress() const {
    static const std::string none;
    // The static string lets the returned reference stay valid when there is no host endpoint.
    return fHostAbonent ? fHostAbonent->Address() : none;
}

void TIBNInterface::ParceData(std::span<const std::uint8_t> block) {
    for (const TFrame& frame : ParseFrames(block).Frames) {
        if (!frame.IsPing())
            PostFrame(frame);
        else if (frame.Address0 != HostAddress()) {
            // The echo goes back to the ping's sender, Address0, with its bytes unchanged.
            if (fSendProc)
                fSendProc(frame.Address0, frame.Bytes);
        } else if (fOnPingReply)
            fOnPingReply(frame);
    }
}

TIBNSession* TIBNInterface::PostFrame(const TFrame& frame) {
    // This picks the other party. With host "A", a frame from A to B is keyed "B" and a frame from
    // C to A is keyed "C".
    const std::string_view other = frame.Address0 == HostAddress() ? frame.Address1 : frame.Address0;
    auto found = fAbonents.find(other);
    if (found == fAbonents.end()) {
        // A new endpoint is made in cmCommit mode, with the commit interval in effect at first
        // contact.
        auto abonent = std::make_unique<TIBNAbonent>(std::string(other), HostAddress(), cmCommit,
                                                     fCommitInterval, fSendProc, fOnAcceptData);
        found = fAbonents.emplace(std::string(other), std::move(abonent)).first;
    }
    TIBNSession& session = found->second->SessionFor(frame);
    session.AddFrame(frame);
    return &session;
}

TIBNAbonent* TIBNInterface::FindAbonent(std::string_view address) const {
    const auto found = fAbonents.find(address);
    return found == fAbonents.end() ? nullptr : found->second.get();
}

void TIBNInterface::SetAutoCommit(bool on) {
    fAutoCommit = on;
    UpdateTimer();
}

void TIBNInterface::SetCommitInterval(int seconds) {
    fCommitInterval = seconds;
    UpdateTimer();
}

void TIBNInterface::CommitAll(bool forced) {
    for (const auto& [address, abonent] : fAbonents)
        abonent->Commit(forced);
}

void TIBNInterface::UpdateTimer() {
    // An interval of zero or less becomes 1 second. For example, 60 becomes 60000 ms.
    fACTimer.setInterval(std::max(fCommitInterval, 1) * 1000);
    if (fAutoCommit)
        fACTimer.start();
    else
        fACTimer.stop();
}
