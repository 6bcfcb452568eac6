#pragma once

#include "intervallist.h"
#include "phisicaltable.h"
#include "reportperiod.h"
#include "typedlists.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class TFbStatement;
class TPeopleInfo;
class TWorkGroup;
struct TGlobalOptions;

// The global options the day's event list reads, copied by the caller: the listing never looks at
// the program's options.
struct TDayPassesOptions {
    // Which events are listed: 0 every event of the person connected with passing, 1 all passes
    // (inside a zone too), 2 passes between zones, 3 entries to and exits from the workplace. Any
    // other value lists as 0.
    int ShowPasses = 3;
    // The database has INT$SYS: events of the integrated subsystems (EV_SYSTEM set) are left out.
    bool IntSysPresent = false;

    static TDayPassesOptions FromGlobalOptions(const TGlobalOptions& options);
};

// What the report's calculation took for its passes, so that the stays of the day are built the
// same way: the report period (the person's work group was loaded for it) and the report options.
struct TStayRules {
    TReportPeriod Period;
    bool FirstEnter = true;   // repeated entries count from the first
    bool FirstExit = false;   // repeated exits count until the first
    bool MustBeInOut = false; // a stay counts only with both its entry and its exit registered
};

// Columns of the day's event table.
enum TDayPassesColumn { dpcEventID, dpcReaderID, dpcTime, dpcEvent, dpcZones, dpcType, dpcReader };

// A pass as the person's work group sees it.
enum TPassDirection { pdNone, pdEnter, pdExit };

// From a non-work zone into a work zone: an entry; the other way: an exit; between two work zones
// or two non-work zones: neither. Zone 0 (outside) is never a workplace.
TPassDirection PassDirection(int fromZone, int toZone, const TIntegerList& notWorkZones);
// "вход", "выход" or empty.
QString PassDirectionText(TPassDirection direction);

// The statement of the person's events of one day for the option ShowPasses; it binds :STARTDATE
// (the day) and :FINISHDATE (the day after), rows in time order.
QString DayPassesSQL(int ownerID, const TDayPassesOptions& options);

// How one end of a stay came about on the day drawn.
enum TStayEnd {
    seRegistered, // an entry or exit read from a reader
    sePutIn,      // put in at a shift window bound (the stay began before the window or was still open)
    seBeyondDay   // the stay goes on over midnight
};

// A stay on the territory, in minutes of the day [0, 1440].
struct TDayStay {
    int Start = 0;
    int Finish = 0;
    TStayEnd StartEnd = seRegistered;
    TStayEnd FinishEnd = seRegistered;

    friend bool operator==(const TDayStay&, const TDayStay&) = default;
};

// One listed event as the day picture marks it: the texts of its row of the event table.
struct TDayPassMark {
    int Second = 0; // from 00:00 of the day; 86400 for midnight after it
    TPassDirection Direction = pdNone;
    QString Event;
    QString Zones;
    QString Type;
    QString Reader;
    int Row = -1; // its physical row in the event table
};

// What the day picture draws; all times are of the day itself.
struct TDayPictureData {
    QDate Day;
    // The person's stays as the report's calculation builds them, in time order.
    std::vector<TDayStay> Stays;
    // The work intervals of the person's work group that touch the day, clipped to it.
    std::vector<TMinuteInterval> Scheduled;
    // The listed events, in time order.
    std::vector<TDayPassMark> Passes;
};

// The events of one person on one day as the passes viewer shows them: the event table (EV_ID and
// EV_OBJID hidden, "Время", "Событие", "Зона", "Тип", "Считыватель") and what the day picture
// draws. "Тип" is shown only when the person's work group, and so its non-work zones, is known.
//
//   TDayPasses passes(person, day);
//   passes.ReadEvents(statement, options);
//   passes.ReadStays(statement, options, rules);
class TDayPasses {
public:
    // Copies what it needs of the person; the person's work group must stay alive while
    // ReadStays runs.
    TDayPasses(const TPeopleInfo& person, QDate day);

    // Lists the person's events of the day as ShowPasses asks (dropping, with ShowPasses 3, passes
    // that are neither an entry nor an exit) and marks them for the picture.
    void ReadEvents(TFbStatement& statement, const TDayPassesOptions& options);
    // The person's stays on the day and the group's scheduled work, built over the report period
    // with the report's options. When rules do not fit the person's group (no group, a period that
    // does not hold the day or is not the one the group was loaded for) the stays are built over
    // the day alone, as one shift window, and no schedule is drawn.
    void ReadStays(TFbStatement& statement, const TDayPassesOptions& options, const TStayRules& rules);

    TPhisicalTable& Table() { return fTable; }
    const TPhisicalTable& Table() const { return fTable; }
    const TDayPictureData& Picture() const { return fPicture; }
    bool ShowsType() const { return fNotWorkZones.has_value(); }

private:
    int fOwnerID;
    std::optional<TIntegerList> fNotWorkZones;
    const TWorkGroup* fGroup;
    TPhisicalTable fTable;
    TDayPictureData fPicture;
};
