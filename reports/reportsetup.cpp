/*
 * Checks and conversions behind the setup dialogs' OK. Each check either returns or throws
 * EReportSetupError with its translated message. The day helpers convert between inclusive report
 * days and the engine's period, which ends on the day after the last.
 */
#include "reportsetup.h"

#include "reportcalculation.h"
#include "translation.h"

#include <utility>

namespace {

[[noreturn]] void Refuse(const char* message) {
    throw EReportSetupError(TranslateText(QString::fromUtf8(message)));
}

} // namespace

TReportDays CheckReportDays(QDate first, QDate last, QDate today, TFutureWording wording) {
    // The future check looks at the first day as given, before any swap.
    if (first > today)
        Refuse(wording == fwOnFuture ? "Нельзя создать отчет на будущее."
                                     : "Нельзя создать отчет для будущего.");
    if (first > last)
        std::swap(first, last);
    // The length is measured after the swap, so a reversed period is refused on its true length
    // too.
    if (first.daysTo(last) >= kMaxReportDays)
        Refuse("Нельзя создать отчет длиною больше месяца.");
    return {first, last};
}

void CheckCalcSwitches(const TCalcSwitches& calc) {
    if (!calc.Any())
        Refuse("Необходимо отметить хотя бы один пункт для расчета в отчете");
}

void CheckSelectedPeople(const TIntegerList& ids, bool personLimit) {
    if (ids.Count() == 0)
        Refuse("Необходимо выбрать хотя бы одного человека.");
    if (personLimit)
        CheckReportPeopleCount(ids.Count());
}

void SetReportDays(TCreatingReportParams& params, const TReportDays& days) {
    params.StartDate = days.First;
    // Days 1 to 31 March become StartDate 1 March and FinishDate 1 April; ReportDaysOf undoes
    // this.
    params.FinishDate = days.Last.addDays(1);
}

TReportDays ReportDaysOf(const TCreatingReportParams& params) {
    return {params.StartDate, params.FinishDate.addDays(-1)};
}
