#include "demodata.h"

#include "fbdatabase.h"
#include "fberror.h"
#include "fbstatement.h"
#include "fbtransaction.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

namespace {

// Rights bits of OP_RIGHTS as the program decodes them.
constexpr int kViewDeviations = 2;
constexpr int kEditDeviations = 4;
constexpr int kLockDeviations = 8;
constexpr int kUnlockDeviations = 16;
constexpr int kLockByDate = 64;

} // namespace

const TDemoOperator kDemoOperators[] = {
    {"ADMIN", "admin", "Администратор",
     kViewDeviations | kEditDeviations | kLockDeviations | kUnlockDeviations | kLockByDate},
    {"KADRY", "kadry", "Отдел кадров",
     kViewDeviations | kEditDeviations | kLockDeviations | kUnlockDeviations},
    {"TABEL", "tabel", "Табельщик", kViewDeviations | kEditDeviations},
    {"BUH", "buh", "Бухгалтерия", kViewDeviations | kLockDeviations | kLockByDate},
    {"VIEWER", "viewer", "Просмотр отчетов", kViewDeviations},
    // May edit deviations but is no employee: the program refuses deviations to such an operator.
    {"OHRANA", "ohrana", "Дежурный охраны", kViewDeviations | kEditDeviations},
};
const int kDemoOperatorCount = static_cast<int>(std::size(kDemoOperators));

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kSecondsPerDay = 86400;
// W$ZENTROPS covers the passes' days and this many days on either side.
constexpr int kScheduleMargin = 7;
// Rows between intermediate commits; the statements stay prepared across them.
constexpr int kCommitEvery = 20000;

int FloorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Random numbers that depend on the seed alone: mt19937's output is fixed by the standard, and
// the reductions below are ours (the standard distributions differ between libraries).
class TRandom {
public:
    explicit TRandom(unsigned seed) : fEngine(seed) {}
    // 0 <= result < n.
    int Below(int n) {
        if (n <= 1)
            return 0;
        return static_cast<int>(
            (static_cast<std::uint64_t>(fEngine() & 0xFFFFFFFFu) * static_cast<unsigned>(n)) >> 32);
    }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool PerMille(int chance) { return Below(1000) < chance; }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::mt19937 fEngine;
};

// ---- The organisation -------------------------------------------------------------------------

enum TZone : int { zOutside = 0, zOffice = 1, zWorkshop = 2, zStore = 3, zCanteen = 4, zParking = 5 };

struct TZoneSpec {
    int Number;
    const char* Name;
};
const TZoneSpec kZones[] = {
    {zOffice, "Административный корпус"},
    {zWorkshop, "Производственный корпус"},
    {zStore, "Склад"},
    {zCanteen, "Столовая"},
    {zParking, "Автостоянка"},
};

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
const TReaderSpec kReaders[kReaderCount] = {
    {"Центральная проходная, вход", zOutside, zOffice},
    {"Центральная проходная, выход", zOffice, zOutside},
    {"Проходная цеха, вход", zOutside, zWorkshop},
    {"Проходная цеха, выход", zWorkshop, zOutside},
    {"Ворота склада, вход", zOutside, zStore},
    {"Ворота склада, выход", zStore, zOutside},
    {"Переход в производственный корпус", zOffice, zWorkshop},
    {"Переход в административный корпус", zWorkshop, zOffice},
    {"Столовая, вход", zOffice, zCanteen},
    {"Столовая, выход", zCanteen, zOffice},
    {"Шлагбаум автостоянки, въезд", zOutside, zParking},
    {"Шлагбаум автостоянки, выезд", zParking, zOutside},
    {"Вход с автостоянки", zParking, zOffice},
    {"Выход на автостоянку", zOffice, zParking},
    // Both sides of this door lie in one zone: its passes never change where a person is.
    {"Дверь архива", zOffice, zOffice},
};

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
const TEventCode kEventCodes[kEventKindCount] = {{1, 0}, {1, 1}, {2, 0}, {2, 2}, {2, 3},
                                                 {3, 0}, {4, 0}, {5, 1}, {6, 0}, {6, 1}};

const char* const kSites[] = {"Головной офис", "Производственная площадка", "Склад готовой продукции"};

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
const char* const kJobs[kJobCount] = {
    "Генеральный директор",
    "Заместитель директора",
    "Секретарь",
    "Главный бухгалтер",
    "Бухгалтер",
    "Экономист",
    "Начальник отдела кадров",
    "Специалист по кадрам",
    "Табельщик",
    "Начальник ИТ-отдела",
    "Программист",
    "Системный администратор",
    "Начальник цеха",
    "Мастер участка",
    "Слесарь-сборщик",
    "Маляр",
    "Оператор станков с ЧПУ",
    "Инженер-технолог",
    "Контролер ОТК",
    "Начальник охраны",
    "Охранник",
    "Уборщик служебных помещений",
    "Начальник склада",
    "Кладовщик",
    "Водитель погрузчика",
};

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
const TUnitSpec kUnits[kUnitCount] = {
    {"Администрация", -1, 0, gManagement, zOffice, 2, jDirector, {jDeputy, jSecretary}, 0},
    {"Бухгалтерия", uAdministration, 0, gOffice, zOffice, 4, jChiefAccountant, {jAccountant, jEconomist}, 0},
    {"Расчетная группа", uAccounts, 0, gOffice, zOffice, 3, jAccountant, {jAccountant, jTimekeeper}, 0},
    {"Отдел кадров", uAdministration, 0, gOffice, zOffice, 3, jHrHead, {jHrOfficer, jTimekeeper}, 0},
    {"ИТ-отдел", -1, 0, gOffice, zOffice, 4, jItHead, {jProgrammer, jSysAdmin}, 0},
    {"Цех №1", -1, 1, gWorkshop, zWorkshop, 5, jShopHead, {jTechnologist, jMachinist}, 0},
    {"Участок сборки", uShop1, 1, gWorkshop, zWorkshop, 18, jForeman, {jFitter, jFitter}, 0},
    {"Участок покраски", uShop1, 1, gWorkshop, zWorkshop, 9, jForeman, {jPainter, jPainter}, 0},
    {"Цех №2", -1, 1, gWorkshop, zWorkshop, 16, jShopHead, {jMachinist, jFitter}, 0},
    {"Отдел технического контроля",
     -1,
     1,
     gWorkshop,
     zWorkshop,
     5,
     jInspector,
     {jInspector, jTechnologist},
     0},
    {"Служба охраны", -1, -1, gNight, zOffice, 5, jGuardHead, {jGuard, jGuard}, 0},
    {"ООО \"Чистый дом\"", -1, -1, gNone, zOffice, 3, jCleaner, {jCleaner, jCleaner}, 1},
    {nullptr, -1, 2, gStore, zStore, 9, jStoreHead, {jStorekeeper, jForklift}, 0},
};

// Where each operator with a person link works (its person is taken from that unit); -1: none.
const int kOperatorUnits[] = {uIt, uPersonnel, uPayroll, uAccounts, uAdministration, -1};
static_assert(std::size(kOperatorUnits) == std::size(kDemoOperators));

// ---- Names ----------------------------------------------------------------------------------

