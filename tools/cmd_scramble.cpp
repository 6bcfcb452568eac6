// zentrop-cli scramble: the stored form of a user name or password for ZAZ.ini.
#include "cliargs.h"
#include "commands.h"
#include "zazscramble.h"

#include <QTextStream>

#include <stdexcept>

// Takes exactly one positional text and prints its scrambled form to stdout. A
// std::invalid_argument from the scrambler becomes a usage error, which main reports with exit
// code 2 and the usage lines.
int RunScramble(const QStringList& args) {
    const TCliArgs cli(args, {}, {});
    if (cli.Positionals().size() != 1)
        throw EUsageError(QStringLiteral("Укажите один текст"));
    try {
        QTextStream(stdout) << ZazScramble::Scramble(cli.Positionals()[0]) << Qt::endl;
    } catch (const std::invalid_argument&) {
        throw EUsageError(
            QStringLiteral("Текст может содержать только символы кодовой страницы Windows-1251"));
    }
    return 0;
}

TCliHelp ScrambleHelp() {
    return {{{QStringLiteral("scramble ТЕКСТ"),
              QStringLiteral("записать ТЕКСТ в виде, принятом для имени и пароля в ZAZ.ini")}},
            {}};
}
