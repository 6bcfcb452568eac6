/*
 * Rewrites a server exception text for the user. After a round trip through the single-byte code
 * page, the label is everything between the prefix and the first '\r', taken verbatim.
 */
#include "serverexception.h"

#include "win1251.h"

QString FormatServerException(const QString& message) {
    // The rules are about the single-byte code page: what it cannot hold is '?' and dropped.
    const QString text = Win1251::Decode(Win1251::Encode(message).toStdString());
    static const QString kPrefix = QStringLiteral("EXCEPTION");
    if (!text.startsWith(kPrefix, Qt::CaseInsensitive))
        return message;
    const QString rest = text.mid(kPrefix.size());
    const qsizetype lineEnd = rest.indexOf(u'\r');
    const QString label = lineEnd < 0 ? rest : rest.left(lineEnd);
    QString body;
    if (lineEnd >= 0)
        for (QChar c : QStringView(rest).mid(lineEnd))
            if (c == u' ' || c.unicode() > 126)
                body += c;
    body = body.trimmed();
    if (!body.endsWith(u'.'))
        body += u'.';
    return QStringLiteral("Ошибка") + label + u':' + QStringLiteral("\r\n") + body;
}
