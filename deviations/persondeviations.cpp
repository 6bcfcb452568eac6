/*
 * Keeps the deviations of one person in a display table and writes changes to OWNERDEVIATIONS.
 * Every write of the class goes through Write. Write checks the right and runs the statement work
 * inside RunDeviationWrite, which starts a transaction when none runs, rolls back retaining and
 * translates errors on failure, and reloads on an update conflict. Load then runs after success
 * and after failure, so fRows and fTable follow the database. The statement and its transaction
 * are shared with the caller: each step closes the statement before new text, and the writes
 * commit retaining so the transaction stays open.
 */
#include "persondeviations.h"

#include "fberror.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "globaloptions.h"
#include "serverexception.h"
#include "sqlidentifier.h"
#include "timetext.h"
#include "translation.h"

#include <algorithm>
#include <memory>

namespace {

// IDs per statement: one prepared statement with this many ID parameters serves every full chunk,
// well under the server's limit on the members of an IN list.
constexpr int kIdChunk = 100;

const QString kMomentFormat = QStringLiteral("dd.MM.yyyy hh:mm");

// The outer joins keep a deviation whose type, creator or editor row is missing. The creator and
// editor blocks each start with OW_ID, so PersonName can tell a missing person from empty names.
const QString kDeviationsSQL = QStringLiteral(
    "select OD.OD_ID, OD.OD_DV_ID, DV.DV_CODE, OD.OD_START, OD.OD_FINISH, OD.OD_WORKONLY, OD.OD_LOCK,\r\n"
    "C.OW_ID, C.OW_LASTNAME, C.OW_FIRSTNAME, C.OW_MIDDLENAME, OD.OD_CREATE_DATE,\r\n"
    "E.OW_ID, E.OW_LASTNAME, E.OW_FIRSTNAME, E.OW_MIDDLENAME, OD.OD_EDIT_DATE\r\n"
    "from OWNERDEVIATIONS OD\r\n"
    "left outer join DEVIATIONS DV on (DV.DV_ID=OD.OD_DV_ID)\r\n"
    "left outer join OWNER C on (C.OW_ID=OD.OD_CREATOR_ID)\r\n"
    "left outer join OWNER E on (E.OW_ID=OD.OD_EDITOR_ID)\r\n"
    "where OD.OD_OW_ID=:OW_ID\r\n"
    "order by OD.OD_START, OD.OD_ID");

// The columns of kDeviationsSQL.
enum TDeviationQueryColumn {
    dqId,
    dqTypeId,
    dqCode,
    dqStart,
    dqFinish,
    dqWorkOnly,
    dqLock,
    dqCreatorId,
    dqCreator, // last name, first name, middle name follow
    // The created and edited columns skip the three name columns to match the select: dqCreator is
    // 8, dqCreated 11, dqEditorId 12, dqEditor 13 and dqEdited 16.
    dqCreated = dqCreator + 3,
    dqEditorId,
    dqEditor,
    dqEdited = dqEditor + 3
};

// Starts a transaction only when none is running, so it can be called before every read and write
// without ending work already in the transaction.
void EnsureTransaction(TFbStatement& statement) {
    TFbTransaction* transaction = statement.Transaction();
    if (!transaction->InTransaction())
        transaction->StartTransaction();
}

// The operator's person as creator or editor: its OW_ID, or NULL for an operator who is no employee.
void BindOperatorPerson(TFbParam param, const TDeviationOperator& op) {
    if (op.IsEmployee())
        param.SetInteger(op.OwnerID);
    else
        param.SetNull();
}

QDateTime DateTimeOrNull(const TFbField& field) {
    // A NULL moment becomes an invalid QDateTime, which SetMoment leaves as an empty cell.
    return field.IsNull() ? QDateTime() : field.AsDateTime();
}

// "Иванов И.П." of the person in the three name columns from first on; empty when the join found
// nobody (idColumn is NULL).
QString PersonName(const TFbStatement& statement, int idColumn, int first) {
    if (statement.Field(idColumn).IsNull())
        return {};
    return ShortPersonName(statement.Field(first).AsString(), statement.Field(first + 1).AsString(),
                           statement.Field(first + 2).AsString());
}

QString YesOrEmpty(bool value) {
    // Used for the flag columns: a false flag shows as an empty cell rather than a "no" word.
    return value ? TranslateText(QStringLiteral("Да")) : QString();
}

// A moment cell: the value for sorting, the text in hours and minutes as the entry fields show it.
void SetMoment(TColumn& column, int row, const QDateTime& value) {
    // An invalid moment, from a NULL in the database, leaves the cell as AddRow filled it, with an
    // empty QVariant.
    if (!value.isValid())
        return;
    column.SetData(row, value);
    column.SetString(row, value.toString(kMomentFormat));
}

void RollbackRetainingAfterFailure(TFbStatement& statement) {
    // The statement is closed first, whatever state the failed write left it in.
    statement.Close();
    TFbTransaction* transaction = statement.Transaction();
    // Without a transaction, or with none running, there is nothing to roll back and the function
    // returns.
    if (!transaction || !transaction->InTransaction())
        return;
    try {
        transaction->RollbackRetaining();
    } catch (const EZentropError&) {
        // The write's own error is what the operator must see; a rollback that fails as well
        // (a lost connection) adds nothing to it.
    }
}

// Runs sql (its "%1" standing for the ID list) once per chunk of ids; bindLeading binds the
// parameters before the list, which take positions 0 … leading - 1.
void ExecuteForIds(TFbStatement& statement, const QString& sql, std::span<const int> ids, int leading,
                   const std::function<void()>& bindLeading = {}) {
    // Each pass binds at most kIdChunk ids. For example, 250 ids run as chunks of 100, 100 and 50,
    // the last needing a text with 50 marks. An empty span runs nothing.
    for (std::size_t first = 0; first < ids.size(); first += kIdChunk) {
        const int count = static_cast<int>(std::min<std::size_t>(kIdChunk, ids.size() - first));
        QStringList marks;
        for (int i = 0; i < count; ++i)
            marks << QStringLiteral("?");
        const QString text = sql.arg(marks.join(u','));
        // The text is set again only when the number of marks changes, so every full chunk reuses
        // the prepared statement. A shorter last chunk prepares a new one.
        if (statement.SQL() != text)
            statement.SetSQL(text);
        // bindLeading runs on every chunk, after the text may have changed, so each executed
        // statement has its leading values bound.
        if (bindLeading)
            bindLeading();
        // The ids follow the leading parameters. With leading 2, the first id of the chunk goes to
        // position 2.
        for (int i = 0; i < count; ++i)
            statement.Param(leading + i).SetInteger(ids[first + static_cast<std::size_t>(i)]);
        statement.ExecQuery();
        statement.Close();
    }
}

template <typename T>
T* AddTableColumn(TPhisicalTable& table, std::unique_ptr<T> column, const QString& name,
                  bool visible = true) {
    // The column's ownership moves into the table; the returned pointer is the table's and is only
    // valid while the table holds the column.
    T* added = table.AddColumn(std::move(column));
    added->Name = name;
    added->SetVisible(visible);
    return added;
}

} // namespace

