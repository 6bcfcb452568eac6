/*
 * Fills the pattern grid from W$SHEDULE_PATTERNS and hands editing to TPatternEditor. OpenEditor
 * loads an editor through the page's own statement. Save and Delete run as page changes that
 * commit retaining and then read the rows again.
 */
#include "patternlist.h"

#include "fbstatement.h"
#include "translation.h"

using namespace TemplateSql;

void TPatternList::Load() {
    fRows.clear();
    Execute(fStatement, QStringLiteral("SELECT SP_ID,SP_NAME,SP_TYPE,SP_LENGTH from W$SHEDULE_PATTERNS"));
    for (; !fStatement.Eof(); fStatement.Next()) {
        // An empty SP_TYPE becomes a null QChar, which TypeText shows as ordinary, like any value
        // other than P.
        const QString type = fStatement.Field(2).AsString();
        fRows.push_back({fStatement.Field(0).AsInteger(), TrimRight(fStatement.Field(1).AsString()),
                         type.isEmpty() ? QChar() : type.front(), fStatement.Field(3).AsInteger()});
    }
    fStatement.Close();
}

QString TPatternList::NameCaption() {
    return TranslateText(QStringLiteral("Имя шаблона"));
}

QString TPatternList::TypeCaption() {
    return TranslateText(QStringLiteral("Тип расписания"));
}

QString TPatternList::LengthCaption() {
    return TranslateText(QStringLiteral("Длина расписания"));
}

QString TPatternList::TypeText(QChar type) {
    return TranslateText(type == u'P' ? QStringLiteral("Периодичное") : QStringLiteral("Обычное"));
}

std::unique_ptr<TPatternEditor> TPatternList::OpenEditor(TTemplateEditMode mode, int id) {
    auto editor = std::make_unique<TPatternEditor>(mode);
    editor->Load(fStatement, id);
    return editor;
}

TChangeResult TPatternList::Save(TPatternEditor& editor) {
    return SaveEditor(editor);
}

TChangeResult TPatternList::Delete(std::span<const int> ids) {
    // With nothing to delete, crDone comes back at once, with no transaction started and no reload
    // of the rows.
    if (ids.empty())
        return crDone;
    return ChangeBy(QStringLiteral("delete from W$SHEDULE_PATTERNS where ") +
                    IdCondition(QStringLiteral("SP_ID"), ids));
}
