#pragma once

#include "frame.h"
#include "ibnabonent.h"
#include "ibntypes.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The channel's dispatcher: splits fetched blocks into frames, answers pings, routes every other
// frame to the endpoint of its other party (made on first contact) and that endpoint's session,
// and releases collected sessions on the auto-commit timer. Lives on the GUI thread.
class TIBNInterface : public QObject {
    Q_OBJECT

public:
    using TAbonents = std::map<std::string, std::unique_ptr<TIBNAbonent>, TTextLessIgnoringCase>;
    using TPingReply = std::function<void(const TFrame& frame)>;

    // hostAbonent is this workstation's endpoint (not owned, may be null); sendProc posts frames.
    TIBNInterface(TIBNAbonent* hostAbonent, TIBNSendProc sendProc, QObject* parent = nullptr);

    TIBNAbonent* HostAbonent() const { return fHostAbonent; }
    const std::string& HostAddress() const;

    // Splits a block into frames and dispatches them in order: a ping from another address is
    // posted back to its sender byte for byte; a ping carrying this workstation's own address as
    // sender is the reply to one of its pings (see SetOnPingReply); any other frame is routed.
    // Parsing ends at the first frame that cannot be read; the frames before it are dispatched.
    void ParceData(std::span<const std::uint8_t> block);
    // Routes a frame as a received one is routed and returns its session.
    TIBNSession* PostFrame(const TFrame& frame);
    TIBNAbonent* FindAbonent(std::string_view address) const;
    const TAbonents& Abonents() const { return fAbonents; }

    // Auto-commit: while on (from creation), every CommitInterval seconds each endpoint commits.
    bool AutoCommit() const { return fAutoCommit; }
    void SetAutoCommit(bool on);
    int CommitInterval() const { return fCommitInterval; }
    void SetCommitInterval(int seconds);
    const QTimer& ACTimer() const { return fACTimer; }
    // What the timer runs: a commit of every endpoint, in list order.
    void CommitAll(bool forced = false);

    void SetOnAcceptData(TIBNReciveEvents onAcceptData) { fOnAcceptData = std::move(onAcceptData); }
    // Replies to this workstation's own pings; dropped unless set.
    void SetOnPingReply(TPingReply onPingReply) { fOnPingReply = std::move(onPingReply); }

private:
    void UpdateTimer();

    TAbonents fAbonents;
    QTimer fACTimer;
    bool fAutoCommit = true;
    int fCommitInterval = 60;
    TIBNAbonent* fHostAbonent;
    TIBNSendProc fSendProc;
    TIBNReciveEvents fOnAcceptData;
    TPingReply fOnPingReply;
};
