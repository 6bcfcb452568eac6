/*
 * Turns an update conflict of a database write into a message and a refreshed transaction.
 * WriteOrReloadOnConflict runs the write and rethrows anything but the conflict code. On a
 * conflict it tells the operator and calls the caller's reload, or RestartStatementTransaction
 * when none is given.
 */
#include "updateconflict.h"

#include "fberror.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "translation.h"

QString UpdateConflictText() {
    return TranslateText(QStringLiteral("Операция не выполнена т.к. данные в базе данных были изменены другим "
                                        "пользователем.\r\nСейчас данные будут перечитаны."));
}

void RestartStatementTransaction(TFbStatement& statement) {
    TFbTransaction* transaction = statement.Transaction();
    if (!transaction)
        return;
    // The statement is closed before the rollback so that no open cursor stays on the ending
    // transaction; a transaction that is not active is only started.
    statement.Close();
    if (transaction->InTransaction())
        transaction->Rollback();
    transaction->StartTransaction();
}

bool WriteOrReloadOnConflict(TFbStatement& statement, const std::function<void()>& write,
                             const TReloadAfterConflict& reload) {
    try {
        write();
        return true;
    } catch (const EFbError& error) {
        if (error.ErrorCode() != EFbError::UpdateConflict)
            throw;
    }
    AppMessageBox(UpdateConflictText(), mbIconError | mbOK);
    if (reload)
        reload(statement);
    else
        RestartStatementTransaction(statement);
    return false;
}
