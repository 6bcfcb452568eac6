/*
 * Reads and writes a report's saved setup schemes and its last period in the report's INI file.
 * The SCHEMES section maps a scheme number to its display name, and each scheme's choices live in
 * a section named after its number. TReportSchemes keeps the list shown to the operator, with the
 * standard settings as entry 0 and the saved schemes after it in name order, and rebuilds it after
 * deleting or registering a scheme. TSchemeChoices loads and saves the pass options plus the keys
 * of one report family. The COMMON section holds the default scheme number and the stored period
 * that InitialPeriod falls back on.
 */
#include "reportschemes.h"

#include "chinifile.h"
#include "programfolder.h"
#include "scheduleperiod.h"
#include "translation.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

const QString kCommon = QStringLiteral("COMMON");
const QString kSchemes = QStringLiteral("SCHEMES");
const QString kDefaultScheme = QStringLiteral("DEFAULT_SCHEME");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The tolerance range a loaded LastTime must fall in; a value outside it makes the whole scheme
// count as damaged.
constexpr int kMinLastTime = 0;
constexpr int kMaxLastTime = 99;

// One message serves every malformed scheme; callers throw the returned object.
EReportSchemeError Damaged() {
    return EReportSchemeError(
        TranslateText(QStringLiteral("Не удалось загрузить настройки т.к. файл настроек поврежден.")));
}

// A number key of a scheme: missing or empty gives the default, any other text that is not a whole
// number means the file was damaged.
int ReadNumber(const TChINIFile& ini, const QString& section, const QString& key, int defaultValue) {
    const QString text = ini.ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    // Base 10 keeps a leading zero from meaning octal, so "08" reads as 8.
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw Damaged();
    return value;
}

bool ReadFlag(const TChINIFile& ini, const QString& section, const QString& key, bool defaultValue) {
    // Any non-zero number counts as on: "2" is true, "yes" is damaged.
    return ReadNumber(ini, section, key, defaultValue ? 1 : 0) != 0;
}

// "1,1,0": one field per visible-column item; a field "0" hides its column. "ФИО" is always shown
// and fields beyond the items are ignored.
TColVisibling ParseShowColumns(const QString& text) {
    // Starting from all visible means an empty or short text shows every column; the loop starts
    // at field 1 because field 0 is "ФИО". For "1,0" only "Табельный номер" is hidden.
    TColVisibling columns = kAllColumnsVisible;
    const QStringList fields = text.split(u',');
    for (qsizetype k = 1; k < fields.size() && k < qsizetype(columns.size()); ++k)
        if (fields[k].trimmed() == u"0")
            columns[k] = false;
    return columns;
}

// Writes all three fields, "ФИО" included, so hiding "Подразделение" gives "1,1,0", which
// ParseShowColumns reads back unchanged.
QString ShowColumnsText(const TColVisibling& columns) {
    QStringList fields;
    for (const bool visible : columns)
        fields << (visible ? QStringLiteral("1") : QStringLiteral("0"));
    return fields.join(u',');
}

// Scheme names sort as the operator reads them: the Russian order, case ignored.
bool NameLess(const TSchemeEntry& a, const TSchemeEntry& b) {
    // The collator is built once per thread and reused for every comparison of a sort.
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a.Name, b.Name) < 0;
}

// A stored day outside the years the program works with is no day, as a month's year is not.
QDate ReadDate(const TChINIFile& ini, const QString& key) {
    // A text that is not in dd.MM.yyyy form parses to an invalid date, which the caller then
    // replaces just like an out-of-range day.
    const QDate date = QDate::fromString(ini.ReadString(kCommon, key, QString()), kDateFormat);
    return IsProgramDay(date) ? date : QDate();
}

// In interval mode a missing start falls back to the first of the current month and a missing end
// to today; in month mode a year outside 2000 to 9999 or a month outside 1 to 12 is replaced by
// today's.
TPeriodChoice StoredPeriod(const TChINIFile& ini, QDate today) {
    if (ini.ReadBool(kCommon, QStringLiteral("IsInterval"), false)) {
        QDate from = ReadDate(ini, QStringLiteral("FromDate"));
        if (!from.isValid())
            from = QDate(today.year(), today.month(), 1);
        QDate to = ReadDate(ini, QStringLiteral("ToDate"));
        if (!to.isValid())
            to = today;
        return TPeriodChoice::Interval(from, to);
    }
    int year = ini.ReadInteger(kCommon, QStringLiteral("PeriodYear"), today.year());
    if (year < 2000 || year > 9999)
        year = today.year();
    int month = ini.ReadInteger(kCommon, QStringLiteral("PeriodMonth"), today.month());
    if (month < 1 || month > 12)
        month = today.month();
    return TPeriodChoice::MonthOf(year, month);
}

} // namespace

