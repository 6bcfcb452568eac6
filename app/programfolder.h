#pragma once

#include <QString>

// The folder of the program's own files (Zentrop.ini, the report schemes in INI): the environment
// variable ZENTROP_HOME when set; for the installed program (its shared files in ../share/zentrop
// from its folder, which users cannot write) the user's configuration folder ~/.config/zentrop
// (under XDG_CONFIG_HOME when set), made when missing; else the executable's folder.
QString ProgramFolder();
// A file of that folder: ProgramFolder() + "/" + name.
QString ProgramFile(const QString& name);
