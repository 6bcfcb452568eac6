// zentrop-cli describe: what an access-control database holds.
#include "cliargs.h"
#include "cliconnection.h"
#include "commands.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "sqlidentifier.h"

#include <QTextStream>

namespace {

// The first column of every row is collected, trimmed. Setting new SQL on the shared statement
// replaces any earlier result on it.
QStringList Names(TFbStatement& q, const QString& sql) {
    QStringList names;
    q.SetSQL(sql);
    for (q.ExecQuery(); !q.Eof(); q.Next())
        names << q.Field(0).AsString().trimmed();
    return names;
}

} // namespace

int RunDescribe(const QStringList& args) {
    // No switches and only --user and --password are accepted; the database is the single
    // positional, so --database is an unknown parameter here.
    const TCliArgs cli(args, {}, {"user", "password"});
    if (cli.Positionals().size() != 1)
        throw EUsageError(QStringLiteral("Укажите одну базу данных"));
    TFbDatabase database;
    // The same SYSDBA / masterkey defaults as the other connection commands.
    ConnectCli(database, {cli.Positionals()[0], cli.Value("user", QStringLiteral("SYSDBA")),
                          cli.Value("password", QStringLiteral("masterkey"))});
    // Every statement below only reads, under this one transaction, which is committed at the end.
    TFbTransaction transaction(database, {"read"});
    transaction.StartTransaction();
    TFbStatement q(database, &transaction);
    QTextStream out(stdout);

    out << "База данных: " << database.DatabaseName() << "\n\nТаблицы (записей):\n";
    // User tables only: RDB$SYSTEM_FLAG 0 excludes system tables, and a null RDB$VIEW_BLR excludes
    // views.
    const QStringList tables = Names(q, "select RDB$RELATION_NAME from RDB$RELATIONS "
                                        "where RDB$SYSTEM_FLAG = 0 and RDB$VIEW_BLR is null order by 1");
    for (const QString& table : tables) {
        // The name goes into the text (dialect 1 has no quoted names): a name that is not a plain
        // one is listed without a count rather than spliced.
        if (!IsPlainSqlName(table)) {
            // The name is left-justified in 28 columns and the count right-justified in 9, so "?"
            // lines up with the numbers.
            out << QStringLiteral("  %1 %2\n").arg(table, -28).arg(QStringLiteral("?"), 9);
            continue;
        }
        q.SetSQL(QStringLiteral("select count(*) from %1").arg(table));
        q.ExecQuery();
        out << QStringLiteral("  %1 %2\n").arg(table, -28).arg(q.Field(0).AsInt64(), 9);
    }
    out << "\nХранимые процедуры:\n  "
        << Names(q, "select RDB$PROCEDURE_NAME from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                    "order by 1")
               .join(QStringLiteral(", "))
        << "\n";
    // The check uses the exact upper-case catalogue name taken from the list above.
    if (tables.contains(QStringLiteral("EVENTS"))) {
        q.SetSQL("select min(EV_DATE), max(EV_DATE) from EVENTS");
        q.ExecQuery();
        // On an empty EVENTS table, min is null and the period line is left out.
        if (!q.Field(0).IsNull())
            out << "\nСобытия с " << q.Field(0).AsString() << " по " << q.Field(1).AsString() << "\n";
    }
    if (tables.contains(QStringLiteral("OPERATOR"))) {
        out << "\nОператоры (имя для входа, имя, права):\n";
        q.SetSQL("select OP_LOGIN, OP_NICKNAME, OP_RIGHTS from OPERATOR order by OP_ID");
        for (q.ExecQuery(); !q.Eof(); q.Next())
            out << QStringLiteral("  %1 %2 %3\n")
                       .arg(q.Field(0).AsString().trimmed(), -12)
                       .arg(q.Field(1).AsString().trimmed(), -28)
                       .arg(q.Field(2).AsInteger());
    }
    transaction.Commit();
    return 0;
}

TCliHelp DescribeHelp() {
    return {{{QStringLiteral("describe БАЗА [--user ИМЯ] [--password ПАРОЛЬ]"),
              QStringLiteral("показать таблицы, процедуры и число записей")}},
            {}};
}
