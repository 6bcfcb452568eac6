/*
 * Wraps a recursive timed mutex with an owner id and a depth count. The owner is set on the first
 * take and cleared on the last release, which lets Release refuse a thread that is not the holder.
 */
#include "sessionlock.h"

void TSessionLock::lock() {
    fMutex.lock();
    Acquired();
}

bool TSessionLock::try_lock_for(std::chrono::milliseconds timeout) {
    if (!fMutex.try_lock_for(timeout))
        return false;
    Acquired();
    return true;
}

void TSessionLock::Acquired() {
    if (fDepth++ == 0)
        fOwner.store(std::this_thread::get_id());
}

bool TSessionLock::Release() {
    if (!HeldByCurrentThread())
        return false;
    if (--fDepth == 0)
        fOwner.store(std::thread::id());
    fMutex.unlock();
    return true;
}
