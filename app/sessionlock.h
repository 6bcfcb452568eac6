#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// The session lock: one recursive lock that serialises the session's statements, the report
// bracket and the database event callback. The thread that holds it may take it again (as a
// critical section allows); each take needs its own release by the same thread. A release by a
// thread that does not hold the lock is refused (returns false) instead of breaking the lock,
// so an unmatched End of a statement bracket cannot free the lock under somebody else.
class TSessionLock {
public:
    TSessionLock() = default;
    TSessionLock(const TSessionLock&) = delete;
    TSessionLock& operator=(const TSessionLock&) = delete;

    void lock();
    bool try_lock() { return try_lock_for(std::chrono::milliseconds(0)); }
    bool try_lock_for(std::chrono::milliseconds timeout);
    // Usable with std::lock_guard; see Release for the checked form.
    void unlock() { Release(); }
    bool Release();

    bool HeldByCurrentThread() const { return fOwner.load() == std::this_thread::get_id(); }

private:
    void Acquired();

    std::recursive_timed_mutex fMutex;
    std::atomic<std::thread::id> fOwner{};
    int fDepth = 0; // touched only by the owner
};
