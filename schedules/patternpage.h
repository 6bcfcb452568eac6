#pragma once

#include "patternsql.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

class TFbStatement;

// What every template page (patterns, holidays, reactions, work groups) shares: the statement it
// is given, the session's step after an update conflict, and its rows, read again after every
// change however the change ended.
template <class TRow> class TTemplatePage {
public:
    virtual ~TTemplatePage() = default;
    TTemplatePage(const TTemplatePage&) = delete;
    TTemplatePage& operator=(const TTemplatePage&) = delete;

    // Reads the rows.
    virtual void Load() = 0;
    const std::vector<TRow>& Rows() const { return fRows; }
    int Count() const { return static_cast<int>(fRows.size()); }

protected:
    // statement: the page's statement, on the main window's read-write transaction ("Требуется
    // IBSQL" without one); reload: the session's step after an update conflict (none: the
    // transaction is restarted).
    TTemplatePage(TFbStatement* statement, TReloadAfterConflict reload)
        : fStatement(TemplateSql::RequireStatement(statement)), fReload(std::move(reload)) {}

    // Runs change as one change of the page, committed retaining, then reads the rows again.
    TChangeResult Change(const std::function<void()>& change, const TRefusal& refusal = {}) {
        return TemplateSql::RunPageChange(
            fStatement, fReload, change, [this] { Load(); }, refusal);
    }
    TChangeResult ChangeBy(const QString& sql, const TRefusal& refusal = {}) {
        return Change([this, &sql] { TemplateSql::Execute(fStatement, sql); }, refusal);
    }

    // Saves an editor's template (its Write) as one change; a name already taken is refused with
    // the editor's DuplicateNameText.
    template <class TEditor> TChangeResult SaveEditor(TEditor& editor) {
        return Change([this, &editor] { editor.Write(fStatement); },
                      TemplateSql::Duplicate(TEditor::DuplicateNameText()));
    }

    // The row with the key, -1 when there is none (pages whose rows carry an Id).
    int IndexOfId(int id) const {
        const auto found =
            std::find_if(fRows.begin(), fRows.end(), [id](const TRow& row) { return row.Id == id; });
        return found == fRows.end() ? -1 : static_cast<int>(found - fRows.begin());
    }

    TFbStatement& fStatement;
    TReloadAfterConflict fReload;
    std::vector<TRow> fRows;
};