const char* const kLastNames[] = {
    "Иванов",      "Смирнов",    "Кузнецов",   "Попов",          "Васильев",   "Петров",     "Соколов",
    "Михайлов",    "Новиков",    "Федоров",    "Морозов",        "Волков",     "Алексеев",   "Лебедев",
    "Семенов",     "Егоров",     "Павлов",     "Козлов",         "Степанов",   "Николаев",   "Орлов",
    "Андреев",     "Макаров",    "Никитин",    "Захаров",        "Зайцев",     "Соловьев",   "Борисов",
    "Яковлев",     "Григорьев",  "Романов",    "Воробьев",       "Сергеев",    "Кузьмин",    "Фролов",
    "Александров", "Дмитриев",   "Королев",    "Гусев",          "Киселев",    "Ильин",      "Максимов",
    "Поляков",     "Сорокин",    "Виноградов", "Ковалев",        "Белов",      "Медведев",   "Антонов",
    "Тарасов",     "Жуков",      "Баранов",    "Филиппов",       "Комаров",    "Давыдов",    "Беляев",
    "Герасимов",   "Богданов",   "Осипов",     "Сидоров",        "Матвеев",    "Титов",      "Марков",
    "Миронов",     "Крылов",     "Куликов",    "Карпов",         "Власов",     "Мельников",  "Денисов",
    "Гаврилов",    "Тихонов",    "Казаков",    "Афанасьев",      "Данилов",    "Савельев",   "Тимофеев",
    "Фомин",       "Чернов",     "Абрамов",    "Мартынов",       "Ефимов",     "Федотов",    "Щербаков",
    "Назаров",     "Калинин",    "Исаев",      "Чернышев",       "Быков",      "Маслов",     "Родионов",
    "Коновалов",   "Лазарев",    "Воронин",    "Климов",         "Филатов",    "Пономарев",  "Голубев",
    "Кудрявцев",   "Прохоров",   "Наумов",     "Потапов",        "Журавлев",   "Овчинников", "Трофимов",
    "Леонов",      "Соболев",    "Ермаков",    "Колесников",     "Гончаров",   "Емельянов",  "Никифоров",
    "Грачев",      "Котов",      "Гришин",     "Ефремов",        "Архипов",    "Громов",     "Кириллов",
    "Малышев",     "Панов",      "Моисеев",    "Румянцев",       "Акимов",     "Кондратьев", "Бирюков",
    "Горбунов",    "Анисимов",   "Еремин",     "Тихомиров",      "Галкин",     "Лукьянов",   "Михеев",
    "Скворцов",    "Юдин",       "Белоусов",   "Нестеров",       "Симонов",    "Прокофьев",  "Харитонов",
    "Князев",      "Цветков",    "Левин",      "Митрофанов",     "Воронов",    "Аксенов",    "Софронов",
    "Мальцев",     "Логинов",    "Горшков",    "Савин",          "Краснов",    "Майоров",    "Демидов",
    "Елисеев",     "Рыбаков",    "Сафонов",    "Плотников",      "Демин",      "Хохлов",     "Жданов",
    "Руднев",      "Островский", "Покровский", "Рождественский", "Вишневский", "Шевченко",   "Бондаренко",
    "Ткаченко",    "Кравченко",  "Коваленко",  "Ковальчук",      "Савчук",     "Мельничук",  "Черных",
    "Седых",       "Долгих",     "Толстой",    "Береговой",
};
const char* const kMaleNames[] = {
    "Александр", "Алексей",   "Андрей",   "Антон",     "Артем",    "Борис",   "Вадим",      "Валерий",
    "Василий",   "Виктор",    "Владимир", "Владислав", "Геннадий", "Георгий", "Денис",      "Дмитрий",
    "Евгений",   "Егор",      "Иван",     "Игорь",     "Илья",     "Кирилл",  "Константин", "Леонид",
    "Максим",    "Михаил",    "Никита",   "Николай",   "Олег",     "Павел",   "Роман",      "Руслан",
    "Сергей",    "Станислав", "Степан",   "Тимофей",   "Федор",    "Юрий",    "Ярослав",
};
const char* const kFemaleNames[] = {
    "Александра", "Алена",  "Алла",    "Анастасия", "Анна",      "Валентина", "Валерия",   "Вера",
    "Виктория",   "Галина", "Дарья",   "Евгения",   "Екатерина", "Елена",     "Елизавета", "Жанна",
    "Зинаида",    "Инна",   "Ирина",   "Кристина",  "Лариса",    "Любовь",    "Людмила",   "Маргарита",
    "Марина",     "Мария",  "Надежда", "Наталья",   "Нина",      "Оксана",    "Ольга",     "Полина",
    "Светлана",   "София",  "Тамара",  "Татьяна",   "Юлия",
};
// Middle names come from the father's first name: the male and the female form.
struct TMiddleName {
    const char* Male;
    const char* Female;
};
const TMiddleName kMiddleNames[] = {
    {"Александрович", "Александровна"},
    {"Алексеевич", "Алексеевна"},
    {"Анатольевич", "Анатольевна"},
    {"Андреевич", "Андреевна"},
    {"Борисович", "Борисовна"},
    {"Валерьевич", "Валерьевна"},
    {"Васильевич", "Васильевна"},
    {"Викторович", "Викторовна"},
    {"Владимирович", "Владимировна"},
    {"Геннадьевич", "Геннадьевна"},
    {"Григорьевич", "Григорьевна"},
    {"Дмитриевич", "Дмитриевна"},
    {"Евгеньевич", "Евгеньевна"},
    {"Иванович", "Ивановна"},
    {"Игоревич", "Игоревна"},
    {"Ильич", "Ильинична"},
    {"Константинович", "Константиновна"},
    {"Леонидович", "Леонидовна"},
    {"Михайлович", "Михайловна"},
    {"Николаевич", "Николаевна"},
    {"Олегович", "Олеговна"},
    {"Павлович", "Павловна"},
    {"Петрович", "Петровна"},
    {"Романович", "Романовна"},
    {"Сергеевич", "Сергеевна"},
    {"Степанович", "Степановна"},
    {"Федорович", "Федоровна"},
    {"Юрьевич", "Юрьевна"},
};

// The female form of a surname: -ов/-ев/-ин/-ын take -а, -ский/-цкий become -ская/-цкая, -ой
// becomes -ая; Ukrainian -енко, -ук and the old genitive -их stay as they are.
QString FemaleLastName(const QString& male) {
    auto ends = [&](const char* tail) { return male.endsWith(QString::fromUtf8(tail)); };
    if (ends("ский") || ends("цкий") || ends("ой"))
        return male.chopped(2) + QStringLiteral("ая");
    if (ends("ов") || ends("ев") || ends("ин") || ends("ын"))
        return male + QStringLiteral("а");
    return male;
}

// ---- Schedules --------------------------------------------------------------------------------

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
enum TReaction : int { rsWeekend, rsShortFriday, rsHoliday, rsCompanyDay, kReactionCount };

const std::vector<TReactionSpec>& Reactions() {
    static const std::vector<TReactionSpec> reactions = {
        {"Выходные дни", 'N', 0, 'H', 0, 'N', 0, {}},
        {"Сокращенная пятница", 'C', 16 * 60, 'H', 0, 'N', 0, {}},
        // Russian labour law: the working day before a public holiday is one hour shorter.
        {"Праздничный день", 'E', 60, 'H', 0, 'N', 0, {}},
        // A short festive day; the day after begins an hour later.
        {"День предприятия", 'N', 0, 'W', 0, 'L', 60, {{0, 60, 1}, {10 * 60, 4 * 60, 0}, {23 * 60, 60, 1}}},
    };
    return reactions;
}

struct TPatternSpec {
    const char* Name;
    char Type; // 'D' ordinary, 'P' periodic
    int Length;
    std::vector<TSpan> Times;
    std::vector<std::pair<int, int>> Reactions; // holiday type, reaction
};
enum TPattern : int { pOffice, pWorkshop, pNight, kPatternCount };

// Holiday types: 1 New Year holidays, 2 public holidays, 3 the company's day.
const std::vector<TPatternSpec>& Patterns() {
    static const std::vector<TPatternSpec> patterns = {
        // Two work intervals around the lunch hour; the inter-shift intervals a new pattern starts
        // with close every day at 23:00-01:00.
        {"Пятидневка 09:00-18:00",
         'D',
         1,
         {{0, 60, 1}, {9 * 60, 240, 0}, {14 * 60, 240, 0}, {23 * 60, 60, 1}},
         {{0, rsWeekend}, {1, rsHoliday}, {2, rsHoliday}, {3, rsCompanyDay}}},
        {"Пятидневка 08:00-17:00",
         'D',
         1,
         {{0, 60, 1}, {8 * 60, 240, 0}, {13 * 60, 240, 0}, {23 * 60, 60, 1}},
         {{0, rsShortFriday}, {1, rsHoliday}, {2, rsHoliday}, {3, rsCompanyDay}}},
        // 20:00 to 08:00, then a day off. The inter-shift interval lies in the free afternoon, so
        // that a shift's passes on both sides of midnight fall between the same two of them.
        {"Ночная смена через сутки",
         'P',
         2,
         {{20 * 60, 12 * 60, 0}, {kMinutesPerDay + 12 * 60, 240, 1}},
         {{1, rsWeekend}}},
    };
    return patterns;
}

struct TGroupSpec {
    const char* Name;
    int Pattern; // -1: no pattern
    int Flags;   // bit 0: ignore intermediate entries and exits
    int NotWorkZones[2];
};
const TGroupSpec kGroups[kGroupCount] = {
    {"Офис", pOffice, 0, {zCanteen, zParking}},
    {"Производство", pWorkshop, 1, {zCanteen, zParking}},
    {"Ночная смена", pNight, 0, {zCanteen, zParking}},
    // Storekeepers may eat in the canteen in working time: only the parking is no workplace.
    {"Склад", pWorkshop, 0, {zParking, 0}},
    {"Руководство", -1, 0, {0, 0}},
};

struct THoliday {
    QDate Date;
    int Type;
};

