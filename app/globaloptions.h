#pragma once

#include "apperror.h"

#include <QFlags>
#include <QList>
#include <QString>

class TChINIFile;
class TFbStatement;
class TRelation;
struct TIBNOperator;

// What the operator may do with deviations, derived from the operator's rights mask.
enum TOperatorRight : unsigned {
    orViewDeviations = 0x01,
    orEditDeviations = 0x02,
    orLockDeviations = 0x04,
    orUnlockDeviations = 0x08,
    orLockByDate = 0x10
};
Q_DECLARE_FLAGS(TOperatorRights, TOperatorRight)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOperatorRights)

// Which OWNER column is the personnel number. The values are those of key TabMethod.
enum TTabMethod : int { tmIdent2 = 0, tmIdent1 = 1, tmAutomatic = 2, tmNamed = 3 };

// How late arrival and early leaving are judged: within each work interval or over the day.
enum TLatingType : int { ltEveryInterval, ltWholeDay };

// The program-wide options of section MAIN_OPTIONS and the facts fixed at start-up from the
// database. Set once by InitGlobalOptions; afterwards only the setup dialog changes the options.
struct TGlobalOptions {
    // Report period preset: 0 as last time, 1 previous month, 2 from the first of the month,
    // 3..5 the previous day, 6 today.
    int RepAutoTime = 0;
    TLatingType LatingType = ltEveryInterval;
    TTabMethod TabMethod = tmAutomatic;
    // The OWNER column used as personnel number.
    QString TabFieldName = QStringLiteral("OW_IDENT2");
    // Events of the day's pass list: 0 all of the person's, 1 all passes, 2 between zones,
    // 3 entries to and exits from the work place.
    int ShowPasses = 3;
    bool NoOwnerRefresh = false;
    bool MarkWorkDays = false;
    int DepStringMode = 0;
    QString DepStringDivider = QStringLiteral(".");

    bool HasSubdivisions = false;
    bool HasDeviations = false;
    bool HasWorkGroupFlags = false;
    bool IntSysPresent = false;

    int OperatorOwnerID = -1;
    int OperatorWorksiteID = -1;
    int OperatorSubdivisionID = -1;
    TOperatorRights OperatorRights;
};

// The process's options.
TGlobalOptions& GlobalOptions();

// The rights an operator's mask grants: 2 view, 4 view and edit, 8 view and lock, 16 view and
// unlock deviations, 64 lock by date.
TOperatorRights OperatorRightsFromMask(int right1);

// Reads MAIN_OPTIONS of the settings file into the options (a missing key keeps its default).
void LoadOptionsFromIni(const TChINIFile& settings, TGlobalOptions& options);
// Writes every option of MAIN_OPTIONS; the named method stores TabName first.
void SaveOptionsToIni(TChINIFile& settings, const TGlobalOptions& options);

// An OWNER column that may serve as personnel number, as the setup dialog lists it.
struct TPersonnelNumberField {
    QString Name;    // the column
    QString Caption; // its caption in the catalogue, empty when none
    QString Text() const { return Caption.isEmpty() ? Name : Caption; }
};

// The columns of the OWNER relation that are shown by default, in the relation's field order.
QList<TPersonnelNumberField> PersonnelNumberCandidates(const TRelation* owner);
// Whether the column (name compared ignoring case) is one of the candidates.
bool IsPersonnelNumberCandidate(const TRelation* owner, const QString& fieldName);
// The candidate captioned "Табельный номер": OW_IDENT1 or OW_IDENT2 first, else the first other
// one. Stores its name upper-cased in fieldName; false (fieldName unchanged) when there is none.
bool DetectPersonnelNumberField(const TRelation* owner, QString& fieldName);

// Where an operator's person works: OW_WS_ID and, with subdivisions, OW_SDV_ID; -1 for a NULL or
// when there is no such person.
struct TOperatorPlace {
    int WorksiteID = -1;
    int SubdivisionID = -1;
};
TOperatorPlace LoadOperatorPlace(TFbStatement& statement, int ownerID, bool hasSubdivisions);

// The start-up routine run by the main window: options from the settings file, the confirmations
// bound to it, the personnel-number column, the schema probes and the operator's person and
// rights. Each step fails on its own without stopping the others. False when the personnel-number
// column could not be confirmed.
bool InitGlobalOptions(TFbStatement& statement, TChINIFile& settings, const TIBNOperator& op,
                       TGlobalOptions& options = GlobalOptions());

// Writes the options back and checks the personnel-number column again; raises EAppError with the
// reason when the check fails (the file keeps what was written). The automatic method stores the
// column it detects in TabFieldName.
void SaveGlobalOptions(TFbStatement& statement, TChINIFile& settings,
                       TGlobalOptions& options = GlobalOptions());

// Whether the statement text prepares and runs on the statement's transaction.
bool StatementRuns(TFbStatement& statement, const QString& sql);
// The probe for the integrated-subsystems table: pass queries then skip events of other systems.
bool ProbeIntSysPresent(TFbStatement& statement);
