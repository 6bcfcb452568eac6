/*
 * Keeps an optional fixed "now" behind a mutex. Now returns it when it is valid, and the system
 * time otherwise. TFixedClockScope saves the previous setting and restores it.
 */
#include "clock.h"

#include <mutex>

namespace {

// Written rarely (start-up, tests), read by report workers: a plain lock is enough.
std::mutex gClockLock;
QDateTime gFixedNow;

QDateTime FixedNow() {
    const std::lock_guard lock(gClockLock);
    return gFixedNow;
}

} // namespace

QDateTime TClock::Now() {
    QDateTime fixed = FixedNow();
    // The copy is taken under the lock, so the lock is free before the system time is read.
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void TClock::SetNow(const QDateTime& moment) {
    const std::lock_guard lock(gClockLock);
    gFixedNow = moment.isValid() ? moment : QDateTime();
}

bool TClock::IsFixed() {
    return FixedNow().isValid();
}

// The previous moment is read before SetNow, so nested scopes unwind in reverse order.
TFixedClockScope::TFixedClockScope(const QDateTime& moment) : fPrevious(FixedNow()) {
    TClock::SetNow(moment);
}

TFixedClockScope::~TFixedClockScope() {
    TClock::SetNow(fPrevious);
}