// The dated schedule of a work group for the days first..last, in the form of W$ZENTROPS rows
// (start minute from 00:00 of `first`, length, type). A plain rendering of the generation rules
// for demo data: the pattern laid out day after day (a periodic one counted from the group's
// start), each day given the reaction its holidays or weekend call for, the days off cut out, the
// special days' schedules put in, and inter-shift intervals that meet joined into one.
std::vector<TSpan> GenerateSchedule(const TPatternSpec& pattern, const QDate& groupStart,
                                    const std::vector<THoliday>& holidays, const QDate& first,
                                    const QDate& last) {
    const int days = static_cast<int>(first.daysTo(last)) + 1;
    const int periodEnd = days * kMinutesPerDay;
    const auto& reactions = Reactions();
    auto reactionOf = [&](int type) -> const TReactionSpec* {
        for (const auto& [holidayType, reaction] : pattern.Reactions)
            if (holidayType == type)
                return &reactions[reaction];
        return nullptr;
    };
    static const std::vector<TSpan> kNoTimes;
    struct TDay {
        char Code = 'N';
        int Clock = 0;
        const std::vector<TSpan>* Special = &kNoTimes;
        bool Holiday = false;
    };
    std::vector<TDay> table(days);
    // The first reaction to reach a day wins, except that a day off overrides any other.
    auto offer = [&](qint64 d, char code, int clock, const std::vector<TSpan>& special) {
        if (d < 0 || d >= days)
            return;
        TDay& day = table[d];
        if (day.Code == 'N' || (code == 'H' && day.Code != 'H')) {
            day.Code = code;
            day.Clock = clock;
            day.Special = &special;
        }
    };
    for (const THoliday& holiday : holidays) {
        const TReactionSpec* reaction = reactionOf(holiday.Type);
        if (!reaction)
            continue;
        const qint64 d = first.daysTo(holiday.Date);
        offer(d - 1, reaction->Before, reaction->BeforeTime, kNoTimes);
        offer(d, reaction->Holiday, reaction->HolidayTime, reaction->HolidayTimes);
        offer(d + 1, reaction->After, reaction->AfterTime, kNoTimes);
        if (d >= 0 && d < days)
            table[d].Holiday = true;
    }
    const TReactionSpec* weekend = reactionOf(0);
    for (int d = 0; d < days; ++d) {
        TDay& day = table[d];
        if (day.Holiday)
            continue;
        const int weekday = first.addDays(d).dayOfWeek();
        if (weekend) {
            if (weekday == 5 && day.Code == 'N')
                day = {weekend->Before, weekend->BeforeTime, &kNoTimes, false};
            else if (weekday == 1 && day.Code == 'N')
                day = {weekend->After, weekend->AfterTime, &kNoTimes, false};
            else if (weekday >= 6)
                day = {weekend->Holiday, weekend->HolidayTime, &weekend->HolidayTimes, false};
        } else if (pattern.Type == 'D' && weekday >= 6) {
            day = {'H', 0, &kNoTimes, false};
        }
    }

    // The pattern laid out; the day before `first` too, for intervals that reach over midnight.
    struct TPiece {
        int S, F, Type;
    };
    std::vector<TPiece> pieces;
    const int cycle = pattern.Type == 'P' ? pattern.Length : 1;
    const qint64 startOffset = groupStart.daysTo(first);
    for (int d = -1; d < days; ++d) {
        const int patternDay = static_cast<int>(((startOffset + d) % cycle + cycle) % cycle);
        for (const TSpan& t : pattern.Times)
            if (t.Start / kMinutesPerDay == patternDay) {
                const int s = d * kMinutesPerDay + t.Start - patternDay * kMinutesPerDay;
                pieces.push_back({s, s + t.Length, t.Type});
            }
    }
    // Shortened days act on the work intervals that begin on them.
    for (int d = 0; d < days; ++d) {
        const TDay& day = table[d];
        const int dayStart = d * kMinutesPerDay, dayEnd = dayStart + kMinutesPerDay,
                  t0 = dayStart + day.Clock;
        TPiece* chosen = nullptr;
        for (TPiece& p : pieces) {
            if (p.Type != 0)
                continue;
            const bool startsHere = p.S >= dayStart && p.S < dayEnd;
            switch (day.Code) {
            case 'E': // the last work interval ending on the day ends earlier
                if (p.F > dayStart && p.F <= dayEnd && (!chosen || p.F > chosen->F))
                    chosen = &p;
                break;
            case 'L': // the first one starting on the day starts later
                if (startsHere && (!chosen || p.S < chosen->S))
                    chosen = &p;
                break;
            case 'C': // closing time
                if (startsHere) {
                    p.F = std::min(p.F, t0);
                    p.S = std::min(p.S, t0);
                }
                break;
            case 'O': // opening time
                if (startsHere) {
                    p.S = std::max(p.S, t0);
                    p.F = std::max(p.F, t0);
                }
                break;
            }
        }
        if (chosen && day.Code == 'E')
            chosen->F = std::max(chosen->F - day.Clock, chosen->S);
        if (chosen && day.Code == 'L')
            chosen->S = std::min(chosen->S + day.Clock, chosen->F);
    }
    // Days off and special days lose every interval of the pattern; "V" only when the pattern
    // has something on that day.
    std::vector<bool> cleared(days, false);
    for (int d = 0; d < days; ++d) {
        TDay& day = table[d];
        if (day.Code == 'V') {
            const int dayStart = d * kMinutesPerDay;
            const bool reached = std::any_of(pieces.begin(), pieces.end(), [&](const TPiece& p) {
                return p.S < dayStart + kMinutesPerDay && p.F > dayStart && p.S < p.F;
            });
            day.Code = reached ? 'W' : 'N';
        }
        cleared[d] = day.Code == 'H' || day.Code == 'W' || day.Code == 'I';
    }
    std::vector<TPiece> kept;
    for (const TPiece& p : pieces) {
        int s = std::max(p.S, 0);
        const int f = std::min(p.F, periodEnd);
        while (s < f) {
            if (cleared[s / kMinutesPerDay]) {
                s = (s / kMinutesPerDay + 1) * kMinutesPerDay;
                continue;
            }
            int e = s;
            while (e < f && !cleared[e / kMinutesPerDay])
                e = std::min(f, (e / kMinutesPerDay + 1) * kMinutesPerDay);
            kept.push_back({s, e, p.Type});
            s = e;
        }
    }
    for (int d = 0; d < days; ++d)
        if (table[d].Code == 'W' || table[d].Code == 'I')
            for (const TSpan& t : *table[d].Special)
                kept.push_back(
                    {d * kMinutesPerDay + t.Start, d * kMinutesPerDay + t.Start + t.Length, t.Type});

    std::sort(kept.begin(), kept.end(),
              [](const TPiece& a, const TPiece& b) { return a.S != b.S ? a.S < b.S : a.Type < b.Type; });
    std::vector<TSpan> rows;
    for (const TPiece& p : kept) {
        if (p.S >= p.F)
            continue;
        if (p.Type == 1) { // inter-shift intervals that meet become one
            auto joined =
                std::find_if(rows.rbegin(), rows.rend(), [](const TSpan& r) { return r.Type == 1; });
            if (joined != rows.rend() && joined->Start + joined->Length >= p.S) {
                joined->Length = std::max(joined->Length, p.F - joined->Start);
                continue;
            }
        }
        rows.push_back({p.S, p.F - p.S, p.Type});
    }
    return rows;
}

// A stretch of work as people live it: from the first work interval to the last one of a run
// whose gaps are short, with the first gap as the lunch break. Minutes from 00:00 of the first
// day of the passes.
struct TShift {
    int Start;
    int End;
    int LunchStart = -1;
    int LunchEnd = -1;
};

std::vector<TShift> ShiftsOf(const std::vector<TSpan>& schedule, int offset) {
    constexpr int kLongestBreak = 180;
    std::vector<TShift> shifts;
    for (const TSpan& row : schedule) {
        if (row.Type != 0)
            continue;
        const int s = row.Start - offset, f = row.Start + row.Length - offset;
        if (!shifts.empty() && s >= shifts.back().End && s - shifts.back().End <= kLongestBreak) {
            TShift& shift = shifts.back();
            if (shift.LunchStart < 0 && s > shift.End) {
                shift.LunchStart = shift.End;
                shift.LunchEnd = s;
            }
            shift.End = std::max(shift.End, f);
        } else {
            shifts.push_back({s, f});
        }
    }
    return shifts;
}

// ---- People, deviations, events -----------------------------------------------------------------

struct TPerson {
    int Id = 0;
    int Unit = 0;
    int Site = -1;            // index into kSites
    bool InDepartment = true; // OW_SDV_ID is set (the unit is a department)
    int Group = gNone;
    int Zone = zOffice;
    int Job = 0;
    bool Archived = false;
    int LeftMinute = INT_MAX; // archived: when the person left, minutes from the passes' first day
    double Card = 0;
    // Habits.
    bool Car = false;
    int LateChance = 0; // per mille
    int Lunch = 0;      // 0 canteen, 1 outside, 2 stays at the workplace
    int Mobility = 0;   // per mille chance of an errand in another building
};

// Deviation types as the schema seeds them (DEVIATIONS 1-8).
enum TDeviationId : int {
    dvSick = 1, // Б, counts as work, paid up to the person's sick-pay limit
    dvLeave,    // ОТ, annual leave, paid
    dvTrip,     // К, business trip, paid
    dvStudy,    // У, study leave, paid
    dvDuty,     // Г, state duties, paid
    dvTimeOff,  // ОВ, day off in lieu, unpaid
    dvUnpaid,   // ДО, unpaid leave, listed only
    dvTruancy,  // ПР, absence without leave, subtracted
};

