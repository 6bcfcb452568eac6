#pragma once

#include "patterneditor.h"
#include "patternpage.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

class TFbStatement;

// One row of the pattern page's grid (SP_ID hidden).
struct TPatternListRow {
    int Id = 0;
    QString Name;
    QChar Type;     // "P" periodic, anything else ordinary
    int Length = 1; // days
};

// The pattern page: the patterns, the editors it opens and the changes it makes. After every
// change the rows are read again; the page then makes the affected pattern current (IndexOfId).
//
//   TPatternList patterns(&page.IBSQL(), reloadAfterConflict);
//   patterns.Load();
//   auto editor = patterns.OpenEditor(emEdit, patterns.Rows()[row].Id);
//   while (dialog.Exec(*editor) && patterns.Save(*editor) == crRefused)
//       ;                                     // a taken name: the dialog again, input kept
//   select(patterns.IndexOfId(editor->PatternId()));
class TPatternList : public TTemplatePage<TPatternListRow> {
public:
    // statement: the page's statement ("Требуется IBSQL" without one); reload: the session's step
    // after an update conflict (none: the transaction is restarted).
    explicit TPatternList(TFbStatement* statement, TReloadAfterConflict reload = {})
        : TTemplatePage(statement, std::move(reload)) {}

    void Load() override;
    using TTemplatePage::IndexOfId;

    // Column captions ("Имя шаблона", "Тип расписания", "Длина расписания") and the type column's
    // text ("Периодичное" for "P", "Обычное" otherwise), translated.
    static QString NameCaption();
    static QString TypeCaption();
    static QString LengthCaption();
    static QString TypeText(QChar type);

    // An editor filled for the mode: empty for emAdd, from pattern id for emEdit and emAddCopy.
    std::unique_ptr<TPatternEditor> OpenEditor(TTemplateEditMode mode, int id = 0);
    // Saves the editor's pattern as one change and reads the rows again. crRefused: the name
    // is taken (message shown, the dialog opens again with the input); crConflict: another user
    // changed the data (message shown, the dialog closes).
    TChangeResult Save(TPatternEditor& editor);
    // Deletes the patterns (no question); their intervals and reactions go with them.
    TChangeResult Delete(std::span<const int> ids);
};
