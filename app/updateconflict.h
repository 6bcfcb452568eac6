#pragma once

#include <QString>

#include <functional>

class TFbStatement;

// The common answer of every writing action to an update conflict (another workstation changed
// the same rows first): the operator is told, the transaction is refreshed, and the caller
// reloads its own data. Nothing of the failed write remains.
using TReloadAfterConflict = std::function<void(TFbStatement&)>;

QString UpdateConflictText();

// Rolls the statement's transaction back when it is active and starts it again: the session's
// reload step without the main window (command line, tests).
void RestartStatementTransaction(TFbStatement& statement);

// Runs write. When it fails with an update conflict: shows the conflict message with the error
// icon, calls reload (RestartStatementTransaction when none is given) and returns false. Any
// other error propagates; true when write succeeded.
bool WriteOrReloadOnConflict(TFbStatement& statement, const std::function<void()>& write,
                             const TReloadAfterConflict& reload = {});
