#pragma once

#include <QString>
#include <QStringList>

class TCliArgs;
class TFbDatabase;

// Where a command that works on the program's database connects: --database PATH or host:path
// (with --user and --password, SYSDBA / masterkey when not given), or else the database that the
// shared connection file ZAZ.ini names (the file of ZAZ_INI, else /etc/ZAZ.ini), read the way the
// program reads it.
struct TCliConnection {
    QString Database;
    QString User;
    QString Password;
};

// The value options of the connection, for TCliArgs.
QStringList CliConnectionOptions();

// --user or --password without --database, or a ZAZ.ini that names no database, are usage errors.
TCliConnection CliConnection(const TCliArgs& args);

// Attaches. A failure's text starts with a line naming the database and, where it can be told,
// why it could not be opened (no such file, a file held by another process - the embedded engine
// opens a file for one process only -, no server, a refused login); the server's own text follows.
// A server name missing its computer or its path is refused so without being tried.
void ConnectCli(TFbDatabase& database, const TCliConnection& connection);
