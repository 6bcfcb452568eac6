/*
 * Reads a query's rows in a transaction opened and committed only for it, as the header describes,
 * and returns each row as one string.
 */
#include "committedrows.h"

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"

QStringList CommittedRows(TFbDatabase& database, const QString& sql) {
    TFbTransaction transaction(database);
    transaction.StartTransaction();
    TFbStatement statement(database, &transaction);
    statement.SetSQL(sql);
    QStringList rows;
    for (statement.ExecQuery(); !statement.Eof(); statement.Next()) {
        QStringList fields;
        for (int i = 0; i < statement.FieldCount(); ++i)
            fields << (statement.Field(i).IsNull() ? QStringLiteral("NULL") : statement.Field(i).AsString());
        rows << fields.join(u'|');
    }
    statement.Close();
    // The statement is closed before the commit.
    transaction.Commit();
    return rows;
}
