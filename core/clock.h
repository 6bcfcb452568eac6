#pragma once

#include <QDateTime>

// "Now" for everything that compares data with the current moment (a stay still open, the worked
// time of today). It is the system's local time unless a moment was fixed: tests fix it, and so
// does `zentrop-cli --now`, so that reports over recent days give the same numbers on every run.
// Safe to call from any thread.
class TClock {
public:
    // The fixed moment, or the system's local time.
    static QDateTime Now();
    // Fixes "now"; an invalid date-time goes back to the system time.
    static void SetNow(const QDateTime& moment);
    static void ResetNow() { SetNow(QDateTime()); }
    static bool IsFixed();
};

// Fixes "now" for the life of the object and restores the previous setting afterwards.
class TFixedClockScope {
public:
    explicit TFixedClockScope(const QDateTime& moment);
    ~TFixedClockScope();
    TFixedClockScope(const TFixedClockScope&) = delete;
    TFixedClockScope& operator=(const TFixedClockScope&) = delete;

private:
    QDateTime fPrevious;
};
