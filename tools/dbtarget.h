#pragma once

#include <QString>

// Where a database name points: "host:path" is a Firebird server, anything else a file that the
// embedded engine opens inside this process.
inline bool IsServerDatabaseName(const QString& name) {
    const qsizetype colon = name.indexOf(u':');
    const qsizetype slash = name.indexOf(u'/');
    return colon > 0 && (slash < 0 || colon < slash);
}
