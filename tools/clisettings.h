#pragma once

#include <QString>

class TChINIFile;
class TFbStatement;
struct TGlobalOptions;

// The settings file a command reads: the one given (--settings), else Zentrop.ini in the folder
// of ZENTROP_HOME, else Zentrop.ini beside the program, as the program finds it.
QString CliSettingsFileName(const QString& given);

// The global options as the program fixes them at start-up, without an operator: MAIN_OPTIONS of
// the settings, the personnel-number column checked against the OWNER relation, the schema probes
// and the integrated-subsystems table, all through the statement (its transaction started). Each
// step fails on its own, leaving its defaults. False when the personnel-number column could not be
// confirmed (the program then warns and goes on).
bool LoadCliGlobalOptions(TFbStatement& statement, const TChINIFile& settings, TGlobalOptions& options);

// The program's warning for that case.
QString GlobalOptionsProblemText();
