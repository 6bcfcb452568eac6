#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// The demo organisation as data: its sites, units and jobs, its zones and readers, the event codes
// it writes, the names of its people, its schedule patterns, work groups and holidays.
namespace DemoData {

class TRandom;

constexpr int kMinutesPerDay = 1440;

enum TZone : int { zOutside = 0, zOffice = 1, zWorkshop = 2, zStore = 3, zCanteen = 4, zParking = 5 };

struct TZoneSpec {
    int Number;
    const char* Name;
};
constexpr int kZoneCount = 5; // every zone but the outside
extern const TZoneSpec kZones[kZoneCount];

enum TReader : int {
    rMainIn,
    rMainOut,
    rShopIn,
    rShopOut,
    rStoreIn,
    rStoreOut,
    rToShop,
    rToOffice,
    rCanteenIn,
    rCanteenOut,
    rParkIn,
    rParkOut,
    rParkToOffice,
    rOfficeToPark,
    rArchive,
    kReaderCount
};
struct TReaderSpec {
    const char* Name;
    int From;
    int To;
};
extern const TReaderSpec kReaders[kReaderCount];

// The event codes the demo writes (EVDESC comes seeded with the schema). Passes are the codes
// with ED_PASS = ED_PASS_ON = 1; the refusals count as pass-related events only; the door and
// controller events concern nobody.
enum TEventKind : std::int8_t {
    ePass,
    ePassConfirmed,
    eDeniedUnknownCard,
    eDeniedNoRights,
    eDeniedRepeat,
    eNotPassed,
    eDoorButton,
    eDoorHeld,
    eLinkLost,
    eLinkRestored,
    kEventKindCount
};
struct TEventCode {
    int Code;
    int AddCode;
};
extern const TEventCode kEventCodes[kEventKindCount];

constexpr int kSiteCount = 3;
extern const char* const kSites[kSiteCount];

enum TJob : int {
    jDirector,
    jDeputy,
    jSecretary,
    jChiefAccountant,
    jAccountant,
    jEconomist,
    jHrHead,
    jHrOfficer,
    jTimekeeper,
    jItHead,
    jProgrammer,
    jSysAdmin,
    jShopHead,
    jForeman,
    jFitter,
    jPainter,
    jMachinist,
    jTechnologist,
    jInspector,
    jGuardHead,
    jGuard,
    jCleaner,
    jStoreHead,
    jStorekeeper,
    jForklift,
    kJobCount
};
extern const char* const kJobs[kJobCount];

enum TGroup : int { gNone = -1, gOffice, gWorkshop, gNight, gStore, gManagement, kGroupCount };

// A unit of the organisation: a department, or (without a name) the people placed directly in a
// work site. People of a unit share its work site, its usual work group and the zone they work in.
struct TUnitSpec {
    const char* Name;
    int Parent; // unit index of the parent department, -1 for a root
    int Site;   // -1: the department belongs to no work site
    int Group;
    int Zone;
    int Weight; // share of the staff
    int HeadJob;
    int Jobs[2];
    int OwnerType; // OW_TYPE: 0 employee, 1 contractor
};
enum TUnit : int {
    uAdministration,
    uAccounts,
    uPayroll,
    uPersonnel,
    uIt,
    uShop1,
    uAssembly,
    uPainting,
    uShop2,
    uQuality,
    uSecurity,
    uCleaning,
    uStoreStaff,
    kUnitCount
};
extern const TUnitSpec kUnits[kUnitCount];

// Where each operator with a person link works (its person is taken from that unit); -1: none.
extern const int kOperatorUnits[];

// A person's name as OWNER keeps it.
struct TPersonName {
    QString Last;
    QString First;
    QString Middle;
};
// A Russian name drawn from the demo's lists, in the female forms for a woman.
TPersonName RandomName(TRandom& random, bool female);

// An interval in minutes: of a pattern (from 00:00 of its first day), of a special day, or of a
// dated schedule (from 00:00 of its first day).
struct TSpan {
    int Start;
    int Length;
    int Type; // 0 work time, 1 inter-shift interval
};

struct TReactionSpec {
    const char* Name;
    char Before;
    int BeforeTime;
    char Holiday;
    int HolidayTime;
    char After;
    int AfterTime;
    std::vector<TSpan> HolidayTimes; // the holiday's special schedule (actions V, W, I)
};
const std::vector<TReactionSpec>& Reactions();

struct TPatternSpec {
    const char* Name;
    char Type; // 'D' ordinary, 'P' periodic
    int Length;
    std::vector<TSpan> Times;
    std::vector<std::pair<int, int>> Reactions; // holiday type, reaction
};
enum TPattern : int { pOffice, pWorkshop, pNight, kPatternCount };
const std::vector<TPatternSpec>& Patterns();

struct TGroupSpec {
    const char* Name;
    int Pattern; // -1: no pattern
    int Flags;   // bit 0: ignore intermediate entries and exits
    int NotWorkZones[2];
};
extern const TGroupSpec kGroups[kGroupCount];

// Holiday types: 1 New Year holidays, 2 public holidays, 3 the company's day.
struct THoliday {
    QDate Date;
    int Type;
};
// Public holidays of the years fromYear..toYear, and the company's own day in the month of `month`,
// in date order.
std::vector<THoliday> Holidays(int fromYear, int toYear, const QDate& month);

} // namespace DemoData