bool RunDeviationWrite(TFbStatement& statement, const std::function<void()>& write,
                       const TReloadAfterConflict& reload) {
    try {
        // The transaction is started and the statement closed before each run of write. The
        // function returns what WriteOrReloadOnConflict returns, and reload is handed to it for an
        // update conflict.
        return WriteOrReloadOnConflict(
            statement,
            [&] {
                EnsureTransaction(statement);
                statement.Close();
                write();
            },
            reload);
    } catch (const EFbError& error) {
        // On a database error the transaction is rolled back retaining first. A PSQL exception, a
        // server exception raised in SQL such as the locked-deviation one, becomes an
        // EDeviationError with FormatServerException's text. Other database errors pass on
        // unchanged.
        RollbackRetainingAfterFailure(statement);
        if (error.ErrorCode() == EFbError::PsqlException)
            throw EDeviationError(FormatServerException(error.Message()));
        throw;
    } catch (...) {
        // Any other exception, an EDeviationError from inside write included, is also rolled back
        // before it is passed on.
        RollbackRetainingAfterFailure(statement);
        throw;
    }
}

void InsertDeviation(TFbStatement& statement, int personId, const TDeviationOperator& op,
                     const TDeviationInput& input) {
    // Only binds and runs the insert. The caller must have checked the right and the input, and
    // must commit, as Add and the importer do around it.
    statement.Close();
    statement.SetSQL(
        QStringLiteral("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,OD_CREATOR_ID,"
                       "OD_WORKONLY) values (:OW_ID,:DV_ID,:START,:FINISH,:CREATOR,:WORKONLY)"));
    statement.ParamByName(QStringLiteral("OW_ID")).SetInteger(personId);
    statement.ParamByName(QStringLiteral("DV_ID")).SetInteger(input.TypeId);
    statement.ParamByName(QStringLiteral("START")).SetDateTime(input.Start);
    statement.ParamByName(QStringLiteral("FINISH")).SetDateTime(input.Finish);
    // The creator is the operator's person, or NULL for an operator who is no employee.
    BindOperatorPerson(statement.ParamByName(QStringLiteral("CREATOR")), op);
    statement.ParamByName(QStringLiteral("WORKONLY")).SetInteger(input.WorkOnly ? 1 : 0);
    statement.ExecQuery();
    statement.Close();
}

