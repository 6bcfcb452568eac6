#include "cliconnection.h"

#include "cliargs.h"
#include "dbtarget.h"
#include "fbdatabase.h"
#include "fberror.h"
#include "zazini.h"

#include <QFileInfo>
#include <QRegularExpression>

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

namespace {

// Status codes of a failed attach that have words of their own.
constexpr long kBadDatabaseFormat = 335544323; // not a valid database
constexpr long kIoError = 335544344;           // the engine could not open or read the file
constexpr long kUnsupportedOds = 335544379;    // made by another version of the engine
constexpr long kLoginRefused = 335544472;      // user name or password not accepted
constexpr long kNetworkError = 335544721;      // no server at that host and port

// A server name with a part left out, which is not tried at all: the engine's own words would not
// say which part (and a name such as "/3050:path" sends it to this computer's server). Empty when
// the name has its parts.
QString NameProblem(const QString& database) {
    static const QRegularExpression portWithoutHost(QStringLiteral(R"(^/\d+:)"));
    if (database.startsWith(u':'))
        return QStringLiteral("перед двоеточием не указано имя компьютера");
    if (portWithoutHost.match(database).hasMatch())
        return QStringLiteral("перед номером порта не указано имя компьютера");
    if (IsServerDatabaseName(database) && database.endsWith(u':'))
        return QStringLiteral("после имени компьютера и двоеточия не указан путь к базе данных");
    return {};
}

// Why a database could not be opened, in the user's words; empty when only the server's own text
// can tell. A file the embedded engine opens is looked at here; a server's file only the server
// sees.
QString OpenFailureReason(const QString& database, const EFbError& error) {
    switch (error.ErrorCode()) {
    case kNetworkError:
        return QStringLiteral(
            "сервер не отвечает (проверьте имя компьютера, порт и запущен ли сервер Firebird)");
    case kLoginRefused:
        return QStringLiteral("сервер не принял имя пользователя или пароль");
    case kUnsupportedOds:
        return QStringLiteral("файл создан другой версией Firebird");
    case kBadDatabaseFormat:
        return QStringLiteral("файл не является базой данных Firebird");
    default:
        break;
    }
    if (IsServerDatabaseName(database))
        return {};
    const QFileInfo file(database);
    if (!file.exists())
        return QStringLiteral("файл не найден");
    if (file.isDir())
        return QStringLiteral("это папка, а не файл");
    if (!file.isReadable())
        return QStringLiteral("нет прав на чтение файла");
    // The embedded engine opens a file for one process only.
    if (error.Message().contains(QStringLiteral("incompatible")))
        return QStringLiteral("файл уже открыт другим процессом (например, программой): встроенный сервер "
                              "открывает файл только одним процессом");
    if (error.ErrorCode() == kIoError)
        return QStringLiteral("файл не удалось прочитать как базу данных Firebird");
    return {};
}

// "Не удалось открыть базу данных NAME: REASON." (without the reason when there is none).
QString OpenFailureLine(const QString& database, const QString& reason) {
    return QStringLiteral("Не удалось открыть базу данных %1").arg(database) +
           (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason + u'.');
}

} // namespace

void ConnectCli(TFbDatabase& database, const TCliConnection& connection) {
    const QString problem = NameProblem(connection.Database);
    if (!problem.isEmpty())
        throw EFbError(0, OpenFailureLine(connection.Database, problem));
    try {
        database.Connect(connection.Database, connection.User, connection.Password);
    } catch (const EFbError& error) {
        throw EFbError(error.ErrorCode(),
                       OpenFailureLine(connection.Database, OpenFailureReason(connection.Database, error)) +
                           QStringLiteral("\r\n") + error.Message());
    }
}