QString ReportSchemeFilePath(const QString& fileName) {
    QDir folder(ProgramFolder());
    // A folder that cannot be made shows up as the scheme file's write error.
    folder.mkpath(QStringLiteral("INI"));
    return folder.filePath(QStringLiteral("INI/") + fileName);
}

TReportSchemes::TReportSchemes(TChINIFile& ini) : fIni(ini) {
    Refill();
}

QString TReportSchemes::StandardName() {
    return TranslateText(QStringLiteral("<стандартные настройки>"));
}

// Scheme 3 lives in section "Scheme_3".
QString TReportSchemes::SectionName(int number) {
    return QStringLiteral("Scheme_") + QString::number(number);
}

void TReportSchemes::Refill() {
    QList<TSchemeEntry> saved;
    // Keys that are not whole numbers or are below 1 are skipped, and so is a second spelling of
    // an already seen number: of "3" and "03" only the first in the file is kept. A key whose
    // section is gone is removed from the file.
    for (const QString& key : fIni.ReadSection(kSchemes)) {
        bool ok = false;
        const int number = key.toInt(&ok, 10);
        if (!ok || number < 1 || std::any_of(saved.cbegin(), saved.cend(), [number](const TSchemeEntry& e) {
                return e.Number == number;
            }))
            continue;
        const QString section = SectionName(number);
        if (!fIni.SectionExists(section)) {
            try {
                fIni.DeleteKey(kSchemes, key);
            } catch (const EChINIFileError&) {
                // A read-only file keeps its stale key; the list leaves it out all the same.
            }
            continue;
        }
        const QString name = fIni.ReadString(kSchemes, key, QString());
        // A scheme saved without a name is listed under its section name.
        saved.append({number, name.isEmpty() ? section : name});
    }
    // The stable sort keeps schemes with equal names in file order.
    std::stable_sort(saved.begin(), saved.end(), NameLess);
    // Entry 0 always stands for the standard settings, with number 0.
    fEntries = {{0, StandardName()}};
    fEntries.append(saved);
}

int TReportSchemes::IndexOf(int number) const {
    for (qsizetype i = 0; i < fEntries.size(); ++i)
        if (fEntries[i].Number == number)
            return int(i);
    return -1;
}

int TReportSchemes::DefaultIndex() const {
    // A number below 1 selects the standard entry; a number that is no longer listed gives -1.
    const int number = fIni.ReadInteger(kCommon, kDefaultScheme, 0);
    return number < 1 ? 0 : IndexOf(number);
}

void TReportSchemes::SetDefault(int number) {
    // Only the file changes; the list needs no refill because no entry changes.
    fIni.WriteInteger(kCommon, kDefaultScheme, number);
}

void TReportSchemes::Delete(int number) {
    // Only the canonical key spelling is removed here; another spelling of the same number loses
    // its section and is dropped by the Refill below. The default is cleared when it pointed at
    // this scheme.
    fIni.DeleteKey(kSchemes, QString::number(number));
    fIni.EraseSection(SectionName(number));
    if (fIni.ReadInteger(kCommon, kDefaultScheme, 0) == number)
        fIni.DeleteKey(kCommon, kDefaultScheme);
    Refill();
}

// A new number gets its section name as a provisional display name; an existing key keeps its
// name. The list is not refilled, and Register later writes the real name.
QString TReportSchemes::PrepareSave(int number) {
    const QString key = QString::number(number);
    if (!fIni.ValueExists(kSchemes, key))
        fIni.WriteString(kSchemes, key, SectionName(number));
    return SectionName(number);
}

