/*
 * Loads and saves the main options section of the settings file, finds the owner column that
 * serves as the personnel number, probes which optional tables the database has and reads the
 * operator's place and rights. InitGlobalOptions runs these in order: binding Confirms to the
 * settings file, reading the options, checking or detecting the personnel-number column, the table
 * probes, then the operator's owner, place and rights. Each guarded step fails on its own and
 * leaves its values as they were or at their reset defaults.
 */
#include "globaloptions.h"

#include "chinifile.h"
#include "confirms.h"
#include "fbstatement.h"
#include "ibnoperator.h"
#include "metadatacache.h"
#include "relation.h"
#include "typelist.h"

#include <exception>

namespace {

const QString kSection = QStringLiteral("MAIN_OPTIONS");
const QString kIdent1 = QStringLiteral("OW_IDENT1");
const QString kIdent2 = QStringLiteral("OW_IDENT2");

// Out-of-range values fall back to otherwise rather than being clamped: InRange(7, 0, 6, 0) gives
// 0, not 6.
int InRange(int value, int first, int last, int otherwise) {
    return value >= first && value <= last ? value : otherwise;
}

// Runs one step of the start-up; a failure ends that step only, without a message.
template <typename Step> void Guarded(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

QString PersonnelNumberCaption() {
    return QStringLiteral("Табельный номер");
}

// Each candidate of the OWNER relation in turn, as (column name, presentation); stops when visit
// returns true.
template <typename Visit> void ForEachCandidate(const TRelation* owner, Visit visit) {
    // No relation or no mark type means no candidates; a candidate is a mark whose presentation is
    // shown by default.
    if (!owner || !owner->FMarkType)
        return;
    for (const TMark* mark : owner->FMarkType->FMarkList) {
        if (mark->FRField && mark->FRField->ShownByDefault() && visit(mark->FName, *mark->FRField))
            return;
    }
}

int IntegerOrMinusOne(const TFbField& field) {
    // A NULL column reads as -1, the same value the callers use for not found.
    return field.IsNull() ? -1 : field.AsInteger();
}

} // namespace

TGlobalOptions& GlobalOptions() {
    static TGlobalOptions options;
    return options;
}

// Bits 2, 4, 8 and 16 each grant viewing deviations along with their own right, while 64 grants
// locking by date alone; other bits are ignored. Example: right1 = 12 (4 | 8) gives view, edit and
// lock.
TOperatorRights OperatorRightsFromMask(int right1) {
    TOperatorRights rights;
    if (right1 & 2)
        rights |= orViewDeviations;
    if (right1 & 4)
        rights |= orViewDeviations | orEditDeviations;
    if (right1 & 8)
        rights |= orViewDeviations | orLockDeviations;
    if (right1 & 16)
        rights |= orViewDeviations | orUnlockDeviations;
    if (right1 & 64)
        rights |= orLockByDate;
    return rights;
}

void LoadOptionsFromIni(const TChINIFile& settings, TGlobalOptions& options) {
    // RepAutoTime outside 0..6, such as 9, reads as 0.
    options.RepAutoTime = InRange(settings.ReadInteger(kSection, QStringLiteral("RepAutoTime"), 0), 0, 6, 0);
    options.LatingType =
        settings.ReadBool(kSection, QStringLiteral("LatingType"), false) ? ltWholeDay : ltEveryInterval;
    // A stored 1 picks tmIdent1, 0 tmIdent2, 3 tmNamed; a missing key or any other number gives
    // tmAutomatic.
    switch (settings.ReadInteger(kSection, QStringLiteral("TabMethod"), tmAutomatic)) {
    case 1:
        options.TabMethod = tmIdent1;
        break;
    case 0:
        options.TabMethod = tmIdent2;
        break;
    case 3:
        options.TabMethod = tmNamed;
        break;
    default:
        options.TabMethod = tmAutomatic;
        break;
    }
    // ShowPasses outside 0..3 reads as 3, the same as a missing key.
    options.ShowPasses = InRange(settings.ReadInteger(kSection, QStringLiteral("ShowPasses"), 3), 0, 3, 3);
    // These two default to what options already holds, so a missing key keeps the current value.
    options.NoOwnerRefresh =
        settings.ReadBool(kSection, QStringLiteral("NoOwnerRefresh"), options.NoOwnerRefresh);
    options.MarkWorkDays = settings.ReadBool(kSection, QStringLiteral("MarkWorkDays"), options.MarkWorkDays);
    options.DepStringMode =
        InRange(settings.ReadInteger(kSection, QStringLiteral("DepStringMode"), 0), 0, 3, 0);
    options.DepStringDivider =
        settings.ReadString(kSection, QStringLiteral("DepStringDivider"), QStringLiteral("."));
    // An empty divider written in the file is replaced too, not only a missing key.
    if (options.DepStringDivider.isEmpty())
        options.DepStringDivider = QStringLiteral(".");
    // Automatic mode leaves TabFieldName alone here; InitGlobalOptions fills it by detection. For
    // tmNamed a missing TabName keeps the current name.
    if (options.TabMethod == tmIdent1)
        options.TabFieldName = kIdent1;
    else if (options.TabMethod == tmIdent2)
        options.TabFieldName = kIdent2;
    else if (options.TabMethod == tmNamed)
        options.TabFieldName = settings.ReadString(kSection, QStringLiteral("TabName"), options.TabFieldName);
}

void SaveOptionsToIni(TChINIFile& settings, const TGlobalOptions& options) {
    // TabName is written only for a named column, so an older TabName stays in the file under the
    // other methods.
    if (options.TabMethod == tmNamed)
        settings.WriteString(kSection, QStringLiteral("TabName"), options.TabFieldName);
    settings.WriteInteger(kSection, QStringLiteral("TabMethod"), options.TabMethod);
    settings.WriteInteger(kSection, QStringLiteral("ShowPasses"), options.ShowPasses);
    settings.WriteBool(kSection, QStringLiteral("NoOwnerRefresh"), options.NoOwnerRefresh);
    settings.WriteBool(kSection, QStringLiteral("MarkWorkDays"), options.MarkWorkDays);
    settings.WriteInteger(kSection, QStringLiteral("DepStringMode"), options.DepStringMode);
    settings.WriteString(kSection, QStringLiteral("DepStringDivider"), options.DepStringDivider);
    settings.WriteInteger(kSection, QStringLiteral("RepAutoTime"), options.RepAutoTime);
    settings.WriteBool(kSection, QStringLiteral("LatingType"), options.LatingType == ltWholeDay);
}

QList<TPersonnelNumberField> PersonnelNumberCandidates(const TRelation* owner) {
    QList<TPersonnelNumberField> fields;
    // Every candidate in mark order with its caption; returning false never stops the walk.
    ForEachCandidate(owner, [&fields](const QString& name, const TRField& presentation) {
        fields.append({name, presentation.FFCaption});
        return false;
    });
    return fields;
}

bool IsPersonnelNumberCandidate(const TRelation* owner, const QString& fieldName) {
    // Only the first column of that name counts, whether or not it is a candidate.
    if (!owner || !owner->FMarkType)
        return false;
    for (const TMark* mark : owner->FMarkType->FMarkList) {
        if (mark->FName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return mark->FRField && mark->FRField->ShownByDefault();
    }
    return false;
}

// Among candidates whose caption matches PersonnelNumberCaption() case-insensitively, OW_IDENT1 or
// OW_IDENT2 wins at once; otherwise the first other match is taken. Example: EMP_NO then
// OW_IDENT2, both so captioned, give OW_IDENT2. On false fieldName is left unchanged; on true it
// is upper-cased.
bool DetectPersonnelNumberField(const TRelation* owner, QString& fieldName) {
    QString found;
    QString other;
    ForEachCandidate(owner, [&](const QString& name, const TRField& presentation) {
        if (presentation.FFCaption.compare(PersonnelNumberCaption(), Qt::CaseInsensitive) != 0)
            return false;
        if (name.compare(kIdent1, Qt::CaseInsensitive) == 0 ||
            name.compare(kIdent2, Qt::CaseInsensitive) == 0) {
            found = name;
            return true;
        }
        if (other.isEmpty())
            other = name;
        return false;
    });
    if (found.isEmpty())
        found = other;
    if (found.isEmpty())
        return false;
    fieldName = found.toUpper();
    return true;
}

// Tells whether sql executes, used as a probe of whether a table or column exists; the statement
// is closed on both paths and keeps the new SQL.
bool StatementRuns(TFbStatement& statement, const QString& sql) {
    try {
        statement.Close();
        statement.SetSQL(sql);
        statement.ExecQuery();
        statement.Close();
        return true;
    } catch (const std::exception&) {
        statement.Close();
        return false;
    }
}

// True when SYS_ID can be selected from INT$SYS.
bool ProbeIntSysPresent(TFbStatement& statement) {
    return StatementRuns(statement, QStringLiteral("SELECT SYS_ID\r\nFROM INT$SYS"));
}

// Reads the owner's worksite, and its subdivision only when hasSubdivisions, from OWNER; a NULL
// column gives -1, and without a row the place keeps its defaults. Database errors are not caught
// here.
TOperatorPlace LoadOperatorPlace(TFbStatement& statement, int ownerID, bool hasSubdivisions) {
    TOperatorPlace place;
    statement.Close();
    statement.SetSQL(hasSubdivisions
                         ? QStringLiteral("select OW_WS_ID,OW_SDV_ID from OWNER where OW_ID = :OW_ID")
                         : QStringLiteral("select OW_WS_ID from OWNER where OW_ID = :OW_ID"));
    statement.ParamByName(QStringLiteral("OW_ID")).SetInteger(ownerID);
    statement.ExecQuery();
    if (!statement.Eof()) {
        place.WorksiteID = IntegerOrMinusOne(statement.Field(0));
        if (hasSubdivisions)
            place.SubdivisionID = IntegerOrMinusOne(statement.Field(1));
    }
    statement.Close();
    return place;
}

bool InitGlobalOptions(TFbStatement& statement, TChINIFile& settings, const TIBNOperator& op,
                       TGlobalOptions& options) {
    Guarded([&] {
        Confirms().SetIniFile(&settings);
        Confirms().SetSection(QStringLiteral("CONFIRMS"));
        Confirms().SetAutoSave(true);
    });
    Guarded([&] { LoadOptionsFromIni(settings, options); });

    // The result reports only whether the personnel-number column is usable; for tmAutomatic the
    // detection also stores the column in options.TabFieldName.
    bool result = true;
    Guarded([&] {
        const TRelation* owner = GetOwnerRelation(&statement);
        result = options.TabMethod == tmAutomatic ? DetectPersonnelNumberField(owner, options.TabFieldName)
                                                  : IsPersonnelNumberCandidate(owner, options.TabFieldName);
    });

    // Left unguarded because StatementRuns already catches the errors, turning a missing table
    // into false.
    options.HasSubdivisions = StatementRuns(statement, QStringLiteral("select SDV_ID from subdivisions"));
    options.HasDeviations =
        StatementRuns(statement, QStringLiteral("select DV_ID from deviations where DV_ID=1"));
    options.HasWorkGroupFlags =
        StatementRuns(statement, QStringLiteral("select WG_FLAGS from WORKGROUPS where WG_ID=1"));

    // Reset before the guarded step so that a failed query leaves -1 and no rights rather than an
    // earlier operator's values.
    options.OperatorOwnerID = options.OperatorWorksiteID = options.OperatorSubdivisionID = -1;
    options.OperatorRights = {};
    Guarded([&] {
        statement.Close();
        statement.SetSQL(QStringLiteral("select OP_OW_ID from OPERATOR where OP_ID=") +
                         QString::number(op.ID));
        statement.ExecQuery();
        options.OperatorOwnerID = statement.Eof() ? -1 : IntegerOrMinusOne(statement.Field(0));
        statement.Close();
        if (options.OperatorOwnerID != -1) {
            const TOperatorPlace place =
                LoadOperatorPlace(statement, options.OperatorOwnerID, options.HasSubdivisions);
            options.OperatorWorksiteID = place.WorksiteID;
            options.OperatorSubdivisionID = place.SubdivisionID;
        }
        // Rights are set last, so any failure above leaves the operator with none.
        options.OperatorRights = OperatorRightsFromMask(op.Right1);
    });
    statement.Close();
    return result;
}

void SaveGlobalOptions(TFbStatement& statement, TChINIFile& settings, TGlobalOptions& options) {
    // The file is written before the check, so an error thrown below leaves the options saved; in
    // automatic mode detection also rewrites options.TabFieldName.
    SaveOptionsToIni(settings, options);
    const TRelation* owner = GetOwnerRelation(&statement);
    if (options.TabMethod == tmAutomatic) {
        if (!DetectPersonnelNumberField(owner, options.TabFieldName))
            throw EAppError(QStringLiteral(
                "Не удается автоматически определить поле для использования в качестве табельного номера"));
    } else if (!IsPersonnelNumberCandidate(owner, options.TabFieldName)) {
        throw EAppError(
            QStringLiteral("Указанное для использования в качестве табельного номера поле неверно"));
    }
}
