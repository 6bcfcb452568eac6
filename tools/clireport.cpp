/*
 * Builds one report from the command line. It loads the global options, resolves the chosen
 * people, checks them against the person limit, stores them in the request and hands the request
 * to the report kind. The options come first because SelectCliPeople needs HasSubdivisions.
 */
#include "clireport.h"

#include "clipeople.h"
#include "clisettings.h"
#include "globaloptions.h"
#include "reportkinds.h"
#include "reportsetup.h"

#include <QTextStream>

TReportOutput MakeCliReport(TFbStatement& statement, const TReportKind& kind, TReportRequest request,
                            const TCliPeopleChoice& people, const TChINIFile& settings) {
    TGlobalOptions& options = GlobalOptions();
    // A false result only prints the warning; the report is still built.
    if (!LoadCliGlobalOptions(statement, settings, options))
        QTextStream(stderr) << GlobalOptionsProblemText() << Qt::endl;
    TCliPeople selected = SelectCliPeople(statement, people, options.HasSubdivisions);
    CheckSelectedPeople(selected.IDs, request.Params.PersonLimit);
    request.Params.IDs = std::move(selected.IDs);
    request.Params.FieldName = selected.Departments;
    return kind.Build(statement, request, TCalcOptions::FromGlobalOptions(options));
}
