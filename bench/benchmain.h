#pragma once

// The command line and the exit of the timing programs. Options are read with zentrop-cli's
// TCliArgs; a wrong command line (an unknown option, a missing or bad value, an extra argument)
// ends with the reason and the program's usage line on stderr and exit code 2, any other failure
// with its text and exit code 1 — never with an exception escaping main.
//
//   int main(int argc, char* argv[]) {
//       QCoreApplication app(argc, argv);
//       return RunBench("bench_x [--runs N]", [&] {
//           const TCliArgs cli = BenchArgs(app.arguments(), {}, {"runs"});
//           ...
//       });
//   }

#include "cliargs.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <functional>

inline int RunBench(const char* usage, const std::function<int()>& body) {
    try {
        return body();
    } catch (const EUsageError& error) {
        std::fprintf(stderr, "%s\nusage: %s\n", error.what(), usage);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

// The options of a program's arguments (the program's name first) that takes at most
// positionals positional arguments.
inline TCliArgs BenchArgs(const QStringList& arguments, const QStringList& flags, const QStringList& values,
                          qsizetype positionals = 0) {
    TCliArgs cli(arguments.mid(1), flags, values);
    if (cli.Positionals().size() > positionals)
        throw EUsageError(QStringLiteral("Лишний параметр %1").arg(cli.Positionals().at(positionals)));
    return cli;
}