struct TDeviation {
    int Person;
    int Type;
    int Start; // minutes from 00:00 of the passes' first day
    int Finish;
    bool WorkOnly;
    bool Locked;
};

struct TEvent {
    int Second; // from 00:00 of the passes' first day
    int Person; // index into the people, -1 for events without a person
    int Order;  // generation order: ties in time keep it
    std::int16_t Reader;
    std::int8_t Kind;
    std::int8_t System; // 0, or the integrated subsystem's number
};

struct TCalendar {
    QDate First;              // first day of the passes
    int Days = 0;             // days of passes
    int NowSecond = 0;        // no event after it
    std::vector<int> Holiday; // holiday type of the days -1..Days (index + 1), 0 for none
    int HolidayOf(int day) const {
        return day + 1 >= 0 && day + 1 < int(Holiday.size()) ? Holiday[day + 1] : 0;
    }
};

// Lays out people's passes day after day and hands them over in time order. Running it twice
// with the same seed gives the same events, which is how the total is known before the writing.
class TPassGenerator {
public:
    TPassGenerator(unsigned seed, const TCalendar& calendar, const std::vector<TPerson>& people,
                   const std::vector<std::vector<TDeviation>>& deviations,
                   const std::vector<std::vector<std::vector<TShift>>>& groupShifts, int systemId)
        : fRandom(seed), fCalendar(calendar), fPeople(people), fDeviations(deviations),
          fGroupShifts(groupShifts), fSystemId(systemId) {}

    template <typename TSink> void Run(TSink&& sink) {
        for (int day = -1; day < fCalendar.Days; ++day) {
            DoorEvents(day);
            for (int i = 0; i < static_cast<int>(fPeople.size()); ++i)
                PersonDay(i, day);
            // A later day's events begin at most a few hours before its midnight (an early arrival,
            // a subsystem's record ahead of it), so everything before that is final.
            Flush(sink, (day + 1) * kSecondsPerDay - 6 * 3600);
        }
        Flush(sink, INT_MAX);
    }

private:
    void Emit(int second, int person, int reader, int kind = ePass, int system = 0) {
        if (second < 0 || second >= fCalendar.Days * kSecondsPerDay || second > fCalendar.NowSecond)
            return;
        fPending.push_back({second, person, fOrder++, static_cast<std::int16_t>(reader),
                            static_cast<std::int8_t>(kind), static_cast<std::int8_t>(system)});
    }

    template <typename TSink> void Flush(TSink& sink, int before) {
        std::sort(fPending.begin(), fPending.end(), [](const TEvent& a, const TEvent& b) {
            return a.Second != b.Second ? a.Second < b.Second : a.Order < b.Order;
        });
        auto end = std::find_if(fPending.begin(), fPending.end(),
                                [&](const TEvent& e) { return e.Second >= before; });
        for (auto it = fPending.begin(); it != end; ++it)
            sink(*it);
        fPending.erase(fPending.begin(), end);
    }

    // Events of doors and controllers that concern nobody.
    void DoorEvents(int day) {
        const int base = day * kSecondsPerDay;
        for (int n = fRandom.Between(2, 5); n > 0; --n)
            Emit(base + fRandom.Between(6 * 3600, 20 * 3600), -1, fRandom.Pick(kDoorReaders), eDoorButton);
        for (int n = fRandom.Between(0, 2); n > 0; --n)
            Emit(base + fRandom.Between(7 * 3600, 19 * 3600), -1, fRandom.Pick(kDoorReaders), eDoorHeld);
        for (int n = fRandom.Between(0, 2); n > 0; --n)
            Emit(base + fRandom.Between(7 * 3600, 19 * 3600), -1, rMainIn, eDeniedUnknownCard);
        if (fRandom.PerMille(60)) {
            const int lost = base + fRandom.Between(0, 23 * 3600);
            Emit(lost, -1, rStoreIn, eLinkLost);
            Emit(lost + fRandom.Between(60, 1800), -1, rStoreIn, eLinkRestored);
        }
    }

    void PersonDay(int index, int day) {
        const TPerson& person = fPeople[index];
        const int dayStart = day * kMinutesPerDay;
        if (person.Archived && dayStart >= person.LeftMinute)
            return;
        const int weekday = fCalendar.First.addDays(day).dayOfWeek();
        const int holiday = fCalendar.HolidayOf(day);
        if (person.Group >= 0 && kGroups[person.Group].Pattern >= 0) {
            const auto& byDay = fGroupShifts[person.Group];
            const auto& shifts = byDay[day + 1];
            for (const TShift& shift : shifts)
                Attend(index, shift);
            // Now and then somebody comes in on a day off.
            if (shifts.empty() && kGroups[person.Group].Pattern != pNight && fRandom.PerMille(25)) {
                const int start = dayStart + fRandom.Between(9 * 60, 11 * 60);
                Attend(index, {start, start + fRandom.Between(150, 300)});
            }
            return;
        }
        if (person.Group == gManagement) { // no pattern: weekdays, late and long
            if (weekday <= 5 && holiday == 0)
                Attend(index, {dayStart + fRandom.Between(9 * 60 + 15, 10 * 60 + 30),
                               dayStart + fRandom.Between(18 * 60 + 30, 20 * 60 + 30), dayStart + 14 * 60,
                               dayStart + 15 * 60});
            return;
        }
        // Contractors without a work group clean the offices in the morning, Saturdays too.
        if (weekday <= 6 && holiday == 0)
            Attend(index, {dayStart + fRandom.Between(6 * 60 + 45, 7 * 60 + 15),
                           dayStart + fRandom.Between(10 * 60 + 40, 11 * 60 + 30)});
    }

    // One person's passes around a shift.
    void Attend(int index, TShift shift) {
        const TPerson& person = fPeople[index];
        if (person.Archived && shift.Start >= person.LeftMinute)
            return;
        int arrive = shift.Start * 60, leave = shift.End * 60;
        // Deviations: a person on sick leave, leave or a trip stays away; one that covers only the
        // start or the end of the shift moves the arrival or the departure.
        for (const TDeviation& deviation : fDeviations[index]) {
            const int from = deviation.Start * 60, to = deviation.Finish * 60;
            if (to <= arrive || from >= leave)
                continue;
            if (from <= arrive + 1800 && to >= leave - 1800)
                return;
            if (from <= arrive)
                arrive = to + fRandom.Between(600, 2400);
            else
                leave = from - fRandom.Between(300, 1200);
            shift.LunchStart = -1; // too short a day for a lunch break
        }
        if (fRandom.PerMille(15)) // away without a word
            return;
        if (arrive == shift.Start * 60) {
            if (fRandom.PerMille(person.LateChance))
                arrive += fRandom.PerMille(100) ? fRandom.Between(3600, 7200) : fRandom.Between(60, 2400);
            else
                arrive -= fRandom.Between(90, 1800);
        }
        if (leave == shift.End * 60) {
            const int r = fRandom.Below(1000);
            if (r < 50)
                leave -= fRandom.Between(600, 6000);
            else if (r < 140)
                leave += fRandom.Between(1500, 9000);
            else
                leave += fRandom.Between(0, 900);
        }
        if (leave - arrive < 1800)
            return;

        const int zone = person.Zone;
        const int in = zone == zWorkshop ? rShopIn : zone == zStore ? rStoreIn : rMainIn;
        const int out = zone == zWorkshop ? rShopOut : zone == zStore ? rStoreOut : rMainOut;
        // Coming in.
        if (fRandom.PerMille(12))
            Emit(arrive - fRandom.Between(5, 40), index, in,
                 fRandom.PerMille(500) ? eDeniedRepeat : eNotPassed);
        if (person.Car && zone == zOffice) {
            Emit(arrive - fRandom.Between(90, 300), index, rParkIn);
            Emit(arrive, index, rParkToOffice);
        } else {
            if (person.Car) {
                Emit(arrive - fRandom.Between(200, 400), index, rParkIn);
                Emit(arrive - fRandom.Between(40, 150), index, rParkOut);
            }
            Emit(arrive, index, in, fRandom.PerMille(30) ? ePassConfirmed : ePass);
        }
        if (fSystemId && fRandom.PerMille(10)) // an integrated subsystem's own record of the person
            Emit(arrive - fRandom.Between(3600, 4 * 3600), index, in, ePass, fSystemId);

        // The break: the lunch of the schedule, or a night meal halfway through a long shift.
        int breakStart = -1, breakEnd = -1;
        if (shift.LunchStart >= 0) {
            breakStart = shift.LunchStart * 60 + fRandom.Between(-300, 600);
            breakEnd = shift.LunchEnd * 60 + fRandom.Between(-720, 600);
        } else if (leave - arrive > 8 * 3600) {
            breakStart = (arrive + leave) / 2 - fRandom.Between(0, 1800);
            breakEnd = breakStart + fRandom.Between(1200, 2100);
        }
        int morningEnd = (arrive + leave) / 2, afternoonStart = morningEnd;
        if (breakStart >= arrive + 1800 && breakEnd <= leave - 1800 && breakEnd > breakStart + 600) {
            morningEnd = breakStart - 600;
            afternoonStart = breakEnd + 600;
            int habit = person.Lunch;
            if (fRandom.PerMille(150))
                habit = 2;
            if (shift.LunchStart < 0 && habit == 1) // nobody goes out for a meal at night
                habit = 2;
            if (habit == 0 && zone == zStore)
                habit = 1;
            if (habit == 0) {
                if (zone == zWorkshop)
                    Emit(breakStart - fRandom.Between(60, 240), index, rToOffice);
                Emit(breakStart, index, rCanteenIn);
                Emit(breakEnd, index, rCanteenOut);
                if (zone == zWorkshop)
                    Emit(breakEnd + fRandom.Between(60, 240), index, rToShop);
            } else if (habit == 1) {
                Emit(breakStart, index, out);
                Emit(breakEnd, index, in);
            }
        }
        Errands(index, arrive + 2700, morningEnd);
        Errands(index, afternoonStart + 600, leave - 1800);

        // Going home; now and then the exit is not registered.
        if (fRandom.PerMille(20))
            return;
        if (person.Car && zone == zOffice) {
            Emit(leave, index, rOfficeToPark);
            Emit(leave + fRandom.Between(60, 300), index, rParkOut);
        } else {
            Emit(leave, index, out);
            if (person.Car) {
                const int parked = leave + fRandom.Between(120, 400);
                Emit(parked, index, rParkIn);
                Emit(parked + fRandom.Between(30, 120), index, rParkOut);
            }
        }
    }