TPersonCard LoadPersonCard(TFbStatement& statement, int personId, const QString& tabFieldName) {
    // The column name goes into the text; anything but a plain column name is refused.
    if (!IsPlainSqlName(tabFieldName))
        throw EDeviationError(TranslateText(
            QStringLiteral("Указанное для использования в качестве табельного номера поле неверно")));
    // The card is read in a running transaction, started here if none runs.
    EnsureTransaction(statement);
    // When the select on subdivisions does not run, the query gets a NULL cast in place of
    // SDV_NAME and no subdivision join. Column 6 therefore exists in both forms, and Subdivision
    // reads empty without subdivisions.
    const bool withSubdivisions = StatementRuns(statement, QStringLiteral("select SDV_ID from subdivisions"));
    statement.Close();
    statement.SetSQL(
        QStringLiteral("select OW_LASTNAME, OW_FIRSTNAME, OW_MIDDLENAME, %1, JD_NAME, WS_NAME, %2\r\n"
                       "from OWNER\r\n"
                       "left outer join JOBDEGREE on (OWNER.OW_JD_ID=JOBDEGREE.JD_ID)\r\n"
                       "%3"
                       "left outer join WORKSITE on (OWNER.OW_WS_ID=WORKSITE.WS_ID) where ow_id=:OW_ID")
            .arg(tabFieldName,
                 withSubdivisions ? QStringLiteral("SDV_NAME") : QStringLiteral("CAST(NULL AS VARCHAR(60))"),
                 withSubdivisions
                     ? QStringLiteral(
                           "left outer join SUBDIVISIONS on (OWNER.OW_SDV_ID=SUBDIVISIONS.SDV_ID)\r\n")
                     : QString()));
    statement.ParamByName(QStringLiteral("OW_ID")).SetInteger(personId);
    statement.ExecQuery();
    // A missing person closes the statement before the error is raised, as the other readers here
    // do.
    if (statement.Eof()) {
        statement.Close();
        throw EDeviationError(TranslateText(QStringLiteral("Сотрудник с кодом %1 не найден.")).arg(personId));
    }
    TPersonCard card;
    card.Id = personId;
    card.Name = ShortPersonName(statement.Field(0).AsString(), statement.Field(1).AsString(),
                                statement.Field(2).AsString());
    // The text columns are trimmed, so fixed-width CHAR values lose their padding blanks.
    card.PersonnelNumber = statement.Field(3).AsString().trimmed();
    card.Job = statement.Field(4).AsString().trimmed();
    card.Worksite = statement.Field(5).AsString().trimmed();
    card.Subdivision = statement.Field(6).AsString().trimmed();
    statement.Close();
    return card;
}

// The columns are added in the order of the values AddRow receives in Load: nine visible ones,
// then the hidden OD_ID and OD_DV_ID that let a selected row be traced back to its deviation and
// type.
TPersonDeviations::TPersonDeviations(TFbStatement& statement, int personId, const TDeviationOperator& op,
                                     TReloadAfterConflict reload)
    : fStatement(statement), fPersonId(personId), fOperator(op), fReload(std::move(reload)) {
    // Captions are built from their UTF-8 literals and passed through TranslateText.
    const auto text = [](const char* caption) { return TranslateText(QString::fromUtf8(caption)); };
    AddTableColumn(fTable, std::make_unique<TColumn>(), text("Код"));
    AddTableColumn(fTable, std::make_unique<TDateTimeColumn>(), text("Начало"));
    AddTableColumn(fTable, std::make_unique<TDateTimeColumn>(), text("Конец"));
    AddTableColumn(fTable, std::make_unique<TColumn>(), text("Раб. время"));
    AddTableColumn(fTable, std::make_unique<TColumn>(), text("Блок."));
    AddTableColumn(fTable, std::make_unique<TColumn>(), text("Создал"));
    AddTableColumn(fTable, std::make_unique<TDateTimeColumn>(), text("Дата создания"));
    AddTableColumn(fTable, std::make_unique<TColumn>(), text("Изменил"));
    AddTableColumn(fTable, std::make_unique<TDateTimeColumn>(), text("Дата изменения"));
    AddTableColumn(fTable, std::make_unique<TIntegerColumn>(), QStringLiteral("OD_ID"), false);
    AddTableColumn(fTable, std::make_unique<TIntegerColumn>(), QStringLiteral("OD_DV_ID"), false);
}

