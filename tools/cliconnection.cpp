#include "cliconnection.h"

#include "cliargs.h"
#include "dbtarget.h"
#include "fbdatabase.h"
#include "fberror.h"
#include "zazini.h"

QStringList CliConnectionOptions() {
    return {QStringLiteral("database"), QStringLiteral("user"), QStringLiteral("password")};
}

TCliConnection CliConnection(const TCliArgs& args) {
    if (args.Has(QStringLiteral("database")))
        return {args.Value(QStringLiteral("database")),
                args.Value(QStringLiteral("user"), QStringLiteral("SYSDBA")),
                args.Value(QStringLiteral("password"), QStringLiteral("masterkey"))};
    if (args.Has(QStringLiteral("user")) || args.Has(QStringLiteral("password")))
        throw EUsageError(QStringLiteral("--user и --password задаются вместе с --database"));
    const QString file = ZazIniFileName();
    const TZazSettings settings = ReadZazIni(file);
    if (settings.Path.trimmed().isEmpty())
        throw EUsageError(
            QStringLiteral("В %1 не указана база данных (ZAZ, Path); укажите --database").arg(file));
    return {ZazDatabaseName(settings), ZazUser(settings), ZazPassword(settings)};
}

void ConnectCli(TFbDatabase& database, const TCliConnection& connection) {
    try {
        database.Connect(connection.Database, connection.User, connection.Password);
    } catch (const EFbError& error) {
        if (IsServerDatabaseName(connection.Database) ||
            !error.Message().contains(QStringLiteral("incompatible")))
            throw;
        throw EFbError(error.ErrorCode(),
                       error.Message() +
                           QStringLiteral("\r\nФайл базы уже открыт другим процессом (например, "
                                          "программой): встроенный сервер открывает файл только "
                                          "одним процессом."));
    }
}
