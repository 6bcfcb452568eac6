/*
 * Decides whose person and rights a deviation action runs under, taken either from the global
 * options or from an OPERATOR row loaded by login. It turns each missing person or right into an
 * EDeviationError that carries the user's text. RequireRight runs the employee check first, so an
 * operator without a person gets NotAnEmployeeText whatever right is asked for.
 */
#include "deviationoperator.h"

#include "fbstatement.h"
#include "translation.h"

// Copies the operator fields the program filled at login. The default argument reads
// GlobalOptions() anew at each call.
TDeviationOperator TDeviationOperator::FromOptions(const TGlobalOptions& options) {
    TDeviationOperator op;
    op.OwnerID = options.OperatorOwnerID;
    op.WorksiteID = options.OperatorWorksiteID;
    op.SubdivisionID = options.OperatorSubdivisionID;
    op.Rights = options.OperatorRights;
    return op;
}

// The hint about linking an operator to a person is joined with a newline, so the message shows as
// two lines.
QString NotAnEmployeeText() {
    return TranslateText(
               QStringLiteral("Оператор не являющийся сотрудником не может работать с отклонениями.")) +
           u'\n' +
           TranslateText(QStringLiteral("Связать оператора с сотрудником можно в программе администрирования "
                                        "системы контроля доступа."));
}

QString NoLockByDateRightText() {
    return TranslateText(QStringLiteral("У Вас нет прав на блокировку по времени."));
}

void RequireEmployee(const TDeviationOperator& op) {
    if (!op.IsEmployee())
        throw EDeviationError(NotAnEmployeeText());
}

void RequireRight(const TDeviationOperator& op, TOperatorRight right) {
    RequireEmployee(op);
    if (op.Can(right))
        return;
    // Each right listed here has its own refusal text. Any other right falls through the switch to
    // the general text at the end.
    switch (right) {
    case orViewDeviations:
        throw EDeviationError(TranslateText(QStringLiteral("У Вас нет прав на просмотр отклонений.")));
    case orEditDeviations:
        throw EDeviationError(TranslateText(QStringLiteral("У Вас нет прав на ввод отклонений.")));
    case orLockDeviations:
        throw EDeviationError(TranslateText(QStringLiteral("У Вас нет прав на блокировку отклонений.")));
    case orUnlockDeviations:
        throw EDeviationError(TranslateText(QStringLiteral("У Вас нет прав на разблокировку отклонений.")));
    case orLockByDate:
        throw EDeviationError(NoLockByDateRightText());
    }
    throw EDeviationError(TranslateText(QStringLiteral("У Вас нет прав на это действие.")));
}

TDeviationOperator LoadDeviationOperator(TFbStatement& statement, const QString& login,
                                         bool hasSubdivisions) {
    TDeviationOperator op;
    int rightsMask = 0;
    // The statement is closed first because it is shared and may still hold a query from earlier
    // use.
    statement.Close();
    // Logins are stored upper-cased by the database.
    statement.SetSQL(QStringLiteral(
        "select OP_OW_ID, OP_RIGHTS from OPERATOR where OP_LOGIN = :LOGIN and OP_ARCHIVE = 0"));
    statement.ParamByName(QStringLiteral("LOGIN")).SetString(login.toUpper());
    statement.ExecQuery();
    // The row is read and the statement closed before a missing operator raises, so the statement
    // is left closed on both paths.
    const bool found = !statement.Eof();
    if (found) {
        // A NULL OP_OW_ID gives -1, which IsEmployee reads as no employee. Such an operator keeps
        // -1 for its work site and subdivision, since no place is loaded for it.
        op.OwnerID = statement.Field(0).IsNull() ? -1 : statement.Field(0).AsInteger();
        rightsMask = statement.Field(1).AsInteger();
    }
    statement.Close();
    if (!found)
        throw EDeviationError(TranslateText(QStringLiteral("Оператор %1 не найден.")).arg(login));
    op.Rights = OperatorRightsFromMask(rightsMask);
    if (op.IsEmployee()) {
        // LoadOperatorPlace is handed the same statement, which was closed just above.
        const TOperatorPlace place = LoadOperatorPlace(statement, op.OwnerID, hasSubdivisions);
        op.WorksiteID = place.WorksiteID;
        op.SubdivisionID = place.SubdivisionID;
    }
    return op;
}
