#pragma once

#include "ibnoperator.h"
#include "ibnsession.h"
#include "ibntypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// An endpoint of the channel: the other party of an exchange with its sessions, or this
// workstation itself (its address is then also its host address, and it keeps the operator whose
// login and password the channel's statements present).
class TIBNAbonent {
public:
    using TSessions = std::map<std::string, std::unique_ptr<TIBNSession>, TTextLessIgnoringCase>;

    TIBNAbonent(std::string address, std::string hostAddress, TCommitMode commitMode, int commitInterval,
                TIBNSendProc sendProc, TIBNReciveEvents onAcceptData);
    TIBNAbonent(const TIBNAbonent&) = delete;
    TIBNAbonent& operator=(const TIBNAbonent&) = delete;

    const std::string& Address() const { return fAddress; }
    const std::string& HostAddress() const { return fHostAddress; }
    TCommitMode CommitMode() const { return fCommitMode; }
    void SetCommitMode(TCommitMode mode) { fCommitMode = mode; }
    // Seconds a session is kept before a commit that is not forced releases it.
    int CommitInterval() const { return fCommitInterval; }
    void SetCommitInterval(int seconds) { fCommitInterval = seconds; }
    const TIBNOperator& Operator() const { return fOperator; }
    void SetOperator(const TIBNOperator& op) { fOperator = op; }
    const TIBNSendProc& SendProc() const { return fSendProc; }

    // Sessions by name, letter case ignored, in that order.
    const TSessions& Sessions() const { return fSessions; }
    TIBNSession* FindSession(const TFrame& frame) const;
    // The session the frame names; a new one (created now) when there is none.
    TIBNSession& SessionFor(const TFrame& frame);

    // Releases sessions by the commit mode: cmCommit frees the chosen sessions, cmFlush trims
    // them to their newest frames, cmFree and cmNoCommit leave everything. A forced commit
    // chooses every session; otherwise a session is chosen when it is not locked and has lived
    // for the commit interval (by TClock), so arriving frames stay at least that long.
    void Commit(bool forced);

private:
    bool Due(const TIBNSession& session, qint64 now, bool forced) const;

    std::string fAddress;
    std::string fHostAddress;
    TCommitMode fCommitMode;
    int fCommitInterval;
    TSessions fSessions;
    TIBNOperator fOperator;
    TIBNSendProc fSendProc;
    TIBNReciveEvents fOnAcceptData;
};

// "Now" as a millisecond tick: the moment a session is created, and the one commits compare with.
qint64 ChannelTick();
