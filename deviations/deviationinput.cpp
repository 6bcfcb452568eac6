#include "deviationinput.h"

#include "deviationoperator.h"
#include "scheduleperiod.h"
#include "translation.h"

TDeviationInput TDeviationInput::Initial(const QDateTime& now) {
    TDeviationInput input;
    // The time fields show hours and minutes; seconds the operator cannot see are not kept.
    const QTime time = now.time();
    input.Start = QDateTime(now.date(), QTime(time.hour(), time.minute()));
    input.Finish = QDateTime(now.date().addDays(1), QTime(0, 0));
    return input;
}

void CheckDeviationInput(const TDeviationInput& input) {
    if (!input.Start.isValid() || !input.Finish.isValid() || input.Start >= input.Finish)
        throw EDeviationError(TranslateText(QStringLiteral("Конец отклонения должен быть позже начала")));
    // The date fields take any day from 1752 on; the program keeps the years its import takes.
    if (!IsProgramDay(input.Start.date()) || !IsProgramDay(input.Finish.date()))
        throw EDeviationError(TranslateText(QStringLiteral("Даты отклонения должны быть ")) +
                              ProgramDaysText());
    if (input.TypeId <= 0)
        throw EDeviationError(TranslateText(QStringLiteral("Необходимо выбрать тип отклонения")));
}
