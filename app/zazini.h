#pragma once

#include "connectionname.h"

#include <QString>

// The shared connection file ZAZ.ini of the access-control system: the file named by the
// environment variable ZAZ_INI, else /etc/ZAZ.ini.
QString ZazIniFileName();

// Reads the connection settings: ZAZ/Path, ZAZ/Location, ZAZ/PROTOCOL (default "TCP"), the
// scrambled LN/L and LN/P, and NET/ReqTime (default 15). A missing file gives the defaults.
TZazSettings ReadZazIni(const QString& fileName);

// The database user name and password of the settings: unscrambled and trimmed.
QString ZazUser(const TZazSettings& settings);
QString ZazPassword(const TZazSettings& settings);
