// The command line of the tool: the input's words (split at NUL and line feed) give arguments or
// a usage error, and the people and departments lists give a choice or a usage error.

#include "cliargs.h"
#include "clipeople.h"
#include "fuzzcheck.h"

#include <QRegularExpression>

#include <climits>

// Each input becomes one command line. Any EUsageError from building the arguments or from the
// people choice ends the run quietly. The inner try blocks let a bad --days or --from value be
// refused without skipping the checks that follow.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Splitting at NUL as well as at line feed lets a word hold spaces; for example
    // "--from\n01.02.2024" gives the two words "--from" and "01.02.2024".
    static const QRegularExpression kWordBreak(QStringLiteral("[\\x{0}\\n]"));
    const QStringList words = FuzzText(data, size).split(kWordBreak);
    // The names are given without dashes, so the flag check below looks for "--" plus the name
    // among the words.
    static const QStringList kFlags{QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("quiet")};
    static const QStringList kValues{QStringLiteral("people"), QStringLiteral("departments"),
                                     QStringLiteral("from"),   QStringLiteral("to"),
                                     QStringLiteral("days"),   QStringLiteral("user")};
    try {
        const TCliArgs cli(words, kFlags, kValues);
        for (const QString& positional : cli.Positionals())
            FuzzCheck(!positional.startsWith(QStringLiteral("--")), "an option is never a positional");
        for (const QString& flag : kFlags)
            if (cli.Flag(flag))
                FuzzCheck(words.contains(QStringLiteral("--") + flag), "a flag set was given");
        try {
            // The default is 7 and the bounds are 1 and 366; a value outside them must either
            // throw EUsageError or come back inside the bounds.
            const int days = cli.IntValue(QStringLiteral("days"), 7, 1, 366);
            FuzzCheck(days >= 1 && days <= 366, "a whole number stays in its range");
        } catch (const EUsageError&) {
        }
        try {
            FuzzCheck(cli.DateValue(QStringLiteral("from")).isValid(), "a date is a day");
        } catch (const EUsageError&) {
        }

        // This parses the same TCliArgs again, and its usage errors fall to the outer catch.
        const TCliPeopleChoice choice = ParsePeopleChoice(cli);
        FuzzCheck(choice.Source != TCliPeopleChoice::psAllUnits ||
                      (!cli.Has(QStringLiteral("people")) && !cli.Has(QStringLiteral("departments"))),
                  "every unit only when nothing was chosen");
        FuzzCheck(choice.Source == TCliPeopleChoice::psPeople || choice.People.Count() == 0,
                  "people only from --people");
        // A work-site unit must have an ID of -1 or above; other units are not checked.
        for (const TCliPeopleChoice::TUnit& unit : choice.Units)
            FuzzCheck(unit.ID >= -1 || !unit.WorkSite, "a work site number is not negative");
    } catch (const EUsageError&) {
    }
    return 0;
}
