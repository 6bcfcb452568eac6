/*
 * Locks deviations in bulk up to a cutoff day. The employee check and the orLockByDate right are
 * tested before any statement runs. A count and an update then run with the same condition text
 * inside one RunDeviationWrite, so the number returned is the number of rows the update changed.
 */
#include "deviationlock.h"

#include "fbstatement.h"
#include "fbtransaction.h"
#include "persondeviations.h"

#include <QTime>

int LockDeviationsByDate(TFbStatement& statement, const TDeviationOperator& op, TLockByDateMode mode,
                         const QDate& date, const TReloadAfterConflict& reload) {
    RequireEmployee(op);
    if (!op.Can(orLockByDate))
        throw EDeviationError(NoLockByDateRightText());
    // Ending at 00:00 of the day still ends before it; starting at 00:00 does not.
    const QString condition = mode == lbEndingBefore ? QStringLiteral("(OD_FINISH<=:DAY) AND (OD_LOCK='0')")
                                                     : QStringLiteral("(OD_START<:DAY) AND (OD_LOCK='0')");
    // The cutoff is 00:00 at the start of the date. With lbEndingBefore and a date of the 15th, a
    // deviation ending on the 15th at 00:00 is locked and one ending at 00:01 is not.
    const QDateTime day(date, QTime(0, 0));
    int locked = 0;
    // A false result means the write gave way to a reload after an update conflict, so the count
    // taken before it is not returned and -1 is returned instead.
    const bool written = RunDeviationWrite(
        statement,
        [&] {
            // The count is taken in the transaction of the update, so it is the number it changes.
            statement.SetSQL(QStringLiteral("select count(*) from OWNERDEVIATIONS where ") + condition);
            statement.ParamByName(QStringLiteral("DAY")).SetDateTime(day);
            statement.ExecQuery();
            locked = statement.Field(0).AsInteger();
            statement.Close();
            statement.SetSQL(
                QStringLiteral("update OWNERDEVIATIONS set OD_LOCK='1',OD_EDITOR_ID=:EDITOR where ") +
                condition);
            statement.ParamByName(QStringLiteral("EDITOR")).SetInteger(op.OwnerID);
            // DAY is bound again for the update because its statement text replaced the count's.
            statement.ParamByName(QStringLiteral("DAY")).SetDateTime(day);
            statement.ExecQuery();
            statement.Close();
            statement.Transaction()->CommitRetaining();
        },
        reload);
    return written ? locked : -1;
}
