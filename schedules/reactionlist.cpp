/*
 * Lists reactions by name and opens, saves and deletes them through the TTemplatePage helpers.
 * Load rebuilds fRows from scratch, sorted by the name column, with trailing blanks trimmed from
 * each name.
 */
#include "reactionlist.h"

#include "fbstatement.h"

using namespace TemplateSql;

void TReactionList::Load() {
    fRows.clear();
    Execute(fStatement, QStringLiteral("select SD_ID, SD_NAME from W$SHORT_DAYS order by 2"));
    for (; !fStatement.Eof(); fStatement.Next())
        fRows.push_back({fStatement.Field(0).AsInteger(), TrimRight(fStatement.Field(1).AsString())});
    fStatement.Close();
}

std::unique_ptr<TReactionEditor> TReactionList::OpenEditor(TTemplateEditMode mode, int id) {
    auto editor = std::make_unique<TReactionEditor>(mode);
    if (mode != emAdd)
        editor->Load(fStatement, id);
    return editor;
}

TChangeResult TReactionList::Save(TReactionEditor& editor) {
    return SaveEditor(editor);
}

TChangeResult TReactionList::Delete(std::span<const int> ids) {
    // An empty selection runs no statement.
    if (ids.empty())
        return crDone;
    return ChangeBy(QStringLiteral("delete from W$SHORT_DAYS where SD_ID in(%1)").arg(JoinIds(ids)));
}
