#pragma once

#include "updateconflict.h"
#include "zentroperror.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <span>

class TFbStatement;

// What the schedule templates (patterns, holidays, reactions, work groups) share: the way their
// pages write through the main window's statement and the texts their statements are made of.
//
// Every page writes through the statement it is given, on the main window's read-write
// transaction: a change is run, then committed retaining, so the page's transaction never holds
// a half-done change. Values a user typed (names) are bound as parameters, never spliced into the
// text; dates and ids are formatted in.

// A template's own failure: a page without a statement, a field that does not hold a time, a
// save without a name.
class ETemplateError : public EZentropError {
public:
    using EZentropError::EZentropError;
};

// How an editor was opened: a new template, an existing one, or a new one filled from an
// existing one.
enum TTemplateEditMode { emAdd, emEdit, emAddCopy };

// How a change of a page ended. On crConflict the conflict message was shown and the transaction
// reloaded; on crRefused the database refused the change for a reason the page words itself (a
// name or date already taken, a group still in use) and that message was shown. Either way
// nothing of the change remains.
enum TChangeResult { crDone, crConflict, crRefused };

// A refusal of the database that a page reports in its own words: the status code and the text.
struct TRefusal {
    long Code = 0; // 0: none
    QString Text;
};

namespace TemplateSql {

// Raises the general error "Требуется IBSQL" when a page was given no statement.
TFbStatement& RequireStatement(TFbStatement* statement);

// Starts the statement's transaction when it is not active.
void Begin(TFbStatement& statement);
// Sets the text and executes it (starting the transaction when needed). A query is left open on
// its first row.
void Execute(TFbStatement& statement, const QString& sql);

// Executes sql with its parameter param bound to name, a name the user typed.
void ExecuteNamed(TFbStatement& statement, const QString& sql, const QString& param, const QString& name);
// Inserts a named row and reads back the key the database gave it; both statements carry the name
// as the parameter param.
int InsertNamed(TFbStatement& statement, const QString& insertSql, const QString& selectSql,
                const QString& param, const QString& name);

// The "ОК" of a dialog whose name is empty: the warning, and false; the dialog stays open.
bool NameGiven(const QString& name, const QString& warning);
// The width of the name columns of patterns, reactions and work groups (SP_NAME, SD_NAME, WG_NAME).
inline constexpr int kMaxNameLength = 30;
// A save without a name: ETemplateError with the warning's text. A name longer than
// kMaxNameLength, or with characters the database's code page (Windows-1251) cannot hold, is
// refused the same way with its own text, so that the database never cuts or alters it.
void RequireName(const QString& name, const QString& warning);

// Runs change on the statement's transaction and commits it retaining. Any failure rolls the
// change back (retaining). An update conflict then shows the conflict message and calls reload
// (crConflict); the refusal's status code shows its text with the error icon (crRefused);
// anything else passes on.
TChangeResult RunChange(TFbStatement& statement, const TReloadAfterConflict& reload,
                        const std::function<void()>& change, const TRefusal& refusal = {});
// RunChange followed by refresh, the page reading its own rows again, however the change ended.
// When the change raised, a failing refresh is ignored and the change's error passes on.
TChangeResult RunPageChange(TFbStatement& statement, const TReloadAfterConflict& reload,
                            const std::function<void()>& change, const std::function<void()>& refresh,
                            const TRefusal& refusal = {});
// The refusal of a unique key: a name or a date already taken.
TRefusal Duplicate(const QString& text);

// "1,2,3": ids for an "in (...)" list.
QString JoinIds(std::span<const int> ids);
// The condition of a page's delete: "SP_ID in(1,2)" for several ids, "SP_ID =1" for one.
QString IdCondition(const QString& column, std::span<const int> ids);
// A date as the SQL texts carry it: the short date form between single quotes, '31.12.2026'.
QString QuotedDate(const QDate& date);
// A date and time the same way, '31.12.2026 08:30:00'.
QString QuotedDateTime(const QDateTime& value);
// Names come from fixed-width columns of older databases: trailing blanks go.
QString TrimRight(QString text);

} // namespace TemplateSql