    // Short trips inside a stretch of the day: to the other building, out for a smoke, a door
    // that leads nowhere, a door the person may not open.
    void Errands(int index, int from, int to) {
        const TPerson& person = fPeople[index];
        const int zone = person.Zone;
        for (int n = 0; n < 2 && to - from >= 1800; ++n) {
            const int half = from + (to - from) / 2;
            const int slotEnd = n == 0 ? half : to;
            const int slotStart = n == 0 ? from : half;
            const int r = fRandom.Below(1000);
            const int t = slotStart + fRandom.Between(0, (slotEnd - slotStart) / 3);
            const int back = std::min(slotEnd, t + fRandom.Between(300, 3600));
            if (zone != zStore && r < person.Mobility) {
                Emit(t, index, zone == zOffice ? rToShop : rToOffice);
                Emit(back, index, zone == zOffice ? rToOffice : rToShop);
            } else if (r < person.Mobility + 120) {
                const int out = zone == zWorkshop ? rShopOut : zone == zStore ? rStoreOut : rMainOut;
                const int in = zone == zWorkshop ? rShopIn : zone == zStore ? rStoreIn : rMainIn;
                Emit(t, index, out);
                Emit(t + fRandom.Between(300, 900), index, in);
            } else if (zone == zOffice && r < person.Mobility + 220) {
                Emit(t, index, rArchive);
            } else if (r > 985) {
                Emit(t, index, zone == zOffice ? rArchive : rToOffice, eDeniedNoRights);
            }
        }
    }

    static constexpr int kDoorReaders[] = {rMainIn,  rMainOut,  rShopIn, rShopOut,
                                           rStoreIn, rStoreOut, rArchive};

    TRandom fRandom;
    const TCalendar& fCalendar;
    const std::vector<TPerson>& fPeople;
    const std::vector<std::vector<TDeviation>>& fDeviations;
    const std::vector<std::vector<std::vector<TShift>>>& fGroupShifts;
    int fSystemId;
    int fOrder = 0;
    std::vector<TEvent> fPending;
};

// ---- Database --------------------------------------------------------------------------------

// One statement prepared once and run for many rows; parameters are bound by position.
class TInsert {
public:
    TInsert(TFbDatabase& database, TFbTransaction& transaction, const QString& sql)
        : fStatement(database, &transaction) {
        fStatement.SetSQL(sql);
        const int count = fStatement.ParamCount();
        fParams.reserve(count);
        for (int i = 0; i < count; ++i)
            fParams.push_back(fStatement.Param(i));
    }
    TFbParam& operator[](int position) { return fParams[position]; }
    void Run() { fStatement.ExecQuery(); }
    // For "insert ... returning KEY".
    int RunReturning() {
        fStatement.ExecQuery();
        const int key = fStatement.Field(0).AsInteger();
        fStatement.Close();
        return key;
    }

private:
    TFbStatement fStatement;
    std::vector<TFbParam> fParams;
};

void SetOptional(TFbParam& param, int value) {
    if (value < 0)
        param.SetNull();
    else
        param.SetInteger(value);
}

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

class TSeeder {
public:
    TSeeder(TFbDatabase& database, const TSchemaFeatures& features, const TDemoOptions& options,
            const std::function<void(const QString&)>& progress)
        : fDatabase(database), fFeatures(features), fOptions(options), fProgress(progress),
          fTransaction(database), fRandom(options.Seed) {}

    void Run() {
        PreparePeriod();
        fTransaction.StartTransaction();
        try {
            Say(QStringLiteral("Организация: площадки, подразделения, зоны, считыватели…"));
            Organisation();
            Topology();
            Say(QStringLiteral("Расписания и рабочие группы…"));
            Schedules();
            Say(QStringLiteral("Сотрудники: %1…").arg(fOptions.People));
            People();
            Operators();
            Say(QStringLiteral("Отклонения…"));
            Deviations();
            Passes();
            fTransaction.Commit();
        } catch (...) {
            if (fTransaction.InTransaction())
                fTransaction.Rollback();
            throw;
        }
        Say(QStringLiteral("Демонстрационные данные готовы."));
    }

private:
    void Say(const QString& line) {
        if (fProgress)
            fProgress(line);
    }

    // The days of passes and the moment nothing may follow.
    void PreparePeriod() {
        const QDateTime now = fOptions.Now.isValid() ? fOptions.Now : QDateTime::currentDateTime();
        QDate first = fOptions.Month;
        if (!first.isValid())
            first = QDate(now.date().year(), now.date().month(), 1);
        int days = fOptions.Days;
        if (days <= 0)
            days = first.daysInMonth() - first.day() + 1;
        fCalendar.First = first;
        fCalendar.Days = days;
        const qint64 nowSecond =
            first.daysTo(now.date()) * kSecondsPerDay + now.time().msecsSinceStartOfDay() / 1000;
        fCalendar.NowSecond = static_cast<int>(std::clamp<qint64>(nowSecond, -1, INT_MAX - 1));
        fNow = now;
        fScheduleFirst = first.addDays(-kScheduleMargin);
        fScheduleLast = first.addDays(days - 1 + kScheduleMargin);
    }

    QDateTime AtMinute(int minute) const {
        const int day = FloorDiv(minute, kMinutesPerDay);
        return QDateTime(fCalendar.First.addDays(day),
                         QTime(0, 0).addSecs((minute - day * kMinutesPerDay) * 60));
    }
    TFbTimestamp StampAtSecond(int second) const {
        const int day = FloorDiv(second, kSecondsPerDay);
        TFbTimestamp stamp = TFbTimestamp::FromDate(fCalendar.First);
        stamp.Date += day;
        stamp.Time = static_cast<std::uint32_t>(second - day * kSecondsPerDay) * 10000u;
        return stamp;
    }
    int MinuteOf(const QDateTime& moment) const {
        return static_cast<int>(fCalendar.First.daysTo(moment.date()) * kMinutesPerDay +
                                moment.time().msecsSinceStartOfDay() / 60000);
    }
    QDateTime NotAfterNow(const QDateTime& moment) const { return std::min(moment, fNow); }

    // Work sites, departments and job titles.
    void Organisation() {
        TInsert site(fDatabase, fTransaction,
                     Utf8("insert into WORKSITE (WS_NAME) values (?) returning WS_ID"));
        for (const char* name : kSites) {
            site[0].SetString(Utf8(name));
            fSiteIds.push_back(site.RunReturning());
        }
        fUnitIds.assign(kUnitCount, -1);
        if (fFeatures.Subdivisions) {
            // Parents come before their children in the table; a NULL parent makes a root.
            TInsert unit(fDatabase, fTransaction,
                         Utf8("insert into SUBDIVISIONS (SDV_NAME,SDV_PARENT,SDV_WS_ID) values (?,?,?) "
                              "returning SDV_ID"));
            for (int i = 0; i < kUnitCount; ++i) {
                const TUnitSpec& spec = kUnits[i];
                if (!spec.Name)
                    continue;
                unit[0].SetString(Utf8(spec.Name));
                SetOptional(unit[1], spec.Parent < 0 ? -1 : fUnitIds[spec.Parent]);
                SetOptional(unit[2], spec.Site < 0 ? -1 : fSiteIds[spec.Site]);
                fUnitIds[i] = unit.RunReturning();
            }
        }
        TInsert job(fDatabase, fTransaction,
                    Utf8("insert into JOBDEGREE (JD_NAME) values (?) returning JD_ID"));
        for (const char* name : kJobs) {
            job[0].SetString(Utf8(name));
            fJobIds.push_back(job.RunReturning());
        }
    }

