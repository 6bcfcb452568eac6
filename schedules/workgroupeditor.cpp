/*
 * Holds one work group's dialog state and turns it into SQL. Load reads the pattern choices and
 * copies a source row's fields, or takes today's date when there is no source; CheckCanClose
 * checks the fields for the dialog, and Write runs the insert or update, then the zone exclusions,
 * inside the caller's transaction. The mode fixed at construction picks Insert or Update and
 * decides whether a copy takes the source's generation state and schedule rows; fHasFlags decides
 * whether WG_FLAGS and the zones are touched at all. The name goes in as a bound parameter, while
 * ids, dates and the flag are formatted into the SQL text.
 */
#include "workgroupeditor.h"

#include "confirms.h"
#include "fbstatement.h"
#include "messagebox.h"
#include "scheduleperiod.h"
#include "translation.h"

#include <algorithm>

using namespace TemplateSql;

namespace {

// The SQL NULL literal spliced into statements where an optional value is absent.
const QString kNull = QStringLiteral("NULL");

} // namespace

TWorkGroupEditor::TWorkGroupEditor(TTemplateEditMode mode, bool hasWorkGroupFlags)
    : fMode(mode), fHasFlags(hasWorkGroupFlags) {}

QString TWorkGroupEditor::Caption() const {
    return TranslateText(fMode == emAdd ? QStringLiteral("Настройка новой рабочей группы")
                                        : QStringLiteral("Настройка рабочей группы"));
}

QString TWorkGroupEditor::NoPatternText() {
    return TranslateText(QStringLiteral("<нет расписания>"));
}

void TWorkGroupEditor::Load(TFbStatement& statement, const TWorkGroupRow* source, const QDate& today) {
    fChoices.clear();
    Execute(statement, QStringLiteral("select SP_ID,SP_NAME from W$SHEDULE_PATTERNS order by 2"));
    for (; !statement.Eof(); statement.Next())
        fChoices.push_back({statement.Field(0).AsInteger(), TrimRight(statement.Field(1).AsString())});
    // Closed before the zones reuse the same statement.
    statement.Close();

    // For a copy fGroupId holds the source's id, which Insert needs to copy its schedule rows;
    // fStoredStart is set only for emEdit, so a copy's older start must still be a program day.
    if (fMode != emAdd && source) {
        fGroupId = source->Id;
        fName = source->Name;
        fPatternId = source->PatternId;
        fStart = source->Start;
        if (fMode == emEdit)
            fStoredStart = source->Start;
        fIgnoreIntermediate = (source->Flags & kIgnoreIntermediateFlag) != 0;
        fSourceLast = source->Last;
        fSourcePatternDay = source->PatternDay;
    } else {
        fStart = today;
    }
    if (fHasFlags)
        fZones.Load(statement, fMode == emAdd ? -1 : fGroupId);
}

// Example: choices with ids 4 and 9; pattern 9 gives 2, pattern 5 gives -1, no pattern gives 0.
int TWorkGroupEditor::PatternIndex() const {
    if (!fPatternId)
        return 0;
    const auto found = std::find_if(fChoices.begin(), fChoices.end(), [this](const TPatternChoice& choice) {
        return choice.Id == *fPatternId;
    });
    return found == fChoices.end() ? -1 : static_cast<int>(found - fChoices.begin()) + 1;
}

// Valid indices run from 0 to the number of choices; with two choices index 2 takes fChoices[1],
// and 3 raises ERangeError.
void TWorkGroupEditor::SetPatternIndex(int index) {
    if (index < 0 || index > static_cast<int>(fChoices.size()))
        throw ERangeError::InvalidIndex(index);
    fPatternId =
        index == 0 ? std::nullopt : std::optional<int>(fChoices[static_cast<std::size_t>(index - 1)].Id);
}

// Checked in order name, start date, zones; the first failure stops the rest, and the zone
// question only lets the dialog close on Yes.
bool TWorkGroupEditor::CheckCanClose(TConfirms& confirms) const {
    if (!NameGiven(fName, NoNameText()))
        return false;
    if (!StartAccepted()) {
        AppMessageBox(StartRangeText(), mbIconWarning | mbOK);
        return false;
    }
    // Without the extended schema there is no zone list to tick, so there is nothing to ask.
    if (!fHasFlags || fZones.AnyChecked())
        return true;
    return confirms.ConfirmAppMessageBox(
               CONFIRM_WORKZONES, mrYes,
               TranslateText(QStringLiteral("Вы не отметили ни одной рабочей зоны.\r\nПродолжить?")),
               mbYesNo | mbIconWarning | mbDefButton2) == mrYes;
}

