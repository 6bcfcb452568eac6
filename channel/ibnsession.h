#pragma once

#include "frame.h"
#include "frameholder.h"
#include "ibntypes.h"

#include <QtGlobal>

#include <deque>
#include <memory>
#include <string>

// One exchange with another party: the frames of one session name, oldest first. Made by its
// endpoint for the first frame of the name; the frames are copies the session owns.
class TIBNSession {
public:
    // A session for the first frame: its name and session header come from the frame; tick is
    // the moment of creation in milliseconds (TClock).
    TIBNSession(const TFrame& first, std::string hostAddress, TIBNSendProc sendProc,
                TIBNReciveEvents onAcceptData, qint64 tick);
    TIBNSession(const TIBNSession&) = delete;
    TIBNSession& operator=(const TIBNSession&) = delete;

    const std::string& SessionName() const { return fSessionName; }
    const TSessionHeader& SessionHeader() const { return fSessionHeader; }
    const std::string& HostAddress() const { return fHostAddress; }
    qint64 Tick() const { return fTick; }
    // A locked session is never released by a commit that is not forced.
    bool Lock() const { return fLock; }
    void SetLock(bool lock) { fLock = lock; }
    // How many of the newest frames Flush keeps.
    int Keep() const { return fKeep; }
    void SetKeep(int keep) { fKeep = keep; }

    const std::deque<std::unique_ptr<TFrameHolder>>& Frames() const { return fFrames; }

    // Keeps a copy of the frame when it belongs here: its session name equals this session's
    // name, letter case ignored, as the endpoint looks sessions up (a frame whose name differs
    // only in case would otherwise be lost). A frame from another party is handed to the arrival
    // callback; a frame of this workstation advances the step and is posted to its destination.
    // The stored copy's frame, or null when the frame belongs to another session.
    const TFrame* AddFrame(const TFrame& frame);
    // Drops the oldest frames while more than Keep remain.
    void Flush();

private:
    TSessionHeader fSessionHeader;
    std::string fHostAddress;
    std::deque<std::unique_ptr<TFrameHolder>> fFrames;
    qint64 fTick;
    bool fLock = false;
    int fKeep = 1;
    std::string fSessionName;
    TIBNReciveEvents fOnAcceptData;
    TIBNSendProc fSendProc;
};