// The rows are read into a local vector and moved into fRows only after the query finished. An
// error while reading leaves fRows and fTable as they were; after that, the table is rebuilt from
// fRows.
void TPersonDeviations::Load() {
    EnsureTransaction(fStatement);
    fStatement.Close();
    fStatement.SetSQL(kDeviationsSQL);
    fStatement.ParamByName(QStringLiteral("OW_ID")).SetInteger(fPersonId);
    std::vector<TPersonDeviation> rows;
    for (fStatement.ExecQuery(); !fStatement.Eof(); fStatement.Next()) {
        TPersonDeviation row;
        row.Id = fStatement.Field(dqId).AsInteger();
        row.TypeId = fStatement.Field(dqTypeId).AsInteger();
        row.Code = fStatement.Field(dqCode).AsString().trimmed();
        row.Start = DateTimeOrNull(fStatement.Field(dqStart));
        row.Finish = DateTimeOrNull(fStatement.Field(dqFinish));
        row.WorkOnly = fStatement.Field(dqWorkOnly).AsInteger() != 0;
        // Any OD_LOCK other than '0' counts as locked, matching SetLock, which unlocks rows where
        // OD_LOCK <> '0'.
        row.Locked = fStatement.Field(dqLock).AsString().trimmed() != u'0';
        row.Creator = PersonName(fStatement, dqCreatorId, dqCreator);
        row.Created = DateTimeOrNull(fStatement.Field(dqCreated));
        row.Editor = PersonName(fStatement, dqEditorId, dqEditor);
        row.Edited = DateTimeOrNull(fStatement.Field(dqEdited));
        rows.push_back(std::move(row));
    }
    fStatement.Close();
    fRows = std::move(rows);

    fTable.Clear();
    for (const TPersonDeviation& row : fRows) {
        // The moment cells are left empty here and filled by SetMoment, so each gets both its
        // sortable value and its text.
        fTable.AddRow({row.Code, QVariant(), QVariant(), YesOrEmpty(row.WorkOnly), YesOrEmpty(row.Locked),
                       row.Creator, QVariant(), row.Editor, QVariant(), row.Id, row.TypeId});
        const int index = fTable.RowCount() - 1;
        SetMoment(fTable.Columns(pdcStart), index, row.Start);
        SetMoment(fTable.Columns(pdcFinish), index, row.Finish);
        SetMoment(fTable.Columns(pdcCreated), index, row.Created);
        SetMoment(fTable.Columns(pdcEdited), index, row.Edited);
    }
}

// An index into fRows, which holds the rows in OD_START then OD_ID order, the same order as the
// table rows. Returns -1 when the id was not loaded.
int TPersonDeviations::IndexOfId(int id) const {
    const auto found =
        std::find_if(fRows.begin(), fRows.end(), [id](const TPersonDeviation& row) { return row.Id == id; });
    return found == fRows.end() ? -1 : static_cast<int>(found - fRows.begin());
}

// An operator who is no employee gets every button off. Otherwise each button follows its right;
// Delete, Lock and Unlock need rows, and Replace needs at most one selected row. For example, with
// a locked current row and one row selected, Lock is off and Unlock follows the right.
TDeviationButtons TPersonDeviations::Buttons(int current, int selected) const {
    TDeviationButtons buttons;
    if (!fOperator.IsEmployee())
        return buttons;
    const bool rows = !fRows.empty();
    const bool edit = fOperator.Can(orEditDeviations);
    buttons.Add = edit;
    buttons.Delete = edit && rows;
    buttons.Replace = edit && rows && selected <= 1;
    buttons.Lock = fOperator.Can(orLockDeviations) && rows;
    buttons.Unlock = fOperator.Can(orUnlockDeviations) && rows;
    if (rows) {
        // Locking the current row alone is pointless when it is locked, and so is unlocking it
        // when it is not; with more rows selected the others may still change.
        const bool currentLocked =
            current >= 0 && current < Count() && fRows[static_cast<std::size_t>(current)].Locked;
        if (currentLocked)
            buttons.Lock = buttons.Lock && selected > 1;
        else
            buttons.Unlock = buttons.Unlock && selected > 1;
    }
    return buttons;
}

