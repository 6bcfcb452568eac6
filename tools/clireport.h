#pragma once

#include "reportoutput.h"
#include "reportrequest.h"

class TChINIFile;
class TFbStatement;
struct TCliPeopleChoice;
struct TReportKind;

// What "report KIND" does once its command line is read and its setup checked: on the report's
// statement (its read-only transaction started) the global options from the settings, the
// people as chosen (the setup's people checks included), then the report. The request brings the
// period, the choices, the progress and the error list. A problem with the options is written to
// stderr as the program shows it, and the report goes on.
TReportOutput MakeCliReport(TFbStatement& statement, const TReportKind& kind, TReportRequest request,
                            const TCliPeopleChoice& people, const TChINIFile& settings);
