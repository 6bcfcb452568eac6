#pragma once

#include <QString>

// What the shared connection file ZAZ.ini says about the database, as read (Path, Location and
// PROTOCOL of section ZAZ; the scrambled user name and password of section LN; ReqTime of NET).
struct TZazSettings {
    QString Path;
    QString Location;
    QString Protocol = QStringLiteral("TCP");
    QString ScrambledUser;
    QString ScrambledPassword;
    int ReqTime = 15;
};

// The database name to attach to: Location "LOCAL" (any letter case) is the bare path, which the
// embedded engine opens; "NETBEUI" gives \\Location\Path and "IPX" Location@Path (both with
// backslashes); anything else is TCP, Location:Path with forward slashes.
QString ZazDatabaseName(const TZazSettings& settings);

// This program instance's address for the operator's registration and the request channel:
// application type 60, instance 0 and the computer name, trimmed and upper-cased.
QString WorkstationAddress(const QString& computerName);