    // Zones, readers and the integrated subsystem.
    void Topology() {
        TInsert zone(fDatabase, fTransaction, Utf8("insert into ZONES (ZN_NUMBER,ZN_NAME) values (?,?)"));
        for (const TZoneSpec& spec : kZones) {
            zone[0].SetInteger(spec.Number);
            zone[1].SetString(Utf8(spec.Name));
            zone.Run();
        }
        TInsert reader(
            fDatabase, fTransaction,
            Utf8("insert into READERS (RD_NAME,RD_FROMZONE,RD_TOZONE) values (?,?,?) returning RD_ID"));
        for (const TReaderSpec& spec : kReaders) {
            reader[0].SetString(Utf8(spec.Name));
            reader[1].SetInteger(spec.From);
            reader[2].SetInteger(spec.To);
            fReaderIds.push_back(reader.RunReturning());
        }
        if (fFeatures.IntSys) {
            // The integrated subsystem the schema registers; its events carry its number.
            TFbStatement query(fDatabase, &fTransaction);
            query.SetSQL(Utf8("select min(SYS_ID) from INT$SYS"));
            query.ExecQuery();
            fSystemId = query.Field(0).IsNull() ? 0 : query.Field(0).AsInteger();
        }
    }

    // Holidays, reactions, patterns, work groups and their dated schedules.
    void Schedules() {
        // Public holidays of the years around the passes, and the company's own day in the month.
        const int fromYear = fScheduleFirst.addDays(-40).year(), toYear = fScheduleLast.addDays(40).year();
        for (int year = fromYear; year <= toYear; ++year) {
            for (int day = 1; day <= 8; ++day)
                fHolidays.push_back({QDate(year, 1, day), 1});
            const int publicDays[][2] = {{2, 23}, {3, 8}, {5, 1}, {5, 9}, {6, 12}, {11, 4}};
            for (const auto& [month, day] : publicDays)
                fHolidays.push_back({QDate(year, month, day), 2});
        }
        QDate companyDay(fCalendar.First.year(), fCalendar.First.month(), 15);
        while (companyDay.dayOfWeek() != 5)
            companyDay = companyDay.addDays(1);
        if (std::none_of(fHolidays.begin(), fHolidays.end(),
                         [&](const THoliday& h) { return h.Date == companyDay; }))
            fHolidays.push_back({companyDay, 3});
        std::sort(fHolidays.begin(), fHolidays.end(),
                  [](const THoliday& a, const THoliday& b) { return a.Date < b.Date; });
        fCalendar.Holiday.assign(fCalendar.Days + 2, 0);
        TInsert holiday(fDatabase, fTransaction,
                        Utf8("insert into W$HOLIDAYS (HD_DATE,HD_TYPE) values (?,?)"));
        for (const THoliday& h : fHolidays) {
            holiday[0].SetDate(h.Date);
            holiday[1].SetInteger(h.Type);
            holiday.Run();
            const qint64 index = fCalendar.First.daysTo(h.Date) + 1;
            if (index >= 0 && index < qint64(fCalendar.Holiday.size()))
                fCalendar.Holiday[index] = h.Type;
        }

        std::vector<int> reactionIds;
        TInsert reaction(
            fDatabase, fTransaction,
            Utf8("insert into W$SHORT_DAYS (SD_NAME,SD_BEFORE,SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,"
                 "SD_HOLIDAY,SD_HOLIDAY_TIME) values (?,?,?,?,?,?,?) returning SD_ID"));
        TInsert special(
            fDatabase, fTransaction,
            Utf8("insert into W$SHORT_DAY_TIMES (SDT_SD_ID,SDT_DAY,SDT_START,SDT_LENGTH,SDT_TYPE) "
                 "values (?,'H',?,?,?)"));
        for (const TReactionSpec& spec : Reactions()) {
            reaction[0].SetString(Utf8(spec.Name));
            reaction[1].SetString(QString(QChar::fromLatin1(spec.Before)));
            reaction[2].SetInteger(spec.BeforeTime);
            reaction[3].SetString(QString(QChar::fromLatin1(spec.After)));
            reaction[4].SetInteger(spec.AfterTime);
            reaction[5].SetString(QString(QChar::fromLatin1(spec.Holiday)));
            reaction[6].SetInteger(spec.HolidayTime);
            reactionIds.push_back(reaction.RunReturning());
            for (const TSpan& t : spec.HolidayTimes) {
                special[0].SetInteger(reactionIds.back());
                special[1].SetInteger(t.Start);
                special[2].SetInteger(t.Length);
                special[3].SetInteger(t.Type);
                special.Run();
            }
        }

        std::vector<int> patternIds;
        TInsert pattern(
            fDatabase, fTransaction,
            Utf8(
                "insert into W$SHEDULE_PATTERNS (SP_NAME,SP_TYPE,SP_LENGTH) values (?,?,?) returning SP_ID"));
        TInsert times(
            fDatabase, fTransaction,
            Utf8("insert into W$PATTERN_TIMES (PT_SP_ID,PT_START_TIME,PT_LENGTH,PT_TYPE) values (?,?,?,?)"));
        TInsert bound(fDatabase, fTransaction,
                      Utf8("insert into W$SDSP (SDSP_SP_ID,SDSP_HOLIDAY,SDSP_SD_ID) values (?,?,?)"));
        for (const TPatternSpec& spec : Patterns()) {
            pattern[0].SetString(Utf8(spec.Name));
            pattern[1].SetString(QString(QChar::fromLatin1(spec.Type)));
            pattern[2].SetInteger(spec.Length);
            patternIds.push_back(pattern.RunReturning());
            for (const TSpan& t : spec.Times) {
                times[0].SetInteger(patternIds.back());
                times[1].SetInteger(t.Start);
                times[2].SetInteger(t.Length);
                times[3].SetInteger(t.Type);
                times.Run();
            }
            for (const auto& [type, reactionIndex] : spec.Reactions) {
                bound[0].SetInteger(patternIds.back());
                bound[1].SetInteger(type);
                bound[2].SetInteger(reactionIds[reactionIndex]);
                bound.Run();
            }
        }

        TInsert group(
            fDatabase, fTransaction,
            fFeatures.WorkGroupFlags
                ? Utf8("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START,WG_LAST,WG_PATTERNDAY,WG_FLAGS) "
                       "values (?,?,?,?,?,?) returning WG_ID")
                : Utf8("insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START,WG_LAST,WG_PATTERNDAY) "
                       "values (?,?,?,?,?) returning WG_ID"));
        std::optional<TInsert> notWork; // the table exists only with the extended work groups
        if (fFeatures.WorkGroupFlags)
            notWork.emplace(fDatabase, fTransaction,
                            Utf8("insert into W$WORKZONES (WZ_WG_ID,WZ_ZN_NUMBER) values (?,?)"));
        TInsert row(fDatabase, fTransaction,
                    Utf8("insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) values (?,?,?,?)"));
        // Every schedule is valid from the first of January of the year before.
        const QDate groupStart(fScheduleFirst.year() - 1, 1, 1);
        const int offset = kScheduleMargin * kMinutesPerDay;
        fGroupShifts.assign(kGroupCount, {});
        for (int g = 0; g < kGroupCount; ++g) {
            const TGroupSpec& spec = kGroups[g];
            const bool scheduled = spec.Pattern >= 0;
            const TPatternSpec* patternSpec = scheduled ? &Patterns()[spec.Pattern] : nullptr;
            group[0].SetString(Utf8(spec.Name));
            SetOptional(group[1], scheduled ? patternIds[spec.Pattern] : -1);
            group[2].SetDate(groupStart);
            if (scheduled) {
                group[3].SetDate(fScheduleLast);
                const int cycle = patternSpec->Type == 'P' ? patternSpec->Length : 1;
                group[4].SetInteger(groupStart.daysTo(fScheduleLast) % cycle);
            } else {
                group[3].SetNull();
                group[4].SetNull();
            }
            if (fFeatures.WorkGroupFlags)
                group[5].SetInteger(spec.Flags);
            fGroupIds.push_back(group.RunReturning());
            if (notWork)
                for (int zoneNumber : spec.NotWorkZones)
                    if (zoneNumber != 0) {
                        (*notWork)[0].SetInteger(fGroupIds.back());
                        (*notWork)[1].SetInteger(zoneNumber);
                        notWork->Run();
                    }
            if (!scheduled)
                continue;
            const std::vector<TSpan> schedule =
                GenerateSchedule(*patternSpec, groupStart, fHolidays, fScheduleFirst, fScheduleLast);
            for (const TSpan& span : schedule) {
                row[0].SetInteger(fGroupIds.back());
                row[1].SetTimestamp(StampAtSecond((span.Start - offset) * 60));
                row[2].SetInteger(span.Length);
                row[3].SetInteger(span.Type);
                row.Run();
            }
            // The shifts of each day of the passes (and of the day before, which may reach into them).
            auto& byDay = fGroupShifts[g];
            byDay.assign(fCalendar.Days + 1, {});
            for (const TShift& shift : ShiftsOf(schedule, offset)) {
                const int day = FloorDiv(shift.Start, kMinutesPerDay);
                if (day >= -1 && day < fCalendar.Days)
                    byDay[day + 1].push_back(shift);
            }
        }
    }

