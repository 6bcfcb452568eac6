#pragma once

#include <QString>
#include <QStringList>

// Named parameters as the program writes them (":ID", ":START"; one name may appear several
// times) are not understood by the server, which only knows positional "?" markers. The text is
// rewritten with "?" in their place and the name of each position is kept (upper-cased; empty for
// a "?" that was already positional). Quoted strings, quoted identifiers and comments are left
// alone, and so are PSQL blocks, whose ":NAME" are local variables.
struct TParsedSql {
    QString Text;
    QStringList Names;
};

TParsedSql ParseNamedParams(const QString& sql);
