/*
 * Defines the fixed description of the demo organisation: operator accounts and their rights,
 * zones, readers, event codes, sites, jobs, the unit tree, name pools, schedule reactions and
 * patterns, groups and the holiday calendar. The tables refer to one another through enum indexes
 * such as zOffice, uShop1, jFitter, pNight and rsWeekend. RandomName draws one person's full name
 * from a TRandom. Reactions and Patterns build their vectors once, on the first call, and return
 * references to them. Holidays builds the calendar for a range of years plus a company day in a
 * given month.
 */
#include "demoorganisation.h"

#include "demodata.h"
#include "demorandom.h"

#include <algorithm>
#include <iterator>

namespace {

// Rights bits of OP_RIGHTS as the program decodes them.
constexpr int kViewDeviations = 2;
constexpr int kEditDeviations = 4;
constexpr int kLockDeviations = 8;
constexpr int kUnlockDeviations = 16;
constexpr int kLockByDate = 64;

} // namespace

// Each operator's rights are an OR of the bits above. ADMIN is the only account with all five. BUH
// may lock, and lock by date, but not edit. KADRY has everything except locking by date.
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
// std::size counts the rows, six here, so the count published in the header follows the table when
// a row is added.
const int kDemoOperatorCount = static_cast<int>(std::size(kDemoOperators));

namespace DemoData {

// ---- The organisation -------------------------------------------------------------------------

const TZoneSpec kZones[kZoneCount] = {
    {zOffice, "Административный корпус"},
    {zWorkshop, "Производственный корпус"},
    {zStore, "Склад"},
    {zCanteen, "Столовая"},
    {zParking, "Автостоянка"},
};

// Each reader is a name, the zone a pass leaves and the zone it enters. Readers touching zOutside
// are perimeter doors, and all but the archive door come in entry and exit pairs.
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

// Holds one pair of numbers for each event kind.
const TEventCode kEventCodes[kEventKindCount] = {{1, 0}, {1, 1}, {2, 0}, {2, 2}, {2, 3},
                                                 {3, 0}, {4, 0}, {5, 1}, {6, 0}, {6, 1}};

const char* const kSites[kSiteCount] = {"Головной офис", "Производственная площадка",
                                        "Склад готовой продукции"};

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

// The second field is the parent unit's index, and -1 makes a unit top-level, so Бухгалтерия sits
// under Администрация and Расчетная группа under Бухгалтерия. The third field is an index into
// kSites (0 to 2) or -1.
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
// Keeps one unit slot per operator: adding an operator without adding its unit here fails to
// compile. OHRANA's -1 leaves it without a person, matching its comment above.
static_assert(std::size(kOperatorUnits) == std::size(kDemoOperators));

// ---- Names ----------------------------------------------------------------------------------

namespace {

// Surnames are stored in the male form only. FemaleLastName derives the female form.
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
// Both forms come from one row, so a single pick serves either gender.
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
    // Converts each UTF-8 tail to QString before comparing, because the Cyrillic literals are
    // narrow UTF-8 strings.
    auto ends = [&](const char* tail) { return male.endsWith(QString::fromUtf8(tail)); };
    // chopped(2) drops the last two letters before adding -ая, so Островский becomes Островская
    // and Толстой becomes Толстая.
    if (ends("ский") || ends("цкий") || ends("ой"))
        return male.chopped(2) + QStringLiteral("ая");
    // For example, Иванов becomes Иванова and Ильин becomes Ильина. Шевченко, Ковальчук and Черных
    // fall through unchanged.
    if (ends("ов") || ends("ев") || ends("ин") || ends("ын"))
        return male + QStringLiteral("а");
    return male;
}

} // namespace

// Always makes exactly three picks in the same order, last, middle, then first, whatever the
// gender. Every call therefore consumes the random stream alike, which keeps the same seed
// producing the same database.
TPersonName RandomName(TRandom& random, bool female) {
    const QString lastName = QString::fromUtf8(random.Pick(kLastNames));
    const TMiddleName& middle = random.Pick(kMiddleNames);
    const char* firstName = female ? random.Pick(kFemaleNames) : random.Pick(kMaleNames);
    return {female ? FemaleLastName(lastName) : lastName, QString::fromUtf8(firstName),
            QString::fromUtf8(female ? middle.Female : middle.Male)};
}

// ---- Schedules --------------------------------------------------------------------------------

namespace {
// These values are positions in the vector Reactions() returns. The pattern tables use them to say
// how each holiday type is treated.
enum TReaction : int { rsWeekend, rsShortFriday, rsHoliday, rsCompanyDay, kReactionCount };
} // namespace

// A function-local static, so it is built once on first use. C++11 makes that initialisation
// thread-safe.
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

// Holiday types: 1 New Year holidays, 2 public holidays, 3 the company's day.
const std::vector<TPatternSpec>& Patterns() {
    // Each pattern maps holiday types to reactions. Holidays itself produces only types 1 to 3, so
    // the entries under key 0 are not reached through it.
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

// A pattern of -1 leaves the Руководство group without a schedule pattern.
const TGroupSpec kGroups[kGroupCount] = {
    {"Офис", pOffice, 0, {zCanteen, zParking}},
    {"Производство", pWorkshop, 1, {zCanteen, zParking}},
    {"Ночная смена", pNight, 0, {zCanteen, zParking}},
    // Storekeepers may eat in the canteen in working time: only the parking is no workplace.
    {"Склад", pWorkshop, 0, {zParking, 0}},
    {"Руководство", -1, 0, {0, 0}},
};

// For each year from fromYear to toYear it adds 1 to 8 January as type 1 and six fixed public
// dates as type 2. The company day is added once, in the given month only, even when that month's
// year lies outside the range. If fromYear is greater than toYear, only the company day is
// returned.
std::vector<THoliday> Holidays(int fromYear, int toYear, const QDate& month) {
    std::vector<THoliday> holidays;
    for (int year = fromYear; year <= toYear; ++year) {
        for (int day = 1; day <= 8; ++day)
            holidays.push_back({QDate(year, 1, day), 1});
        const int publicDays[][2] = {{2, 23}, {3, 8}, {5, 1}, {5, 9}, {6, 12}, {11, 4}};
        for (const auto& [monthOfYear, day] : publicDays)
            holidays.push_back({QDate(year, monthOfYear, day), 2});
    }
    // The company day is the first Friday on or after the 15th. Qt numbers Friday 5 with Monday as
    // 1, so if the 15th is a Wednesday the day found is the 17th. At most six steps are taken, so
    // the date never leaves the month.
    QDate companyDay(month.year(), month.month(), 15);
    while (companyDay.dayOfWeek() != 5)
        companyDay = companyDay.addDays(1);
    // Skips the company day if it falls on a date already listed, which keeps every date unique in
    // the result.
    if (std::none_of(holidays.begin(), holidays.end(),
                     [&](const THoliday& h) { return h.Date == companyDay; }))
        holidays.push_back({companyDay, 3});
    // Returns the holidays in date order, whatever the order the loops and the company day added
    // them.
    std::sort(holidays.begin(), holidays.end(),
              [](const THoliday& a, const THoliday& b) { return a.Date < b.Date; });
    return holidays;
}

} // namespace DemoData