bool TPersonDeviations::Add(const TDeviationInput& input) {
    // The right and the input are checked before any database work, so a refused or bad input
    // touches nothing. Write checks the right again.
    RequireRight(fOperator, orEditDeviations);
    CheckDeviationInput(input);
    return Write(orEditDeviations, [&] {
        InsertDeviation(fStatement, fPersonId, fOperator, input);
        fStatement.Transaction()->CommitRetaining();
    });
}

bool TPersonDeviations::Replace(int id, const TDeviationInput& input) {
    RequireRight(fOperator, orEditDeviations);
    CheckDeviationInput(input);
    return Write(orEditDeviations, [&] {
        // The row is chosen by OD_ID alone. OD_OW_ID and OD_CREATOR_ID keep their values, and the
        // operator becomes the editor.
        fStatement.SetSQL(
            QStringLiteral("update OWNERDEVIATIONS set OD_DV_ID=:DV_ID,OD_START=:START,OD_FINISH=:FINISH,"
                           "OD_EDITOR_ID=:EDITOR,OD_WORKONLY=:WORKONLY where OD_ID=:OD_ID"));
        fStatement.ParamByName(QStringLiteral("DV_ID")).SetInteger(input.TypeId);
        fStatement.ParamByName(QStringLiteral("START")).SetDateTime(input.Start);
        fStatement.ParamByName(QStringLiteral("FINISH")).SetDateTime(input.Finish);
        BindOperatorPerson(fStatement.ParamByName(QStringLiteral("EDITOR")), fOperator);
        fStatement.ParamByName(QStringLiteral("WORKONLY")).SetInteger(input.WorkOnly ? 1 : 0);
        fStatement.ParamByName(QStringLiteral("OD_ID")).SetInteger(id);
        fStatement.ExecQuery();
        fStatement.Close();
        fStatement.Transaction()->CommitRetaining();
    });
}

bool TPersonDeviations::Delete(std::span<const int> ids) {
    // Write's RequireRight is the only refusal here. An empty span runs no statement but still
    // commits and reloads.
    return Write(orEditDeviations, [&] {
        ExecuteForIds(fStatement, QStringLiteral("delete from OWNERDEVIATIONS where OD_ID in (%1)"), ids, 0);
        fStatement.Transaction()->CommitRetaining();
    });
}

bool TPersonDeviations::Lock(std::span<const int> ids) {
    return Write(orLockDeviations, [&] { SetLock(ids, true); });
}

bool TPersonDeviations::Unlock(std::span<const int> ids) {
    return Write(orUnlockDeviations, [&] { SetLock(ids, false); });
}

void TPersonDeviations::SetLock(std::span<const int> ids, bool lock) {
    // Only rows not yet in the wanted state change: a locked row is never written by a lock, and
    // the editor of a row stays as it was when nothing changes.
    const QString sql =
        QStringLiteral(
            "update OWNERDEVIATIONS set OD_LOCK=?,OD_EDITOR_ID=? where (OD_LOCK %1)and(OD_ID in (%2))")
            .arg(lock ? QStringLiteral("='0'") : QStringLiteral("<>'0'"), QStringLiteral("%1"));
    // The two leading parameters take positions 0 and 1: the new OD_LOCK value and the editor.
    ExecuteForIds(fStatement, sql, ids, 2, [&] {
        fStatement.Param(0).SetString(lock ? QStringLiteral("1") : QStringLiteral("0"));
        BindOperatorPerson(fStatement.Param(1), fOperator);
    });
    fStatement.Transaction()->CommitRetaining();
}

bool TPersonDeviations::Write(TOperatorRight right, const std::function<void()>& write) {
    // The right is checked before the write, so a refusal skips both the write and the reload.
    RequireRight(fOperator, right);
    bool written = false;
    try {
        written = RunDeviationWrite(fStatement, write, fReload);
    } catch (...) {
        // After a failed write the list is read again, so rows changed before the failure or by a
        // conflict are shown. A failing reload is swallowed so that the write's own exception is
        // rethrown.
        try {
            Load();
        } catch (const EZentropError&) {
            // The write's error is the one to report; the list is read again on the next action.
        }
        throw;
    }
    // After a successful write, an error from Load is passed on to the caller.
    Load();
    return written;
}
