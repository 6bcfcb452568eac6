/*
 * Checks a period's days and converts the server's timestamps to minute positions on it and back.
 * The constructor rejects bad periods before caching the first day's server day number, which
 * TicksOf, MinuteOf and StampAt all measure from.
 */
#include "scheduleperiod.h"

#include "translation.h"
#include "zentroperror.h"

namespace {

const QDate kFirstProgramDay(2000, 1, 1);
const QDate kLastProgramDay(9999, 12, 31);

} // namespace

TSchedulePeriod::TSchedulePeriod(const QDate& first, const QDate& last)
    : fFirst(first), fLast(last), fDays(0), fFirstJulian(0) {
    // An invalid date yields zero days, so it meets the same refusal as a last day before the
    // first.
    const qint64 days = first.isValid() && last.isValid() ? first.daysTo(last) + 1 : 0;
    if (days < 1 || days > kMaxDays)
        throw ERangeError(QStringLiteral("Неправильный период"));
    if (!IsProgramDay(first) || !IsProgramDay(last))
        throw ERangeError(TranslateText(QStringLiteral("Неправильный период: его дни должны быть ")) +
                          ProgramDaysText());
    fDays = static_cast<int>(days);
    // Only a day that passed the checks: an invalid date has no server day number.
    fFirstJulian = TFbTimestamp::FromDate(first).Date;
}

int64_t TSchedulePeriod::TicksOf(TFbTimestamp stamp) const {
    return (int64_t(stamp.Date) - fFirstJulian) * kTicksPerDay + stamp.Time;
}

int32_t TSchedulePeriod::MinuteOf(TFbTimestamp stamp) const {
    const int64_t ticks = TicksOf(stamp);
    int64_t minute = FloorDiv(ticks, kTicksPerMinute);
    // Halves go to the even minute: 300000 ticks give minute 0, while 900000 ticks give minute 2.
    const int64_t twiceRest = 2 * (ticks - minute * kTicksPerMinute);
    if (twiceRest > kTicksPerMinute || (twiceRest == kTicksPerMinute && (minute & 1) != 0))
        ++minute;
    return static_cast<int32_t>(minute);
}

TFbTimestamp TSchedulePeriod::StampAt(int64_t minute) const {
    // Floor division keeps Time within a day: minute -1 gives the day before the first and 1439 ×
    // 600000 ticks.
    const int64_t day = FloorDiv(minute, kMinutesPerDay);
    TFbTimestamp stamp;
    stamp.Date = static_cast<int32_t>(fFirstJulian + day);
    stamp.Time = static_cast<uint32_t>((minute - day * kMinutesPerDay) * kTicksPerMinute);
    return stamp;
}

QString ShortDateText(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

bool IsProgramDay(const QDate& date) {
    return date.isValid() && date >= kFirstProgramDay && date <= kLastProgramDay;
}

QString ProgramDaysText() {
    return TranslateText(QStringLiteral("не раньше %1 и не позже %2"))
        .arg(ShortDateText(kFirstProgramDay), ShortDateText(kLastProgramDay));
}
