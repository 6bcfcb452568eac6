/*
 * Translates between the period's minute axis and the editor's date and "hh:mm" fields, and loads
 * and saves the rows being edited. Field and ReadField each convert one way. Load and Save go
 * through the shared row reading and writing, and Save rewrites only the rows whose keys the last
 * Load kept in fIds.
 */
#include "scheduleedit.h"

#include "translation.h"

namespace {

// The two digits at text[at] and text[at + 1], or -1.
int TwoDigits(const QString& text, qsizetype at) {
    if (at < 0 || at + 1 >= text.size() || !text[at].isDigit() || !text[at + 1].isDigit())
        return -1;
    return text[at].digitValue() * 10 + text[at + 1].digitValue();
}

} // namespace

TScheduleEdit::TScheduleEdit(TWorkGroupSchedule& schedule, const TSchedulePeriod& period)
    : TSchedulePeriodRows(schedule, period,
                          std::make_unique<TMultiIntervalList>(period.Minutes(), TWorkGroupSchedule::kMul)) {}

void TScheduleEdit::Load() {
    LoadRows(rrEdit);
}

QString TScheduleEdit::Caption() const {
    if (fPeriod.Days() == 1)
        return TranslateText(QStringLiteral("Настройка расписания на ")) + ShortDateText(fPeriod.First());
    return TranslateText(QStringLiteral("Настройка расписания с ")) + ShortDateText(fPeriod.First()) +
           TranslateText(QStringLiteral(" по ")) + ShortDateText(fPeriod.Last());
}

TScheduleField TScheduleEdit::InitialStartField() const {
    return {fPeriod.First(), QStringLiteral("00:00"), true};
}

TScheduleField TScheduleEdit::InitialFinishField() const {
    return {fPeriod.First(), QStringLiteral("23:59"), true};
}

TScheduleField TScheduleEdit::Field(int32_t position, bool enabled) const {
    // Without this case the period's end would show as 00:00 of the day after the last; a two-day
    // period's position 2880 shows the last day and "24:00".
    if (position == fPeriod.Minutes())
        return {fPeriod.Last(), QStringLiteral("24:00"), enabled};
    // Floor division: position -60 gives day -1 and minute 1380, shown as "23:00" of the day
    // before the first.
    const int day = TSchedulePeriod::DayOf(position);
    const int minute = position - day * TSchedulePeriod::kMinutesPerDay;
    return {fPeriod.DayDate(day),
            QStringLiteral("%1:%2")
                .arg(minute / 60, 2, 10, QLatin1Char('0'))
                .arg(minute % 60, 2, 10, QLatin1Char('0')),
            enabled};
}

TScheduleField TScheduleEdit::StartField(int32_t position) const {
    return Field(position, position >= 0);
}

TScheduleField TScheduleEdit::FinishField(int32_t position) const {
    return Field(position, position <= fPeriod.Minutes());
}

int32_t TScheduleEdit::ReadField(const QString& text, const QDate& day) const {
    const qsizetype colon = text.indexOf(u':');
    // "08:30" gives 8 and 30; in "8:30" the colon stands at 1, so hours are -1 and the text is
    // refused.
    const int hours = colon < 2 ? -1 : TwoDigits(text, colon - 2);
    const int minutes = colon < 0 ? -1 : TwoDigits(text, colon + 1);
    const bool valid =
        hours >= 0 && minutes >= 0 && minutes < 60 && (hours < 24 || (hours == 24 && minutes == 0));
    if (!valid)
        throw EConvertError(TranslateText(QStringLiteral("Время может быть от 00:00 до 24:00")));
    // E.g. "24:00" on the second day gives 1440 + 1440 = 2880.
    return static_cast<int32_t>(fPeriod.First().daysTo(day) * TSchedulePeriod::kMinutesPerDay + hours * 60 +
                                minutes);
}

TScheduleChangeResult TScheduleEdit::Save() {
    return WriteRows(ScheduleIntervalsOf(*fRows), fIds);
}