// fStoredStart stays invalid for add and copy, so there only IsProgramDay counts.
bool TWorkGroupEditor::StartAccepted() const {
    // A group saved with an older start keeps it when only its other fields change.
    return IsProgramDay(fStart) || (fStoredStart.isValid() && fStart == fStoredStart);
}

QString TWorkGroupEditor::NoNameText() {
    return TranslateText(QStringLiteral("Необходимо ввести название группы."));
}

QString TWorkGroupEditor::StartRangeText() {
    return TranslateText(QStringLiteral("Дата начала действия расписания должна быть ")) + ProgramDaysText() +
           u'.';
}

QString TWorkGroupEditor::DuplicateNameText() {
    return TranslateText(QStringLiteral("Рабочая группа с таким именем уже существует, измените имя."));
}

QString TWorkGroupEditor::PatternValue() const {
    return fPatternId ? QString::number(*fPatternId) : kNull;
}

// The name and start checks are repeated here and raise instead of showing a message, before
// anything is executed.
void TWorkGroupEditor::Write(TFbStatement& statement) {
    RequireName(fName, NoNameText());
    if (!StartAccepted())
        throw ETemplateError(StartRangeText());
    Begin(statement);
    if (fMode == emEdit)
        Update(statement);
    else
        Insert(statement);
    // After Insert, fGroupId is already the new group's id, so the exclusions go to the new row.
    if (fHasFlags)
        fZones.WriteExclusions(statement, fGroupId);
}

// Only a copy carries the source's WG_LAST and WG_PATTERNDAY; a plain add writes NULL for both.
void TWorkGroupEditor::Insert(TFbStatement& statement) {
    const bool copy = fMode == emAddCopy;
    const QString last = copy && fSourceLast ? QuotedDateTime(*fSourceLast) : kNull;
    const QString patternDay = copy && fSourcePatternDay ? QString::number(*fSourcePatternDay) : kNull;
    // An older database has no WG_FLAGS: the same insert without it.
    const QString sql =
        QStringLiteral("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START,WG_LAST,WG_PATTERNDAY%1) "
                       "values (:WG_NAME,%2,%3,%4,%5%6)")
            .arg(fHasFlags ? QStringLiteral(",WG_FLAGS") : QString(), PatternValue(), QuotedDate(fStart),
                 last, patternDay,
                 fHasFlags ? u',' + QString::number(fIgnoreIntermediate ? kIgnoreIntermediateFlag : 0)
                           : QString());
    // The source id is kept because fGroupId is overwritten with the new id, and the schedule copy
    // below needs both.
    const int sourceId = fGroupId;
    fGroupId =
        InsertNamed(statement, sql, QStringLiteral("select WG_ID from workgroups where WG_NAME=:WG_NAME"),
                    QStringLiteral("WG_NAME"), fName);

    if (copy)
        Execute(statement,
                QStringLiteral("insert into w$zentrops (wt_wg_id,wt_day,wt_time,wt_type) select %1,wt_day,"
                               "wt_time,wt_type from w$zentrops where wt_wg_id=%2")
                    .arg(fGroupId)
                    .arg(sourceId));
}

// With flags the text has four placeholders, without them three. The first arg fills pattern and
// date, then the flag fills %3, and the id fills whichever is left lowest: %4 with flags, %3
// without.
void TWorkGroupEditor::Update(TFbStatement& statement) {
    const QString sql =
        fHasFlags
            ? QStringLiteral("update WORKGROUPS set WG_NAME=:WG_NAME,WG_SP_ID=%1,WG_START=%2,WG_FLAGS='%3' "
                             "where WG_ID=%4")
            : QStringLiteral("update WORKGROUPS set WG_NAME=:WG_NAME,WG_SP_ID=%1,WG_START=%2 where WG_ID=%3");
    QString text = sql.arg(PatternValue(), QuotedDate(fStart));
    if (fHasFlags)
        text = text.arg(fIgnoreIntermediate ? kIgnoreIntermediateFlag : 0);
    ExecuteNamed(statement, text.arg(fGroupId), QStringLiteral("WG_NAME"), fName);
    // Deletes the group's W$WORKZONES rows before Write rewrites its exclusions.
    if (fHasFlags)
        Execute(statement, QStringLiteral("delete from W$WORKZONES where WZ_WG_ID=%1").arg(fGroupId));
}
