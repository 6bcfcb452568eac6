#pragma once

#include <QRegularExpression>
#include <QString>

// Where a database name points: a Firebird server — "host:path", "host/port:path" (a port or
// service name), "[IPv6 address]:path", "\\host\path" or a URL such as "inet://host:port/path" —
// or else a file that the embedded engine opens inside this process. A colon inside a file path
// ("/data/a:b.fdb", "dir/sub/x:y") does not make it a server name.
inline bool IsServerDatabaseName(const QString& name) {
    static const QRegularExpression server(
        QStringLiteral(
            R"(^(?:(?:inet[46]?|wnet|xnet)://|\\\\[^\\]+\\|(?:\[[^\]]+\]|[^/\\:\[]+)(?:/[^/\\:]+)?:))"),
        QRegularExpression::CaseInsensitiveOption);
    return server.match(name).hasMatch();
}
