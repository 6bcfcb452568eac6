#pragma once

#include "fbstatement.h"
#include "fbtransaction.h"
#include "zentroperror.h"

#include <QString>
#include <QStringList>

#include <memory>

// What loading the structure and the catalogue share.

// The transaction state around a load. Every statement of the load reads in a bracket of its
// own: what the transaction holds is committed first, a fresh transaction reads, and it is
// committed at the end. When the load is over the transaction is active again if it was active
// before (its owner goes on using it), and not active if it was not.
class TLoadBracket {
public:
    explicit TLoadBracket(TFbTransaction& transaction);
    ~TLoadBracket();
    TLoadBracket(const TLoadBracket&) = delete;
    TLoadBracket& operator=(const TLoadBracket&) = delete;

    // Runs sql (params bound by bind) and calls row for every result row, inside one bracket.
    template <typename Bind, typename Row> void Read(const QString& sql, Bind bind, Row row) {
        Begin();
        TFbStatement statement(fTransaction.Database(), &fTransaction);
        statement.SetSQL(sql);
        bind(statement);
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            row(statement);
        statement.Close();
        End();
    }
    template <typename Row> void Read(const QString& sql, Row row) {
        Read(
            sql, [](TFbStatement&) {}, row);
    }

private:
    void Begin();
    void End();

    TFbTransaction& fTransaction;
    bool fWasActive;
};

// "Не установлено соединение с базой" when the transaction has no connected database, else empty.
QString NotConnectedMessage(const TFbTransaction* transaction);

// Creates a T and runs load(T&, TLoadBracket&) on the transaction. A failure is not raised: it
// gives nullptr with the reason in message.
template <typename T, typename Load>
std::unique_ptr<T> LoadOrMessage(TFbTransaction* transaction, QString& message, Load load) {
    message = NotConnectedMessage(transaction);
    if (!message.isEmpty())
        return nullptr;
    auto loaded = std::make_unique<T>();
    try {
        TLoadBracket bracket(*transaction);
        load(*loaded, bracket);
    } catch (const EZentropError& error) {
        message = error.Message();
        return nullptr;
    }
    return loaded;
}

// A text column, trimmed.
QString TrimmedText(const TFbStatement& statement, int column);
// A text blob as its lines (LF, CR LF or CR); NULL or empty gives none. A final line break adds no
// empty line.
QStringList BlobLines(const TFbStatement& statement, int column);
