/*
 * Cuts an isql-style script into statements in one scan, keeping the current terminator as it
 * goes, then sends each statement to the database in order. Quotes and comments are consumed
 * before the terminator is looked for, so a terminator inside them never splits a statement.
 */
#include "sqlscript.h"

#include "fbdatabase.h"
#include "fberror.h"

#include <QRegularExpression>

namespace {

// "SET TERM x" followed by the current terminator; returns the new terminator or an empty string.
QString NewTerminator(const QString& statement) {
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = setTerm.match(statement);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool IsCommit(const QString& statement) {
    static const QRegularExpression commit(QStringLiteral(R"(^\s*COMMIT(\s+WORK)?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return commit.match(statement).hasMatch();
}

} // namespace

QStringList SplitSqlScript(const QString& script) {
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    // Called at each terminator and at the end: a "SET TERM" statement only changes the
    // terminator, a COMMIT is dropped, and blank pieces are ignored. For example "SET TERM ^ ;"
    // ends at ";" with text "SET TERM ^", after which "^" ends statements until "SET TERM ; ^"
    // sets ";" back.
    auto finish = [&] {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const QString term = NewTerminator(statement);
        if (!term.isEmpty())
            terminator = term;
        else if (!IsCommit(statement))
            statements << statement;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n && !(script[j] == c && (j + 1 >= n || script[j + 1] != c)))
                j += script[j] == c ? 2 : 1;
            current += QStringView(script).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            const qsizetype j = script.indexOf(u'\n', i);
            i = j < 0 ? n : j; // comments between statements are not sent to the server
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            // The block comment becomes a space so that the words on each side of it do not join
            // into one.
            current += u' ';
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    finish();
    return statements;
}

void RunSqlScript(TFbDatabase& database, const QString& script) {
    for (const QString& statement : SplitSqlScript(script)) {
        try {
            database.ExecuteImmediate(statement);
        } catch (const EFbError& error) {
            // Only the first line, cut to 120 characters, is added, which keeps the message short
            // for long procedure bodies; the server's error code is kept.
            const QString head = statement.section(u'\n', 0, 0).left(120);
            throw EFbError(error.ErrorCode(), error.Message() + QStringLiteral("\r\n") + head);
        }
    }
}