    void People() {
        const int count = std::max(0, fOptions.People);
        // The first people head the units, in order; the rest are spread by the units' weights.
        int totalWeight = 0;
        for (const TUnitSpec& unit : kUnits)
            totalWeight += unit.Weight;
        std::vector<bool> headed(kUnitCount, false);
        fPeople.resize(count);
        for (int i = 0; i < count; ++i) {
            TPerson& person = fPeople[i];
            int unit = i;
            if (i >= kUnitCount) {
                int pick = fRandom.Below(totalWeight);
                unit = 0;
                while (pick >= kUnits[unit].Weight)
                    pick -= kUnits[unit++].Weight;
            }
            const TUnitSpec& spec = kUnits[unit];
            person.Unit = unit;
            person.Site = spec.Site;
            person.InDepartment = spec.Name != nullptr;
            person.Group = spec.Group;
            person.Zone = spec.Zone;
            person.Job = headed[unit] ? spec.Jobs[fRandom.Below(2)] : spec.HeadJob;
            const bool head = !headed[unit];
            headed[unit] = true;
            if (!head && spec.Group == gWorkshop && fRandom.PerMille(250))
                person.Group = gNight;
            // A few of everything the program has to cope with, spread evenly through the list.
            if (!head) {
                if (i % 20 == 19) { // left the company: before the month or during it
                    person.Archived = true;
                    const int leftDay = i % 40 == 39 ? fRandom.Between(-200, -5)
                                                     : fRandom.Between(2, std::max(2, fCalendar.Days - 2));
                    const int minute = std::min(leftDay * kMinutesPerDay + 17 * 60 + fRandom.Between(0, 90),
                                                MinuteOf(fNow) - 60);
                    person.LeftMinute = minute;
                } else if (i % 33 == 17) {
                    person.Group = gNone;
                } else if (i % 41 == 23) { // neither work site nor department
                    person.Site = -1;
                    person.InDepartment = false;
                } else if (i % 29 == 11 && person.Site >= 0) { // in a work site, in no department
                    person.InDepartment = false;
                }
            }
            person.Car = fRandom.PerMille(300);
            person.LateChance = fRandom.PerMille(60) ? 300 : fRandom.Between(5, 90);
            const int lunch = fRandom.Below(100);
            person.Lunch = lunch < 55 ? 0 : lunch < 75 ? 1 : 2;
            person.Mobility = person.Zone == zOffice ? fRandom.Between(400, 750) : fRandom.Between(300, 600);
        }

        TInsert owner(
            fDatabase, fTransaction,
            fFeatures.Subdivisions
                ? Utf8(
                      "insert into OWNER (OW_LASTNAME,OW_FIRSTNAME,OW_MIDDLENAME,OW_IDENT2,OW_WS_ID,OW_WG_ID,"
                      "OW_JD_ID,OW_ARCHIVE,OW_REVDATE,OW_TYPE,OW_PHONEWORK,OW_SDV_ID) "
                      "values (?,?,?,?,?,?,?,?,?,?,?,?) returning OW_ID")
                : Utf8(
                      "insert into OWNER (OW_LASTNAME,OW_FIRSTNAME,OW_MIDDLENAME,OW_IDENT2,OW_WS_ID,OW_WG_ID,"
                      "OW_JD_ID,OW_ARCHIVE,OW_REVDATE,OW_TYPE,OW_PHONEWORK) "
                      "values (?,?,?,?,?,?,?,?,?,?,?) returning OW_ID"));
        TInsert card(fDatabase, fTransaction,
                     Utf8("insert into CARDS (CA_VALUE,CA_OW_ID,CA_STATE,CA_ARCHIVE) values (?,?,?,?)"));
        int personnelNumber = 1000 + fRandom.Below(500);
        for (int i = 0; i < count; ++i) {
            TPerson& person = fPeople[i];
            const bool female = fRandom.PerMille(person.Zone == zOffice ? 650 : 250);
            const QString lastName = Utf8(fRandom.Pick(kLastNames));
            const TMiddleName& middle = fRandom.Pick(kMiddleNames);
            owner[0].SetString(female ? FemaleLastName(lastName) : lastName);
            owner[1].SetString(Utf8(female ? fRandom.Pick(kFemaleNames) : fRandom.Pick(kMaleNames)));
            owner[2].SetString(Utf8(female ? middle.Female : middle.Male));
            personnelNumber += 1 + fRandom.Below(3);
            owner[3].SetString(QStringLiteral("%1").arg(personnelNumber, 6, 10, QLatin1Char('0')));
            SetOptional(owner[4], person.Site < 0 ? -1 : fSiteIds[person.Site]);
            SetOptional(owner[5], person.Group < 0 ? -1 : fGroupIds[person.Group]);
            owner[6].SetInteger(fJobIds[person.Job]);
            owner[7].SetInteger(person.Archived ? 1 : 0);
            if (person.Archived)
                owner[8].SetDateTime(AtMinute(person.LeftMinute));
            else
                owner[8].SetNull();
            owner[9].SetInteger(kUnits[person.Unit].OwnerType);
            if (person.Zone == zOffice && kUnits[person.Unit].OwnerType == 0)
                owner[10].SetString(QStringLiteral("%1-%2").arg(person.Site == 0 ? 21 : 35).arg(10 + i % 90));
            else
                owner[10].SetNull();
            if (fFeatures.Subdivisions)
                SetOptional(owner[11], person.InDepartment ? fUnitIds[person.Unit] : -1);
            person.Id = owner.RunReturning();

            // Card number = family code * 65536 + card code; a few people lost an earlier card.
            const int serial = 1000 + 3 * i + fRandom.Below(3);
            person.Card = double(12 + serial / 60000) * 65536 + (serial % 60000 + 1);
            card[0].SetDouble(person.Card);
            card[1].SetInteger(person.Id);
            card[2].SetInteger(person.Archived ? 3 : 0);
            card[3].SetInteger(person.Archived ? 1 : 0);
            card.Run();
            if (fRandom.PerMille(80)) {
                card[0].SetDouble(7.0 * 65536 + 100 + i % 65000);
                card[2].SetInteger(2);
                card[3].SetInteger(1);
                card.Run();
            }
        }
    }

    // Operators, most of them employees; passwords are set by the database's own procedure.
    void Operators() {
        TInsert op(
            fDatabase, fTransaction,
            Utf8("insert into OPERATOR (OP_LOGIN,OP_NICKNAME,OP_RIGHTS,OP_GRADE,OP_OW_ID) values (?,?,?,?,?) "
                 "returning OP_ID"));
        TInsert password(fDatabase, fTransaction, Utf8("execute procedure SET_OPERATOR_PASSWORD(?,?)"));
        fOperatorPeople.assign(kDemoOperatorCount, -1);
        std::vector<bool> taken(fPeople.size(), false);
        for (int k = 0; k < kDemoOperatorCount; ++k) {
            const TDemoOperator& spec = kDemoOperators[k];
            int person = -1;
            if (kOperatorUnits[k] >= 0) {
                // Someone of the operator's own unit, else anybody still employed.
                for (int pass = 0; pass < 2 && person < 0; ++pass)
                    for (int i = 0; i < static_cast<int>(fPeople.size()) && person < 0; ++i)
                        if (!taken[i] && !fPeople[i].Archived &&
                            (pass == 1 || fPeople[i].Unit == kOperatorUnits[k]))
                            person = i;
            }
            if (person >= 0)
                taken[person] = true;
            fOperatorPeople[k] = person;
            op[0].SetString(Utf8(spec.Login));
            op[1].SetString(Utf8(spec.Nickname));
            op[2].SetInteger(spec.Rights);
            op[3].SetInteger(k == 0 ? 1 : 0);
            SetOptional(op[4], person < 0 ? -1 : fPeople[person].Id);
            const int id = op.RunReturning();
            password[0].SetInteger(id);
            password[1].SetString(Utf8(spec.Password));
            password.Run();
        }
    }

    int OperatorPersonId(int k) const { return fOperatorPeople[k] < 0 ? -1 : fPeople[fOperatorPeople[k]].Id; }

