#pragma once

// The web browser that shows the documentation: the command in $BROWSER when it is set (its first
// word is the program, further words are arguments given before the page), else xdg-open. The page
// goes to the program as one argument, started directly (never through a shell), so blanks and
// shell characters in paths need no quoting.

#include <QString>
#include <QStringList>

#include <cstdint>

class TBrowser {
public:
    // The command as the environment names it now.
    static TBrowser FromEnvironment();

    // Starts the browser detached on the page file (an absolute path) with an optional anchor,
    // passed as a file: URL so that the anchor survives. Returns 0, 31 when the program is not found
    // or not executable, 5 when it exists but could not be started.
    std::int32_t Open(const QString& file, const QString& anchor) const;

private:
    QString fProgram = QStringLiteral("xdg-open");
    QStringList fArguments;
};
