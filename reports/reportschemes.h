#pragma once

#include "reportrequest.h"
#include "zentroperror.h"

#include <QDate>
#include <QList>
#include <QString>

class TChINIFile;

// The report setups kept by name: one INI file per report kind, in the folder "INI" beside the
// program. Section SCHEMES maps each scheme number N to its display name, section Scheme_N holds
// the scheme's choices, section COMMON the default scheme and the period chosen last.

// A scheme file the setup cannot read back; the message is the one the setup dialog shows.
class EReportSchemeError : public EZentropError {
public:
    using EZentropError::EZentropError;
};

// The path of a report kind's scheme file (fileName such as "StdReport.ini") in the folder "INI"
// of the program's folder: ZENTROP_HOME when set, else the executable's folder. The INI folder is
// created when missing.
QString ReportSchemeFilePath(const QString& fileName);

// One entry of the scheme list: number 0 is the built-in standard settings.
struct TSchemeEntry {
    int Number = 0;
    QString Name;
    bool operator==(const TSchemeEntry&) const = default;
};

// The saved schemes of one scheme file and the rules of the setup dialog's scheme buttons.
//
//   TChINIFile ini(ReportSchemeFilePath("StdReport.ini"));
//   TReportSchemes schemes(ini);          // fills the list
//   combo entries: schemes.Entries(); preselect schemes.DefaultIndex()
class TReportSchemes {
public:
    // Reads the list (see Refill); the file must outlive the object.
    explicit TReportSchemes(TChINIFile& ini);

    // "<стандартные настройки>", the name of entry 0.
    static QString StandardName();
    // "Scheme_" followed by the number.
    static QString SectionName(int number);

    // Reads the list again: every key N (a whole number of at least 1) of SCHEMES whose section
    // Scheme_N exists, named by the key's value (the section name when empty); a key whose section
    // is missing is deleted from the file; other keys are skipped. Sorted by name, the standard
    // settings first.
    void Refill();
    const QList<TSchemeEntry>& Entries() const { return fEntries; }
    // The position of the scheme in Entries(), -1 when it is not listed.
    int IndexOf(int number) const;

    // The entry COMMON/DEFAULT_SCHEME selects: 0 (the standard settings) for a number below 1, the
    // listed scheme of that number, or -1 (nothing selected) for a scheme that is not listed.
    int DefaultIndex() const;
    // "По умолчанию...": makes scheme number the default (0 for the standard settings).
    void SetDefault(int number);

    // "Удалить": removes the scheme's name and section, and the default mark when it names it;
    // the list is read again.
    void Delete(int number);

    // "Сохранить" into the saved scheme number: lists it under its section name when SCHEMES
    // lacks its key. Returns the section to write the choices into.
    QString PrepareSave(int number);

    // "Сохранить как...": the number of the saved scheme called name (case ignored; the last such
    // in list order), 0 when there is none. The standard settings never match.
    int FindByName(const QString& name) const;
    // The number for a new scheme: one more than the greatest listed number (1 when that would
    // overflow), increased while SCHEMES already has such a key or the number is listed.
    int NewNumber() const;
    // Lists scheme number under name and reads the list again.
    void Register(int number, const QString& name);

private:
    TChINIFile& fIni;
    QList<TSchemeEntry> fEntries;
};

// Which report keys a kind keeps in Scheme_N besides the people selection.
enum TSchemeKeys {
    skWorkingTime, // MustBeInOut, FirstEnter, LastExit, CalcFE, CalcLE, CalcTime, CalcWT, ShowColumns
    skPasses,      // MustBeInOut, FirstEnter, LastExit (timesheets, absentees)
    skLateness     // MustBeInOut, FirstEnter, LastExit, LastTime (late arrivals, early departures)
};

// A report's own choices in a scheme, defaulting to the built-in standard settings.
struct TSchemeChoices {
    bool MustBeInOut = false; // a stay counts only with both its entry and its exit
    bool FirstEnter = true;   // "С первого входа" (else "С последнего входа")
    bool LastExit = true; // "До последнего выхода" (else "До первого выхода")
    TCalcSwitches Calc;
    TColVisibling Columns = kAllColumnsVisible;
    int LastTime = 5; // minutes of the late-arrival and early-departure setups, 0..99

    // Reads the kind's keys of the section over these choices; a key that is missing keeps the
    // built-in value. A missing section or a value that is not a number in range raises
    // EReportSchemeError; the keys read before it stay read.
    void Load(const TChINIFile& ini, const QString& section, TSchemeKeys keys);
    // Writes the kind's keys into the section.
    void Save(TChINIFile& ini, const QString& section, TSchemeKeys keys) const;

    bool operator==(const TSchemeChoices&) const = default;
};

// The report period as the setup dialog's date picker holds it: a month, or an interval of days.
// Both descriptions are kept filled: a month also gives its first and last day, an interval the
// month of its first day.
struct TPeriodChoice {
    bool IsInterval = false;
    QDate From, To;
    int Year = 0, Month = 0;

    static TPeriodChoice MonthOf(int year, int month);
    static TPeriodChoice Interval(QDate from, QDate to);
    bool operator==(const TPeriodChoice&) const = default;
};

// The period a setup dialog opens with, by the program's preset repAutoTime: 0 the period stored
// in COMMON last time, 1 the previous month, 2 the first of this month to today, 3..5 yesterday,
// 6 today; any other value counts as 0.
TPeriodChoice InitialPeriod(int repAutoTime, const TChINIFile& ini, QDate today);
// Stores the period in COMMON for "as last time": IsInterval, then PeriodYear and PeriodMonth of
// a month or FromDate and ToDate (dd.MM.yyyy) of an interval.
void StorePeriod(TChINIFile& ini, const TPeriodChoice& period);
