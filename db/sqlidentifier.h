#pragma once

#include <QStringView>

// Whether name may stand in an SQL text as a table or column name as it is: an ASCII letter, then
// ASCII letters, digits, '_' or '$'. Such a name can neither end the statement nor open a literal
// or a comment, so a name taken from the settings or the system catalogue is checked with this
// before it is put into a statement (names cannot be bound as parameters).
inline bool IsPlainSqlName(QStringView name) {
    const auto isLetter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (name.isEmpty() || !isLetter(name.front().unicode()))
        return false;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'$')
            return false;
    }
    return true;
}

// The same for "NAME" or "TABLE.NAME".
inline bool IsPlainSqlColumn(QStringView name) {
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? IsPlainSqlName(name)
                   : IsPlainSqlName(name.left(dot)) && IsPlainSqlName(name.mid(dot + 1));
}
