/*
 * Loads and changes the work group table for the page. Load reads every group, joined with its
 * pattern's name, into fRows in name order, taking WG_FLAGS only with the extended schema.
 * OpenEditor creates and loads an editor over the same statement. Save and Delete leave the
 * database work to the base page's SaveEditor and ChangeBy and call the people hooks only when the
 * result is crDone.
 */
#include "workgrouplist.h"

#include "fberror.h"
#include "fbstatement.h"
#include "translation.h"

using namespace TemplateSql;

TWorkGroupList::TWorkGroupList(TFbStatement* statement, bool hasWorkGroupFlags, TReloadAfterConflict reload)
    : TTemplatePage(statement, std::move(reload)), fHasFlags(hasWorkGroupFlags) {}

void TWorkGroupList::Load() {
    fRows.clear();
    // The left outer join keeps groups without a pattern, with a null pattern name.
    Execute(fStatement,
            QStringLiteral("select WG_ID,WG_SP_ID,WG_NAME,SP_NAME,WG_START,WG_LAST,WG_PATTERNDAY%1 from "
                           "WORKGROUPS left outer join W$SHEDULE_PATTERNS on "
                           "(WORKGROUPS.WG_SP_ID=W$SHEDULE_PATTERNS.SP_ID) order by 3")
                .arg(fHasFlags ? QStringLiteral(",WG_FLAGS") : QString()));
    for (; !fStatement.Eof(); fStatement.Next()) {
        TWorkGroupRow row;
        row.Id = fStatement.Field(0).AsInteger();
        if (!fStatement.Field(1).IsNull())
            row.PatternId = fStatement.Field(1).AsInteger();
        row.Name = TrimRight(fStatement.Field(2).AsString());
        row.PatternName = TrimRight(fStatement.Field(3).AsString());
        row.Start = fStatement.Field(4).AsDate();
        if (!fStatement.Field(5).IsNull())
            row.Last = fStatement.Field(5).AsDateTime();
        if (!fStatement.Field(6).IsNull())
            row.PatternDay = fStatement.Field(6).AsInteger();
        // Field 7 exists only when WG_FLAGS was added to the select.
        if (fHasFlags)
            row.Flags = fStatement.Field(7).AsInteger();
        fRows.push_back(std::move(row));
    }
    fStatement.Close();
}

QString TWorkGroupList::NameCaption() {
    return TranslateText(QStringLiteral("Группы"));
}

QString TWorkGroupList::PatternCaption() {
    return TranslateText(QStringLiteral("Расписание"));
}

QString TWorkGroupList::StartCaption() {
    return TranslateText(QStringLiteral("Дата начала действия расписания"));
}

std::unique_ptr<TWorkGroupEditor>
TWorkGroupList::OpenEditor(TTemplateEditMode mode, const TWorkGroupRow* source, const QDate& today) {
    auto editor = std::make_unique<TWorkGroupEditor>(mode, fHasFlags);
    editor->Load(fStatement, source, today);
    return editor;
}

// Only an edited group reports a rename to the people hook.
TChangeResult TWorkGroupList::Save(TWorkGroupEditor& editor) {
    const TChangeResult result = SaveEditor(editor);
    if (result == crDone && editor.Mode() == emEdit && fPeople.Renamed)
        fPeople.Renamed(editor.GroupId(), editor.Name());
    return result;
}

// An empty id list returns crDone without touching the database.
TChangeResult TWorkGroupList::Delete(std::span<const int> ids) {
    if (ids.empty())
        return crDone;
    const TRefusal hasPeople{
        EFbError::ForeignKey,
        TranslateText(
            QStringLiteral("В базе данных есть люди, принадлежащие этой рабочей группе. Удаление "
                           "невозможно.\r\nЧтобы удалить эту рабочую группу, поместите людей, входящих в "
                           "эту группу в другую группу."))};
    // One statement for all ids, so a single group with people refuses the whole batch through the
    // foreign key message.
    const TChangeResult result =
        ChangeBy(QStringLiteral("delete from WORKGROUPS where ") + IdCondition(QStringLiteral("WG_ID"), ids),
                 hasPeople);
    if (result == crDone && fPeople.Deleted) {
        // Each hook failure is swallowed, so the other ids are still reported and the result stays
        // crDone.
        for (const int id : ids) {
            try {
                fPeople.Deleted(id);
            } catch (...) {
                // The people list catches up when it is read again.
            }
        }
    }
    return result;
}
