/*
 * Rewrites named parameters to positional markers in one left-to-right scan, copying quoted text
 * and comments unchanged and recording one name for every "?" in the output, new or already there,
 * so Names[i] belongs to the i-th marker.
 */
#include "sqlparams.h"

#include <QRegularExpression>

namespace {

bool IsNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

bool IsPsqlBlock(const QString& sql) {
    static const QRegularExpression block(
        QStringLiteral(R"(^\s*((CREATE|ALTER|RECREATE|CREATE\s+OR\s+ALTER)\s+(PROCEDURE|TRIGGER|FUNCTION|PACKAGE)|EXECUTE\s+BLOCK))"),
        QRegularExpression::CaseInsensitiveOption);
    return block.match(sql).hasMatch();
}

} // namespace

TParsedSql ParseNamedParams(const QString& sql) {
    TParsedSql result;
    if (IsPsqlBlock(sql)) {
        result.Text = sql;
        return result;
    }
    result.Text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') { // literal or quoted identifier, doubled quotes inside
            qsizetype j = i + 1;
            // A doubled quote is skipped as a pair and does not end the literal: in 'it''s' the
            // scan stops only at the last quote; an unclosed literal runs to the end of the text.
            while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c)))
                j += sql[j] == c ? 2 : 1;
            result.Text += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            result.Text += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            result.Text += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && IsNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && IsNamePart(sql[j]))
                ++j;
            // :id and :ID give the same upper-cased name ID, and both become "?"; in "::" the
            // second colon is not a name start, so the first is copied as it is.
            result.Names << sql.mid(i + 1, j - i - 1).toUpper();
            result.Text += u'?';
            i = j;
        } else {
            if (c == u'?')
                result.Names << QString();
            result.Text += c;
            ++i;
        }
    }
    return result;
}
