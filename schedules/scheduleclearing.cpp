/*
 * Clears a work group's schedule over a period. The rows sharing time with the period are read
 * onto its axis, where minute 0 is its start and fPeriod.Minutes() its end, and overlaps are
 * allowed. Run asks for confirmation only when nothing crosses an edge. It keeps the outside parts
 * that each crossing interval's choice allows and hands them to WriteRows. The loaded keys are
 * reordered so that the kept parts reuse keys first.
 */
#include "scheduleclearing.h"

#include "confirms.h"
#include "messagebox.h"
#include "translation.h"

#include <algorithm>

TScheduleClearing::TScheduleClearing(TWorkGroupSchedule& schedule, const TSchedulePeriod& period)
    : TSchedulePeriodRows(schedule, period,
                          std::make_unique<TMultiIntervalList>(period.Minutes(), TWorkGroupSchedule::kMul)) {}

void TScheduleClearing::Load() {
    LoadRows(rrCreateClear);
    fLoaded = true;
}

bool TScheduleClearing::HasCrossingIntervals() const {
    const auto items = fRows->Items();
    return std::any_of(items.begin(), items.end(), [this](const TPracticMinuteInterval& item) {
        return item.Start < 0 || item.Finish > fPeriod.Minutes();
    });
}

TScheduleChangeResult TScheduleClearing::Run(const TCrossingChoice& choice) {
    // Run may be called without Load. ClearSchedule loads first, and the flag keeps the rows from
    // being read twice.
    if (!fLoaded)
        Load();
    if (!HasRows())
        return scDone;
    if (!HasCrossingIntervals()) {
        const QString text = TranslateText(QStringLiteral("Вы действительно хотите очистить расписание с ")) +
                             ShortDateText(fPeriod.First()) + TranslateText(QStringLiteral(" по ")) +
                             ShortDateText(fPeriod.Last()) + QStringLiteral("?");
        if (Confirms().ConfirmAppMessageBox(CONFIRM_SHEDULECLEAR, mrYes, text, mbYesNo | mbIconQuestion) !=
            mrYes)
            return scDeclined;
    }
    // Every interval that reaches over an edge is treated by the choice for its type, not only
    // the list's first and last: an edited schedule may hold overlapping ones, and an interval
    // left out would lose its time outside the period.
    const int32_t end = fPeriod.Minutes();
    std::vector<TScheduleInterval> kept;
    for (const TPracticMinuteInterval& item : fRows->Items()) {
        const bool before = item.Start<0, after = item.Finish> end;
        if (!before && !after)
            continue;
        switch (item.IntervalType == 0 ? choice.Work : choice.Shift) {
        case caKeep:
            kept.push_back({item.Start, item.Finish, item.IntervalType});
            break;
        // Only the parts outside the period stay. With end 1440, an interval −60 … 120 keeps −60 …
        // 0, and 1400 … 1500 keeps 1440 … 1500. An interval over both edges keeps both pieces.
        case caTrim:
            if (before)
                kept.push_back({item.Start, 0, item.IntervalType});
            if (after)
                kept.push_back({end, item.Finish, item.IntervalType});
            break;
        case caDelete:
            break;
        }
    }
    // The kept parts take the first keys (the last of them first); the other keys are deleted.
    const std::size_t reused = std::min(kept.size(), fIds.size());
    // With fIds {10, 11, 12, 13} and two kept parts, reused is 2 and ids becomes {11, 10, 12, 13}:
    // the first two reversed, then the rest in order.
    std::vector<int> ids(fIds.rbegin() + static_cast<std::ptrdiff_t>(fIds.size() - reused), fIds.rend());
    ids.insert(ids.end(), fIds.begin() + static_cast<std::ptrdiff_t>(reused), fIds.end());
    return WriteRows(kept, ids);
}

TScheduleChangeResult ClearSchedule(TWorkGroupSchedule& schedule, const TSchedulePeriod& period,
                                    const TCrossingChoice& choice) {
    TScheduleClearing clearing(schedule, period);
    clearing.Load();
    return clearing.Run(choice);
}

QString ClearCrossingCaption() {
    return TranslateText(QStringLiteral("Очистка расписания"));
}

QString ClearCrossingText() {
    return TranslateText(QStringLiteral(
        "Некоторые интервалы выходят за пределы очищаемого периода. Как поступать с такими интервалами?"));
}

QString CrossingGroupCaption(int intervalType) {
    return TranslateText(intervalType == 0 ? QStringLiteral("Интервалы рабочего времени ")
                                           : QStringLiteral("Межсменные интервалы "));
}

QString CrossingActionText(TCrossingAction action) {
    switch (action) {
    case caKeep:
        return TranslateText(QStringLiteral("Оставлять"));
    case caTrim:
        return TranslateText(QStringLiteral("Обрезать"));
    case caDelete:
        // caDelete leaves the switch and falls through to the text below, as any value outside the
        // enum would.
        break;
    }
    return TranslateText(QStringLiteral("Удалять"));
}
