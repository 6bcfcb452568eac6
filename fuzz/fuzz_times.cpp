// The time and date texts: "hh:mm" either reads as minutes or is refused with EConvertError, the
// text of any minutes reads back as those minutes, and a command-line date reads back as written.

#include "cliargs.h"
#include "fuzzcheck.h"
#include "timetext.h"
#include "zentroperror.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = FuzzText(data, size);
    try {
        const int minutes = StrToMinutes(text);
        FuzzCheck(minutes >= 0, "minutes read from a text are not negative");
        FuzzCheck(StrToMinutes(MinutesToStr(minutes)) == minutes, "read minutes print and read back");
    } catch (const EConvertError&) {
    }

    // Minutes taken from the first bytes.
    if (size >= sizeof(int)) {
        int minutes = 0;
        std::memcpy(&minutes, data, sizeof minutes);
        const QString shown = MinutesToStr(minutes);
        FuzzCheck(shown.startsWith(u'-') == (minutes < 0), "negative minutes have a minus");
        if (minutes >= 0) {
            try {
                FuzzCheck(StrToMinutes(shown) == minutes, "printed minutes read back");
            } catch (const EConvertError&) {
                FuzzCheck(false, "printed minutes read back");
            }
        }
    }

    try {
        const TCliArgs cli({QStringLiteral("--from"), text}, {}, {QStringLiteral("from")});
        const QDate date = cli.DateValue(QStringLiteral("from"));
        FuzzCheck(date.isValid(), "a command-line date is a day");
        const TCliArgs again({QStringLiteral("--from"), date.toString(QStringLiteral("dd.MM.yyyy"))}, {},
                             {QStringLiteral("from")});
        FuzzCheck(again.DateValue(QStringLiteral("from")) == date, "a command-line date reads back");
    } catch (const EUsageError&) {
    }
    return 0;
}
