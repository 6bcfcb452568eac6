/*
 * Runs the template pages' shared write path: open the transaction if needed, run the change,
 * close the statement and commit retaining. On failure it rolls back retaining, then sorts the
 * error into a conflict, a worded refusal or a passed-on exception. RunPageChange adds a reload of
 * the page's rows however the change ended. The rest builds SQL fragments: id lists, quoted dates
 * and trimmed names.
 */
#include "patternsql.h"

#include "fberror.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "translation.h"
#include "win1251.h"

namespace TemplateSql {

namespace {

// Throws away what the failed change did. A rollback that fails too changes nothing for the
// caller: the first error is the one to report.
void RollbackQuietly(TFbStatement& statement) noexcept {
    // Closing first ends any open cursor before the rollback; every failure here is swallowed so
    // it cannot replace the error already in flight.
    try {
        statement.Close();
        if (TFbTransaction* transaction = statement.Transaction();
            transaction && transaction->InTransaction())
            transaction->RollbackRetaining();
    } catch (...) {
    }
}

} // namespace

TFbStatement& RequireStatement(TFbStatement* statement) {
    if (!statement)
        throw ETemplateError(TranslateText(QStringLiteral("Требуется IBSQL")));
    return *statement;
}

void Begin(TFbStatement& statement) {
    TFbTransaction* transaction = statement.Transaction();
    if (transaction && !transaction->InTransaction())
        transaction->StartTransaction();
}

void Execute(TFbStatement& statement, const QString& sql) {
    Begin(statement);
    statement.SetSQL(sql);
    statement.ExecQuery();
}

void ExecuteNamed(TFbStatement& statement, const QString& sql, const QString& param, const QString& name) {
    Begin(statement);
    statement.SetSQL(sql);
    statement.ParamByName(param).SetString(name);
    statement.ExecQuery();
}

int InsertNamed(TFbStatement& statement, const QString& insertSql, const QString& selectSql,
                const QString& param, const QString& name) {
    // The select runs with the same name bound, so it finds the row just inserted by that name;
    // the key comes from its first row before the statement is closed.
    ExecuteNamed(statement, insertSql, param, name);
    ExecuteNamed(statement, selectSql, param, name);
    const int id = statement.Field(0).AsInteger();
    statement.Close();
    return id;
}

bool NameGiven(const QString& name, const QString& warning) {
    if (!name.isEmpty())
        return true;
    AppMessageBox(warning, mbIconWarning | mbOK);
    return false;
}

void RequireName(const QString& name, const QString& warning) {
    if (name.isEmpty())
        throw ETemplateError(warning);
    // The encoding check comes before the length check, so a name with unstorable characters
    // reports those characters even when it is also too long.
    const QString unstorable = Win1251::Unencodable(name);
    if (!unstorable.isEmpty())
        throw ETemplateError(
            TranslateText(
                QStringLiteral("Название содержит знаки, которые нельзя сохранить в базе данных: %1"))
                .arg(unstorable));
    if (name.size() > kMaxNameLength)
        throw ETemplateError(
            TranslateText(QStringLiteral("Название не может быть длиннее %1 знаков.")).arg(kMaxNameLength));
}

TChangeResult RunChange(TFbStatement& statement, const TReloadAfterConflict& reload,
                        const std::function<void()>& change, const TRefusal& refusal) {
    // Begin sits outside the try, so a failure to start the transaction triggers no rollback.
    // Closing before the commit leaves no cursor open across it; any failure rolls back and
    // rethrows the same exception for the handling below.
    const auto commitOrUndo = [&statement, &change] {
        Begin(statement);
        try {
            change();
            statement.Close();
            statement.Transaction()->CommitRetaining();
        } catch (...) {
            RollbackQuietly(statement);
            throw;
        }
    };
    try {
        return WriteOrReloadOnConflict(statement, commitOrUndo, reload) ? crDone : crConflict;
    } catch (const EFbError& error) {
        // A code of 0 means no refusal, so every database error passes on; only the matching
        // status code falls through to the message.
        if (refusal.Code == 0 || error.ErrorCode() != refusal.Code)
            throw;
    }
    AppMessageBox(refusal.Text, mbIconError | mbOK);
    return crRefused;
}

TChangeResult RunPageChange(TFbStatement& statement, const TReloadAfterConflict& reload,
                            const std::function<void()>& change, const std::function<void()>& refresh,
                            const TRefusal& refusal) {
    TChangeResult result;
    try {
        // If the change throws, refresh still runs so the rows match the database, but a second
        // failure there is dropped and the change's own error is rethrown.
        result = RunChange(statement, reload, change, refusal);
    } catch (...) {
        try {
            refresh();
        } catch (...) {
        }
        throw;
    }
    // After a normal end the refresh is unguarded: its failure reaches the caller in place of the
    // result.
    refresh();
    return result;
}

TRefusal Duplicate(const QString& text) {
    return {EFbError::UniqueKey, text};
}

QString JoinIds(std::span<const int> ids) {
    QString text;
    text.reserve(static_cast<qsizetype>(ids.size()) * 6);
    for (const int id : ids) {
        if (!text.isEmpty())
            text += u',';
        text += QString::number(id);
    }
    return text;
}

QString IdCondition(const QString& column, std::span<const int> ids) {
    // One id gives an equality, e.g. SP_ID with {7} gives "SP_ID =7"; {7, 9} gives "SP_ID
    // in(7,9)".
    if (ids.size() == 1)
        return column + QStringLiteral(" =") + QString::number(ids.front());
    return column + QStringLiteral(" in(") + JoinIds(ids) + u')';
}

QString QuotedDate(const QDate& date) {
    return u'\'' + date.toString(QStringLiteral("dd.MM.yyyy")) + u'\'';
}

QString QuotedDateTime(const QDateTime& value) {
    return u'\'' + value.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + u'\'';
}

QString TrimRight(QString text) {
    qsizetype length = text.size();
    // Only trailing whitespace is cut: "  Night  " becomes "  Night"; an all-blank name becomes
    // empty.
    while (length > 0 && text.at(length - 1).isSpace())
        --length;
    text.truncate(length);
    return text;
}

} // namespace TemplateSql
