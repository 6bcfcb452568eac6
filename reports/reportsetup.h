#pragma once

#include "reportrequest.h"
#include "typedlists.h"
#include "zentroperror.h"

#include <QDate>

// A setup the report refuses; the message is the setup dialog's, and the dialog stays open.
class EReportSetupError : public EZentropError {
public:
    using EZentropError::EZentropError;
};

// The two wordings of a period that begins after today: "Нельзя создать отчет на будущее." (the
// working-time reports and the timesheets) and "Нельзя создать отчет для будущего." (late
// arrivals, early departures, absentees).
enum TFutureWording { fwOnFuture, fwForFuture };

// The first and the last day of a report, both included.
struct TReportDays {
    QDate First;
    QDate Last;
    bool operator==(const TReportDays&) const = default;
};

// The setup dialogs' checks of the period on OK, in their order: a first day after today is
// refused; a period of more than 31 days is refused; a first day after the last is swapped
// silently. The length is measured on the days in order, so a swapped period longer than a month
// is refused too.
TReportDays CheckReportDays(QDate first, QDate last, QDate today, TFutureWording wording = fwOnFuture);

// "Необходимо отметить хотя бы один пункт для расчета в отчете" when nothing is to be shown.
void CheckCalcSwitches(const TCalcSwitches& calc);

// The people check of OK and the entry routine: none is refused with "Необходимо выбрать хотя бы
// одного человека.", more than 1499 with the calculation's limit message unless personLimit is
// off (the command line's --no-person-limit).
void CheckSelectedPeople(const TIntegerList& ids, bool personLimit = true);

// The engine's period: StartDate the first day, FinishDate the day after the last.
void SetReportDays(TCreatingReportParams& params, const TReportDays& days);
TReportDays ReportDaysOf(const TCreatingReportParams& params);
