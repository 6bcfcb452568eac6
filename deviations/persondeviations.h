#pragma once

#include "deviationinput.h"
#include "deviationoperator.h"
#include "phisicaltable.h"
#include "updateconflict.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <span>
#include <vector>

class TFbStatement;

// The person a deviation dialog works for, as its panel shows them.
struct TPersonCard {
    int Id = 0;
    QString Name;            // "ФИО:" — last name and initials
    QString PersonnelNumber; // "Табельный номер:" — the personnel-number column of the options
    QString Job;             // "Должность:" (JD_NAME)
    QString Worksite;        // "Подразделение:" (WS_NAME)
    QString Subdivision;     // "Отдел:" (SDV_NAME)
};

// Reads the card of a person; tabFieldName is the options' personnel-number column (one of the
// OWNER columns the options accept, never user text). Raises EDeviationError when there is no such
// person.
TPersonCard LoadPersonCard(TFbStatement& statement, int personId, const QString& tabFieldName);

// One stored deviation of the person.
struct TPersonDeviation {
    int Id = 0;     // OD_ID
    int TypeId = 0; // OD_DV_ID
    QString Code;   // DV_CODE
    QDateTime Start;
    QDateTime Finish;
    bool WorkOnly = false;
    bool Locked = false;
    QString Creator; // last name and initials of the creator's person, empty when none
    QDateTime Created;
    QString Editor;
    QDateTime Edited;
};

// The columns of the dialog's list, in this order; the last two are hidden.
enum TPersonDeviationColumn {
    pdcCode,     // "Код"
    pdcStart,    // "Начало"
    pdcFinish,   // "Конец"
    pdcWorkOnly, // "Раб. время": "Да" or empty
    pdcLocked,   // "Блок.": "Да" or empty
    pdcCreator,  // "Создал"
    pdcCreated,  // "Дата создания"
    pdcEditor,   // "Изменил"
    pdcEdited,   // "Дата изменения"
    pdcId,       // OD_ID (hidden)
    pdcTypeId,   // OD_DV_ID (hidden)
    pdcColumnCount
};
constexpr int kVisiblePersonDeviationColumns = pdcId;

// Which buttons of the deviation dialog are enabled.
struct TDeviationButtons {
    bool Add = false;
    bool Replace = false;
    bool Delete = false;
    bool Lock = false;
    bool Unlock = false;
    bool operator==(const TDeviationButtons&) const = default;
};

// Runs a deviation write on the statement's transaction (started when needed; write commits what
// it wrote) with the error handling every deviation write shares: an update conflict shows the
// conflict message, runs reload (a restart of the transaction when none is given) and gives false;
// a database exception (a trigger refusing a locked deviation) is rolled back retaining and raised
// as EDeviationError with FormatServerException's text; any other error is rolled back retaining
// and passed on.
bool RunDeviationWrite(TFbStatement& statement, const std::function<void()>& write,
                       const TReloadAfterConflict& reload = {});

// The insert of one deviation of the person, the operator's person (or NULL) as its creator; every
// value bound. Runs on the statement's current transaction and commits nothing.
void InsertDeviation(TFbStatement& statement, int personId, const TDeviationOperator& op,
                     const TDeviationInput& input);

// The deviations of one person and every write of the deviation dialog, on the page's statement
// and its transaction (started when needed, committed retaining after a write).
//
// Every write checks its right first (EDeviationError). Then:
//   - an update conflict shows the conflict message, runs reload (a restart of the transaction
//     when none is given) and the write returns false;
//   - a database exception (a trigger refusing a locked deviation) is rolled back retaining and
//     raised as EDeviationError with FormatServerException's text;
//   - any other error is rolled back retaining and passed on.
// In every case the list is read again before the write returns or raises. IDs go into the
// statements as bound parameters (in chunks, so any number of selected rows works).
class TPersonDeviations {
public:
    TPersonDeviations(TFbStatement& statement, int personId, const TDeviationOperator& op,
                      TReloadAfterConflict reload = {});

    int PersonId() const { return fPersonId; }

    // Reads the person's deviations, ordered by start.
    void Load();
    const std::vector<TPersonDeviation>& Rows() const { return fRows; }
    int Count() const { return static_cast<int>(fRows.size()); }
    // The row with that OD_ID, -1 when there is none.
    int IndexOfId(int id) const;
    // The rows as a table with the columns above, for the dialog's grid (rebuilt by Load).
    const TPhisicalTable& Table() const { return fTable; }

    // The button rules after every change and move: current is the current row (-1 none),
    // selected the number of selected rows.
    TDeviationButtons Buttons(int current, int selected) const;

    // "Добавить": a new deviation of the person, the operator's person as its creator.
    bool Add(const TDeviationInput& input);
    // "Заменить": the deviation id takes the input, the operator's person as its editor.
    bool Replace(int id, const TDeviationInput& input);
    // "Удалить": no question is asked.
    bool Delete(std::span<const int> ids);
    // "Заблокировать" / "Разблокировать": only the rows not yet locked / locked change.
    bool Lock(std::span<const int> ids);
    bool Unlock(std::span<const int> ids);

private:
    bool Write(TOperatorRight right, const std::function<void()>& write);
    void SetLock(std::span<const int> ids, bool lock);

    TFbStatement& fStatement;
    int fPersonId;
    TDeviationOperator fOperator;
    TReloadAfterConflict fReload;
    std::vector<TPersonDeviation> fRows;
    TPhisicalTable fTable;
};