int TReportSchemes::FindByName(const QString& name) const {
    // Searches from the end down to index 1, so the standard entry never matches; case is ignored,
    // and with duplicate names the last in sorted order wins. Gives 0 when no scheme has the name.
    for (qsizetype i = fEntries.size() - 1; i > 0; --i)
        if (fEntries[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return fEntries[i].Number;
    return 0;
}

int TReportSchemes::NewNumber() const {
    // Entries numbered 0, 2 and 5 give 6, or 7 when a key for 6 is still in the file; past INT_MAX
    // the search wraps to 1.
    int greatest = 0;
    for (const TSchemeEntry& entry : fEntries)
        greatest = std::max(greatest, entry.Number);
    int number = greatest == INT_MAX ? 1 : greatest + 1;
    // Past the greatest the number can still be listed, under a key spelt otherwise ("02").
    while (fIni.ValueExists(kSchemes, QString::number(number)) || IndexOf(number) >= 0)
        number = number == INT_MAX ? 1 : number + 1;
    return number;
}

void TReportSchemes::Register(int number, const QString& name) {
    // Overwrites the provisional name that PrepareSave wrote under the same canonical key.
    fIni.WriteString(kSchemes, QString::number(number), name);
    Refill();
}

void TSchemeChoices::Load(const TChINIFile& ini, const QString& section, TSchemeKeys keys) {
    // Keys missing from an existing section take the values of a default-constructed
    // TSchemeChoices; a missing section is an error.
    if (!ini.SectionExists(section))
        throw Damaged();
    const TSchemeChoices standard;
    MustBeInOut = ReadFlag(ini, section, QStringLiteral("MustBeInOut"), standard.MustBeInOut);
    FirstEnter = ReadFlag(ini, section, QStringLiteral("FirstEnter"), standard.FirstEnter);
    LastExit = ReadFlag(ini, section, QStringLiteral("LastExit"), standard.LastExit);
    switch (keys) {
    case skWorkingTime:
        Calc.Enter = ReadFlag(ini, section, QStringLiteral("CalcFE"), standard.Calc.Enter);
        Calc.Exit = ReadFlag(ini, section, QStringLiteral("CalcLE"), standard.Calc.Exit);
        Calc.Time = ReadFlag(ini, section, QStringLiteral("CalcTime"), standard.Calc.Time);
        Calc.Zentrop = ReadFlag(ini, section, QStringLiteral("CalcWT"), standard.Calc.Zentrop);
        // A missing ShowColumns key reads as empty text, which shows every column.
        Columns = ParseShowColumns(ini.ReadString(section, QStringLiteral("ShowColumns"), QString()));
        break;
    case skLateness: {
        const int lastTime = ReadNumber(ini, section, QStringLiteral("LastTime"), standard.LastTime);
        if (lastTime < kMinLastTime || lastTime > kMaxLastTime)
            throw Damaged();
        LastTime = lastTime;
        break;
    }
    // The pass-only family has just the three common flags read above.
    case skPasses:
        break;
    }
}

void TSchemeChoices::Save(TChINIFile& ini, const QString& section, TSchemeKeys keys) const {
    // Every key of the family is written, so a saved scheme no longer relies on defaults.
    ini.WriteBool(section, QStringLiteral("MustBeInOut"), MustBeInOut);
    ini.WriteBool(section, QStringLiteral("FirstEnter"), FirstEnter);
    ini.WriteBool(section, QStringLiteral("LastExit"), LastExit);
    switch (keys) {
    case skWorkingTime:
        ini.WriteBool(section, QStringLiteral("CalcFE"), Calc.Enter);
        ini.WriteBool(section, QStringLiteral("CalcLE"), Calc.Exit);
        ini.WriteBool(section, QStringLiteral("CalcTime"), Calc.Time);
        ini.WriteBool(section, QStringLiteral("CalcWT"), Calc.Zentrop);
        ini.WriteString(section, QStringLiteral("ShowColumns"), ShowColumnsText(Columns));
        break;
    case skLateness:
        ini.WriteInteger(section, QStringLiteral("LastTime"), LastTime);
        break;
    case skPasses:
        break;
    }
}

TPeriodChoice TPeriodChoice::MonthOf(int year, int month) {
    // The last day comes from daysInMonth: February of a leap year ends on the 29th.
    const QDate first(year, month, 1);
    return {false, first, QDate(year, month, first.daysInMonth()), year, month};
}

TPeriodChoice TPeriodChoice::Interval(QDate from, QDate to) {
    // Year and Month follow the first day of the interval.
    return {true, from, to, from.year(), from.month()};
}

TPeriodChoice InitialPeriod(int repAutoTime, const TChINIFile& ini, QDate today) {
    // A setting of 1 gives the previous month (a January today gives December of the year before),
    // 2 the current month up to today, 3 to 5 yesterday alone, 6 today alone; any other value uses
    // the period stored in the file.
    switch (repAutoTime) {
    case 1: {
        const QDate previous = today.addMonths(-1);
        return TPeriodChoice::MonthOf(previous.year(), previous.month());
    }
    case 2:
        return TPeriodChoice::Interval(QDate(today.year(), today.month(), 1), today);
    case 3:
    case 4:
    case 5: {
        const QDate yesterday = today.addDays(-1);
        return TPeriodChoice::Interval(yesterday, yesterday);
    }
    case 6:
        return TPeriodChoice::Interval(today, today);
    default:
        return StoredPeriod(ini, today);
    }
}

void StorePeriod(TChINIFile& ini, const TPeriodChoice& period) {
    // Only the chosen mode's keys are written; the other mode's keys keep their old values, which
    // StoredPeriod reads when the mode is switched back.
    ini.WriteBool(kCommon, QStringLiteral("IsInterval"), period.IsInterval);
    if (period.IsInterval) {
        ini.WriteString(kCommon, QStringLiteral("FromDate"), period.From.toString(kDateFormat));
        ini.WriteString(kCommon, QStringLiteral("ToDate"), period.To.toString(kDateFormat));
    } else {
        ini.WriteInteger(kCommon, QStringLiteral("PeriodYear"), period.Year);
        ini.WriteInteger(kCommon, QStringLiteral("PeriodMonth"), period.Month);
    }
}
