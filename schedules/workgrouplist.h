#pragma once

#include "patternpage.h"
#include "workgroupeditor.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class TFbStatement;

// Where the people list follows the work groups: the page sets what it needs. A hook sees the
// change only when it was committed.
struct TWorkGroupPeopleHooks {
    // An edited group's new name, for the rows of its people.
    std::function<void(int groupId, const QString& name)> Renamed;
    // A deleted group, whose people lose group id and name. Its failures are ignored.
    std::function<void(int groupId)> Deleted;
};

// The work group page: the groups in name order, the dialog it opens and the changes it makes.
// After every change the grid is read again; the page then makes the affected group current
// (IndexOfId) and lets the main window rebuild its work group branch, in every case.
class TWorkGroupList : public TTemplatePage<TWorkGroupRow> {
public:
    // statement: the page's statement ("Требуется IBSQL" without one); hasWorkGroupFlags: the
    // global option telling the extended work group schema; reload: the session's step after an
    // update conflict (none: the transaction is restarted).
    TWorkGroupList(TFbStatement* statement, bool hasWorkGroupFlags, TReloadAfterConflict reload = {});

    void SetPeopleHooks(TWorkGroupPeopleHooks hooks) { fPeople = std::move(hooks); }

    void Load() override;
    using TTemplatePage::IndexOfId;
    bool HasWorkGroupFlags() const { return fHasFlags; }

    // The visible columns' captions: "Группы", "Расписание", "Дата начала действия расписания".
    static QString NameCaption();
    static QString PatternCaption();
    static QString StartCaption();

    // A dialog's data for the mode: empty with start date today for emAdd, filled from source for
    // emEdit and emAddCopy.
    std::unique_ptr<TWorkGroupEditor> OpenEditor(TTemplateEditMode mode,
                                                 const TWorkGroupRow* source = nullptr,
                                                 const QDate& today = QDate::currentDate());
    // Saves the dialog's group as one change and reads the grid again. crRefused: the name is
    // taken (message shown, the dialog opens again with the input); crConflict: another user
    // changed the data (message shown).
    TChangeResult Save(TWorkGroupEditor& editor);
    // Deletes the groups (no question); their schedules and zone rows go with them. A group that
    // still has people is refused with its message (crRefused), and nothing is deleted.
    TChangeResult Delete(std::span<const int> ids);

private:
    bool fHasFlags;
    TWorkGroupPeopleHooks fPeople;
};
