#pragma once

#include <QString>

// The folder of the program's own files (Zentrop.ini, the report schemes in INI, the help
// library's settings): the environment variable ZENTROP_HOME when set, else the executable's folder.
QString ProgramFolder();
// A file of that folder: ProgramFolder() + "/" + name.
QString ProgramFile(const QString& name);