    // Entered deviations and the sick-pay limits.
    void Deviations() {
        const int days = fCalendar.Days;
        const int nowDay = FloorDiv(MinuteOf(fNow), kMinutesPerDay);
        fDeviations.assign(fPeople.size(), {});
        for (int i = 0; i < static_cast<int>(fPeople.size()); ++i) {
            const TPerson& person = fPeople[i];
            if (person.Archived || person.Group == gNone)
                continue;
            auto add = [&](int type, int startMinute, int finishMinute, bool workOnly) {
                fDeviations[i].push_back({i, type, startMinute, finishMinute, workOnly, false});
            };
            auto wholeDays = [&](int type, int firstDay, int length) {
                add(type, firstDay * kMinutesPerDay, (firstDay + length) * kMinutesPerDay, false);
            };
            // Last month's leave or sick leave, long since closed.
            if (fRandom.PerMille(60))
                wholeDays(fRandom.PerMille(500) ? dvLeave : dvSick, fRandom.Between(-45, -20),
                          fRandom.Between(3, 14));
            const int roll = fRandom.Below(1000);
            const int day = fRandom.Between(0, std::max(0, days - 2));
            if (roll < 40) {
                // Sick leave is entered after the fact: only one that has begun by now.
                const int start = std::min(fRandom.Between(-5, std::max(-5, days - 3)), nowDay - 1);
                const int length = fRandom.Between(3, 12);
                if (start >= -5)
                    wholeDays(dvSick, start, length);
            } else if (roll < 70) {
                wholeDays(dvLeave, fRandom.Between(-10, std::max(-10, days - 5)), 14);
            } else if (roll < 95) {
                wholeDays(dvTrip, day, fRandom.Between(2, 5));
            } else if (roll < 105) {
                wholeDays(dvStudy, day, 5);
            } else if (roll < 120) { // a morning in court or at the draft office, in working time
                add(dvDuty, day * kMinutesPerDay + 8 * 60, day * kMinutesPerDay + 13 * 60, true);
            } else if (roll < 140) { // a day off for overtime, counted in working time only
                wholeDays(dvTimeOff, day, 1);
                fDeviations[i].back().WorkOnly = true;
            } else if (roll < 150) {
                wholeDays(dvUnpaid, day, fRandom.Between(1, 3));
            } else if (roll < 155 && day < nowDay) {
                wholeDays(dvTruancy, day, 1);
            }
            // Closed periods are locked: whatever ended before the month, and most of its first week.
            for (TDeviation& deviation : fDeviations[i])
                deviation.Locked =
                    deviation.Finish <= 0 || (deviation.Finish <= 7 * kMinutesPerDay &&
                                              deviation.Finish <= MinuteOf(fNow) && fRandom.PerMille(700));
        }

        TInsert insert(
            fDatabase, fTransaction,
            Utf8("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,OD_WORKONLY,OD_LOCK,"
                 "OD_CREATOR_ID,OD_EDITOR_ID,OD_CREATE_DATE,OD_EDIT_DATE) values (?,?,?,?,?,?,?,?,?,?)"));
        const int creator = OperatorPersonId(1) >= 0 ? OperatorPersonId(1) : OperatorPersonId(0);
        const int locker = OperatorPersonId(3) >= 0 ? OperatorPersonId(3) : OperatorPersonId(0);
        for (const auto& list : fDeviations)
            for (const TDeviation& deviation : list) {
                insert[0].SetInteger(fPeople[deviation.Person].Id);
                insert[1].SetInteger(deviation.Type);
                insert[2].SetDateTime(AtMinute(deviation.Start));
                insert[3].SetDateTime(AtMinute(deviation.Finish));
                insert[4].SetInteger(deviation.WorkOnly ? 1 : 0);
                insert[5].SetString(deviation.Locked ? QStringLiteral("1") : QStringLiteral("0"));
                SetOptional(insert[6], creator);
                // Sick leave and truancy are entered once they are known, the rest beforehand.
                const bool afterwards = deviation.Type == dvSick || deviation.Type == dvTruancy;
                const QDateTime created =
                    NotAfterNow(AtMinute(afterwards ? deviation.Start + kMinutesPerDay + 9 * 60 + 40
                                                    : deviation.Start - 3 * kMinutesPerDay + 11 * 60 + 5));
                insert[8].SetDateTime(created);
                if (deviation.Locked) {
                    SetOptional(insert[7], locker);
                    insert[9].SetDateTime(
                        NotAfterNow(std::max(created, AtMinute(deviation.Finish + 10 * 60))));
                } else {
                    insert[7].SetNull();
                    insert[9].SetNull();
                }
                insert.Run();
            }

        // Sick pay per person and year: for those on sick leave the limit often falls inside it.
        TInsert sicks(fDatabase, fTransaction,
                      Utf8("insert into OWNERSICKS (OS_OW_ID,OS_YEAR,OS_SICKFINISH) values (?,?,?)"));
        const int firstYear = fCalendar.First.year(), lastYear = fCalendar.First.addDays(days - 1).year();
        for (int i = 0; i < static_cast<int>(fPeople.size()); ++i) {
            const TPerson& person = fPeople[i];
            if (person.Archived)
                continue;
            const TDeviation* sick = nullptr;
            for (const TDeviation& deviation : fDeviations[i])
                if (deviation.Type == dvSick && deviation.Finish > 0)
                    sick = &deviation;
            if (!sick && !fRandom.PerMille(150))
                continue;
            for (int year = firstYear; year <= lastYear; ++year) {
                sicks[0].SetInteger(person.Id);
                sicks[1].SetInteger(year);
                const int r = fRandom.Below(100);
                if (sick && r < 40) {
                    const int limitDay =
                        FloorDiv(sick->Start, kMinutesPerDay) +
                        fRandom.Between(1, std::max(1, (sick->Finish - sick->Start) / kMinutesPerDay - 1));
                    const QDate limit = fCalendar.First.addDays(limitDay);
                    sicks[2].SetDate(limit.year() == year ? limit : QDate(year, 12, 31));
                } else if (r < 75) {
                    sicks[2].SetDate(QDate(year, 1, 1).addDays(fRandom.Between(90, 360)));
                } else {
                    sicks[2].SetNull();
                }
                sicks.Run();
            }
        }
    }

    void Passes() {
        // The first run only counts, so that the progress can tell how many there will be.
        int total = 0;
        TPassGenerator(fOptions.Seed ^ 0x5A17u, fCalendar, fPeople, fDeviations, fGroupShifts, fSystemId)
            .Run([&](const TEvent&) { ++total; });
        Say(QStringLiteral("Проходы: всего %1…").arg(total));

        TInsert insert(
            fDatabase, fTransaction,
            Utf8("insert into EVENTS (EV_DATE,EV_CODE,EV_ADDCODE,EV_OBJID,EV_OW_ID,EV_CA_VALUE,EV_SYSTEM) "
                 "values (?,?,?,?,?,?,?)"));
        int written = 0;
        TPassGenerator(fOptions.Seed ^ 0x5A17u, fCalendar, fPeople, fDeviations, fGroupShifts, fSystemId)
            .Run([&](const TEvent& event) {
                const TEventCode& code = kEventCodes[event.Kind];
                insert[0].SetTimestamp(StampAtSecond(event.Second));
                insert[1].SetInteger(code.Code);
                insert[2].SetInteger(code.AddCode);
                insert[3].SetInteger(fReaderIds[event.Reader]);
                if (event.Person >= 0) {
                    insert[4].SetInteger(fPeople[event.Person].Id);
                    insert[5].SetDouble(fPeople[event.Person].Card);
                } else {
                    insert[4].SetNull();
                    if (event.Kind == eDeniedUnknownCard)
                        insert[5].SetDouble(99.0 * 65536 + (event.Order * 7919) % 65536);
                    else
                        insert[5].SetNull();
                }
                if (event.System)
                    insert[6].SetInteger(event.System);
                else
                    insert[6].SetNull();
                insert.Run();
                if (++written % kCommitEvery == 0) {
                    fTransaction.CommitRetaining();
                    Say(QStringLiteral("Проходы: %1 из %2…").arg(written).arg(total));
                }
            });
    }

    TFbDatabase& fDatabase;
    const TSchemaFeatures& fFeatures;
    const TDemoOptions& fOptions;
    const std::function<void(const QString&)>& fProgress;
    TFbTransaction fTransaction;
    TRandom fRandom;

    TCalendar fCalendar;
    QDateTime fNow;
    QDate fScheduleFirst, fScheduleLast;
    std::vector<THoliday> fHolidays;
    std::vector<int> fSiteIds, fUnitIds, fJobIds, fReaderIds, fGroupIds;
    int fSystemId = 0;
    std::vector<std::vector<std::vector<TShift>>> fGroupShifts; // group, day + 1, shifts
    std::vector<TPerson> fPeople;
    std::vector<int> fOperatorPeople;
    std::vector<std::vector<TDeviation>> fDeviations;
};

} // namespace

void SeedDemoData(TFbDatabase& database, const TSchemaFeatures& features, const TDemoOptions& options,
                  const std::function<void(const QString&)>& progress) {
    TSeeder(database, features, options, progress).Run();
}
