/*
 * Locates the settings file and fills the global options the way start-up does. Each step is
 * guarded or independent, so a failure in one leaves that step's defaults and does not stop the
 * others.
 */
#include "clisettings.h"

#include "chinifile.h"
#include "globaloptions.h"
#include "metadatacache.h"
#include "programfolder.h"
#include "translation.h"

QString CliSettingsFileName(const QString& given) {
    if (!given.isEmpty())
        return given;
    return ProgramFile(QStringLiteral("Zentrop.ini"));
}

bool LoadCliGlobalOptions(TFbStatement& statement, const TChINIFile& settings, TGlobalOptions& options) {
    try {
        // An exception here is swallowed, and the options keep whatever values they held before.
        LoadOptionsFromIni(settings, options);
    } catch (const std::exception&) {
        // Unreadable settings leave the defaults, as at the program's start.
    }
    bool confirmed = false;
    try {
        const TRelation* owner = GetOwnerRelation(&statement);
        // In automatic mode the column is searched for; otherwise only the configured name is
        // checked. An exception leaves confirmed false, so the caller prints the warning.
        confirmed = options.TabMethod == tmAutomatic
                        ? DetectPersonnelNumberField(owner, options.TabFieldName)
                        : IsPersonnelNumberCandidate(owner, options.TabFieldName);
    } catch (const std::exception&) {
    }
    // Each probe sets its flag from whether the query runs, which tells whether that table or
    // column exists in this database.
    options.HasSubdivisions = StatementRuns(statement, QStringLiteral("select SDV_ID from subdivisions"));
    options.HasDeviations =
        StatementRuns(statement, QStringLiteral("select DV_ID from deviations where DV_ID=1"));
    options.HasWorkGroupFlags =
        StatementRuns(statement, QStringLiteral("select WG_FLAGS from WORKGROUPS where WG_ID=1"));
    options.IntSysPresent = ProbeIntSysPresent(statement);
    // Only the personnel-number check decides the result; the probes never make it false.
    return confirmed;
}

QString GlobalOptionsProblemText() {
    return TranslateText(QStringLiteral(
        "Возникли проблемы при инициализации глобальных настроек программы. Обратитесь к разработчикам."));
}
