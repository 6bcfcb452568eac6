#pragma once

#include "apperror.h"
#include "globaloptions.h"

#include <QString>

class TFbStatement;

// Whose rights and person a deviation action runs under: the logged-in operator of the program
// (from the global options) or the operator a command line names. Every refusal of the deviation
// windows is decided here, so the command line refuses exactly as the windows do.
struct TDeviationOperator {
    int OwnerID = -1;       // the operator's person (OW_ID); -1: the operator is no employee
    int WorksiteID = -1;    // OW_WS_ID of that person, -1 when none
    int SubdivisionID = -1; // OW_SDV_ID of that person, -1 when none or no subdivisions
    TOperatorRights Rights;

    static TDeviationOperator FromOptions(const TGlobalOptions& options = GlobalOptions());

    bool IsEmployee() const { return OwnerID != -1; }
    bool Can(TOperatorRight right) const { return Rights.testFlag(right); }
};

// A refused deviation action or a refused input: the user's text.
class EDeviationError : public EAppError {
public:
    using EAppError::EAppError;
};

// "Оператор не являющийся сотрудником не может работать с отклонениями." and the line telling where
// an operator is linked to a person.
QString NotAnEmployeeText();
// "У Вас нет прав на блокировку по времени."
QString NoLockByDateRightText();

// Raises EDeviationError(NotAnEmployeeText()) for an operator without a person.
void RequireEmployee(const TDeviationOperator& op);
// Raises EDeviationError with the text naming the missing right (the employee check first).
void RequireRight(const TDeviationOperator& op, TOperatorRight right);

// The operator with that login (bound as a parameter; archived operators are not found), its
// person, work site, subdivision and rights as the program computes them at login. Raises
// EDeviationError "Оператор <login> не найден." when there is none.
TDeviationOperator LoadDeviationOperator(TFbStatement& statement, const QString& login, bool hasSubdivisions);
