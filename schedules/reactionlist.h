#pragma once

#include "patternpage.h"
#include "reactioneditor.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

class TFbStatement;

// One name of the reaction page's list.
struct TReactionListRow {
    int Id = 0;
    QString Name;
};

// The reaction page: the reactions by name, the editors it opens and the changes it makes. After
// every change the list is read again; the page then selects the affected reaction (IndexOfId).
class TReactionList : public TTemplatePage<TReactionListRow> {
public:
    // statement: the page's statement ("Требуется IBSQL" without one); reload: the session's step
    // after an update conflict (none: the transaction is restarted).
    explicit TReactionList(TFbStatement* statement, TReloadAfterConflict reload = {})
        : TTemplatePage(statement, std::move(reload)) {}

    void Load() override;
    using TTemplatePage::IndexOfId;

    // An editor filled for the mode: empty for emAdd, from reaction id for emEdit and emAddCopy.
    std::unique_ptr<TReactionEditor> OpenEditor(TTemplateEditMode mode, int id = 0);
    // Saves the editor's reaction as one change and reads the list again. crRefused: the name
    // is taken (message shown, the dialog opens again with the input); crConflict: another user
    // changed the data (message shown).
    TChangeResult Save(TReactionEditor& editor);
    // Deletes the reactions (no question); their special schedules and the pattern reactions
    // that name them go with them.
    TChangeResult Delete(std::span<const int> ids);
};
