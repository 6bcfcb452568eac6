#pragma once

#include "deviationoperator.h"
#include "updateconflict.h"

#include <QDate>

class TFbStatement;

// "Блокировать отклонения:" — "заканчивающиеся до" or "начинающиеся до".
enum TLockByDateMode { lbEndingBefore, lbStartingBefore };

// Locks every unlocked deviation that ends at or before 00:00 of the date (lbEndingBefore) or
// starts before it (lbStartingBefore), the operator's person as editor; the date is bound as a
// timestamp. Refusals first: no person (NotAnEmployeeText), no orLockByDate
// (NoLockByDateRightText), both as EDeviationError. Commits retaining; the errors of a write as
// TPersonDeviations describes them. Returns the number of rows locked, -1 after an update conflict.
int LockDeviationsByDate(TFbStatement& statement, const TDeviationOperator& op, TLockByDateMode mode,
                         const QDate& date, const TReloadAfterConflict& reload = {});
