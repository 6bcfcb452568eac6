// zentrop-cli init-db: creates the access-control database, optionally with demo data.
#include "cliargs.h"
#include "commands.h"
#include "dbtarget.h"
#include "demodata.h"
#include "fbdatabase.h"
#include "fberror.h"
#include "schemacreator.h"
#include "zentroperror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <filesystem>
#include <system_error>

namespace {

// Completes the month with day 01 so that "ММ.ГГГГ" parses as dd.MM.yyyy: "11.2026" becomes the
// first day of that month, while text such as "13.2026" or "2026-11" gives an invalid date and a
// usage error.
QDate ParseMonth(const QString& text) {
    const QDate date = QDate::fromString(QStringLiteral("01.") + text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        throw EUsageError(QStringLiteral("Месяц задаётся в виде ММ.ГГГГ, например 11.2026"));
    return date;
}

// Builds the whole database at target; on any failure the half-made database is removed.
void Build(const QString& target, const QString& user, const QString& password,
           const TSchemaFeatures& features, const TDemoOptions* demo) {
    QTextStream err(stderr);
    TFbDatabase database;
    // Create runs outside the try, so when creation itself fails the exception leaves without the
    // drop-and-delete cleanup below.
    database.Create(target, user, password);
    try {
        err << "Создание таблиц и процедур..." << Qt::endl;
        BuildSchema(database, features);
        if (demo)
            SeedDemoData(database, features, *demo, [&](const QString& line) { err << line << Qt::endl; });
        // Disconnecting inside the try means a failure there also removes the new database.
        database.Disconnect();
    } catch (...) {
        // Errors of Drop are swallowed so that the exception rethrown below is the one that broke
        // the build, not a cleanup failure.
        try {
            if (database.Connected())
                database.Drop();
        } catch (const EFbError&) {
        }
        // For a file target the file is deleted as well; when Drop has already removed it,
        // std::filesystem::remove simply returns false. Server targets rely on Drop alone.
        if (!IsServerDatabaseName(target))
            std::filesystem::remove(target.toStdString());
        throw;
    }
}

// Puts the finished database in place of path (replacing a file there); when that fails, the
// finished database is removed too, so a failed run leaves nothing behind.
void MoveInPlace(const QString& building, const QString& path) {
    // The error_code overloads keep a failed rename from throwing filesystem_error, so the
    // leftover can still be deleted and the rename's own message reported.
    std::error_code error;
    std::filesystem::rename(building.toStdString(), path.toStdString(), error);
    if (!error)
        return;
    std::error_code ignored;
    std::filesystem::remove(building.toStdString(), ignored);
    throw EZentropError(QStringLiteral("Не удалось записать базу данных в %1: %2")
                            .arg(path, QString::fromLocal8Bit(error.message())));
}

} // namespace

int RunInitDb(const QStringList& args) {
    const TCliArgs cli(args,
                       {"demo", "without-intsys", "without-workgroup-flags", "without-subdivisions", "force"},
                       {"people", "days", "month", "user", "password"});
    if (cli.Positionals().size() != 1)
        throw EUsageError(QStringLiteral("Укажите одну базу данных"));
    const QString name = cli.Positionals()[0];
    TSchemaFeatures features;
    features.IntSys = !cli.Flag("without-intsys");
    features.WorkGroupFlags = !cli.Flag("without-workgroup-flags");
    features.Subdivisions = !cli.Flag("without-subdivisions");
    TDemoOptions demo;
    // --people is bounded to 1..100000 and falls back to the default of TDemoOptions; --days gets
    // 0 when absent, which the help describes as up to the end of the month.
    demo.People = cli.IntValue("people", demo.People, 1, 100000);
    demo.Days = cli.IntValue("days", 0, 1, 366);
    // Now is taken once so the default month and the demo data use the same moment.
    demo.Now = QDateTime::currentDateTime();
    demo.Month = cli.Has("month") ? ParseMonth(cli.Value("month"))
                                  : QDate(demo.Now.date().year(), demo.Now.date().month(), 1);
    const bool withDemo = cli.Flag("demo");
    // All demo options are parsed before this check, so a malformed --month is reported as such
    // even without --demo.
    if (!withDemo && (cli.Has("people") || cli.Has("days") || cli.Has("month")))
        throw EUsageError(QStringLiteral("--people, --days и --month относятся только к --demo"));
    const QString user = cli.Value("user", QStringLiteral("SYSDBA"));
    const QString password = cli.Value("password", QStringLiteral("masterkey"));

    // A server name is built directly under its own name: no --force check and no temporary file.
    if (IsServerDatabaseName(name)) {
        Build(name, user, password, features, withDemo ? &demo : nullptr);
    } else {
        // The absolute path makes the temporary name and the messages independent of the current
        // folder.
        const QString path = QFileInfo(name).absoluteFilePath();
        // Refused before anything is built: --force replaces a file, never a folder.
        if (QFileInfo(path).isDir())
            throw EZentropError(QStringLiteral("%1 - папка; укажите файл базы данных, например %2")
                                    .arg(path, QDir(path).filePath(QStringLiteral("zentrop.fdb"))));
        if (QFileInfo::exists(path) && !cli.Flag("force"))
            throw EFbError(
                0, QStringLiteral("Файл %1 уже существует; чтобы заменить его, добавьте --force").arg(path));
        // The new database is made beside the old one and replaces it only when complete.
        const QString building =
            path + QStringLiteral(".building-%1").arg(QCoreApplication::applicationPid());
        // A scratch file left by an earlier run with the same pid is cleared first, so Create
        // starts from no file at that name.
        std::filesystem::remove(building.toStdString());
        Build(building, user, password, features, withDemo ? &demo : nullptr);
        // Only a completed build reaches this point; Build has already removed the scratch file on
        // failure.
        MoveInPlace(building, path);
    }
    // Reports the name as typed, not the absolute path.
    QTextStream(stdout) << QStringLiteral("База данных создана: %1").arg(name) << Qt::endl;
    return 0;
}

TCliHelp InitDbHelp() {
    return {
        {{QStringLiteral("init-db БАЗА [--demo] [--people N] [--days N] [--month ММ.ГГГГ] [--without-intsys] "
                         "[--without-workgroup-flags] [--without-subdivisions] [--user ИМЯ] "
                         "[--password ПАРОЛЬ] [--force]"),
          QStringLiteral("создать базу данных системы доступа (файл - встроенный сервер, host:путь - "
                         "сервер); --demo заполняет её демонстрационной организацией")}},
        {QStringLiteral("--people - число людей демонстрационной организации (по умолчанию 200), --month - "
                        "месяц, с которого начинаются проходы (по умолчанию текущий), --days - число дней "
                        "проходов (по умолчанию до конца месяца). --without-intsys, "
                        "--without-workgroup-flags и --without-subdivisions создают базу без таблицы "
                        "интегрированных подсистем, без флагов рабочих групп и без субподразделений. "
                        "Существующий файл заменяется только с --force, и только готовой новой базой. "
                        "Пользователь сервера по умолчанию - SYSDBA с паролем masterkey.")}};
}
