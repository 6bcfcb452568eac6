// The report scheme files: any bytes give a scheme list and choices or the "damaged file" error,
// the choices a scheme holds save and load back unchanged, and a registered scheme is listed.

#include "chinifile.h"
#include "fuzzcheck.h"
#include "reportschemes.h"

#include <QSet>

namespace {

void CheckList(const TReportSchemes& schemes) {
    const QList<TSchemeEntry>& entries = schemes.Entries();
    FuzzCheck(!entries.isEmpty() && entries.front().Number == 0, "the standard settings come first");
    QSet<int> numbers;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        FuzzCheck(entries[i].Number >= 1, "saved schemes have positive numbers");
        FuzzCheck(!numbers.contains(entries[i].Number), "each scheme is listed once");
        numbers.insert(entries[i].Number);
        FuzzCheck(schemes.IndexOf(entries[i].Number) == i, "a listed scheme is found");
    }
    const int defaultIndex = schemes.DefaultIndex();
    FuzzCheck(defaultIndex >= -1 && defaultIndex < entries.size(), "the default is listed or none");
}

// The choices of a scheme as each report kind reads them, saved and read again.
void CheckChoices(TChINIFile& ini, const QString& section) {
    for (const TSchemeKeys keys : {skWorkingTime, skPasses, skLateness}) {
        TSchemeChoices choices;
        try {
            choices.Load(ini, section, keys);
        } catch (const EReportSchemeError&) {
            continue;
        }
        FuzzCheck(choices.LastTime >= 0 && choices.LastTime <= 99, "the late minutes stay in range");
        try {
            choices.Save(ini, section, keys);
        } catch (const EChINIFileError&) {
            continue;
        }
        TSchemeChoices again;
        again.Load(ini, section, keys);
        FuzzCheck(again == choices, "saved choices load back unchanged");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TChINIFile ini =
        TChINIFile::FromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TReportSchemes schemes(ini);
    CheckList(schemes);
    // The first two saved schemes: every write parses and rewrites the whole text.
    for (const TSchemeEntry& entry : schemes.Entries().mid(1, 2))
        CheckChoices(ini, TReportSchemes::SectionName(entry.Number));

    const QDate today(2026, 3, 15);
    const TPeriodChoice period = InitialPeriod(0, ini, today);
    FuzzCheck(period.From.isValid() && period.To.isValid(), "the stored period has its days");
    if (!period.IsInterval) {
        FuzzCheck(period.From.day() == 1 && period.To.month() == period.Month &&
                      period.To.year() == period.Year,
                  "a stored month spans the month");
        StorePeriod(ini, period);
        FuzzCheck(InitialPeriod(0, ini, today) == period, "a stored month reads back");
    }

    const int number = schemes.NewNumber();
    FuzzCheck(number >= 1 && schemes.IndexOf(number) < 0, "a new scheme number is free");
    schemes.Register(number, QStringLiteral("Новая схема"));
    schemes.PrepareSave(number);
    CheckList(schemes);
    // Listed only once its section exists.
    TSchemeChoices().Save(ini, TReportSchemes::SectionName(number), skWorkingTime);
    schemes.Refill();
    FuzzCheck(schemes.IndexOf(number) > 0, "a saved scheme is listed");
    CheckList(schemes);
    schemes.Delete(number);
    FuzzCheck(schemes.IndexOf(number) < 0, "a deleted scheme is gone");
    return 0;
}
