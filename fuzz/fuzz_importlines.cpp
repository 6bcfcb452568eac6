// The deviation import file: any text splits into numbered lines, each with its cells read or with
// the problems that stop it, and the moment and work-only cells read or are refused.

#include "fuzzcheck.h"
#include "importlines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = FuzzText(data, size);
    const std::vector<TImportLine> lines = ReadImportLines(text);
    const qsizetype lineCount = text.count(u'\n') + 1;
    int previous = 0;
    for (const TImportLine& line : lines) {
        FuzzCheck(line.Line > previous && line.Line <= lineCount, "lines come in file order");
        previous = line.Line;
        FuzzCheck(line.CellsMatch || !line.Good(), "a line of the wrong shape has a problem");
        if (line.Good()) {
            FuzzCheck(!line.PersonnelNumber.isEmpty() && !line.Code.isEmpty(),
                      "a good line has its person and code");
            FuzzCheck(line.Start.isValid() && line.Finish.isValid() && line.Start < line.Finish,
                      "a good line has an interval");
        }
    }

    const QDateTime moment = ParseImportMoment(text);
    if (moment.isValid())
        FuzzCheck(ParseImportMoment(moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))) == moment,
                  "a moment reads back");
    bool ok = false;
    const bool workOnly = ParseImportWorkOnly(text, &ok);
    FuzzCheck(ok || !workOnly, "a refused work-only cell is not set");
    return 0;
}
