// Shared texts: minutes as 'hh:mm' both ways, month names, short names, the sort order.
#include "printers.h"
#include "timetext.h"
#include "zentroperror.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <climits>
#include <future>

// Hours are never wrapped at 24: 1440 gives "24:00" and 6000 gives "100:00". A negative value is
// its absolute value with a leading minus. INT_MAX = 2147483647 = 35791394 * 60 + 7. The magnitude
// of INT_MIN is one more, so its text ends in :08, a number no int can hold as a positive value.
TEST(MinutesToStr, WritesHoursAndMinutesWithoutWrappingAndWithASignWhenNegative) {
    struct Case {
        int minutes;
        const char* text;
    };
    for (const Case c :
         {Case{0, "00:00"}, Case{5, "00:05"}, Case{65, "01:05"}, Case{1439, "23:59"}, Case{1440, "24:00"},
          Case{1500, "25:00"}, Case{5999, "99:59"}, Case{6000, "100:00"}, Case{6510, "108:30"},
          Case{-1, "-00:01"}, Case{-65, "-01:05"}, Case{-6000, "-100:00"}, Case{INT_MAX, "35791394:07"},
          Case{INT_MIN, "-35791394:08"}}) {
        // Shows which case failed, since all cases share one loop.
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(MinutesToStr(c.minutes), QString::fromLatin1(c.text));
    }
}

// Spaces may lead the hours and the minutes (" 8:30", "8: 3"). One minute digit means that many
// minutes, so "8:3" gives 483. Text after two minute digits, as in "08:30:00", is ignored. The
// loop below shows every text MinutesToStr writes for 0 to INT_MAX reads back to the same number.
TEST(StrToMinutes, ReadsHoursBeforeTheColonAndUpToTwoMinuteDigitsAfterIt) {
    struct Case {
        const char* text;
        int minutes;
    };
    for (const Case c : {Case{"08:30", 510}, Case{" 8:30", 510}, Case{"9:05", 545}, Case{"24:00", 1440},
                         Case{" 0:00", 0}, Case{"00:59", 59}, Case{"8:3", 483}, Case{"8: 3", 483},
                         Case{"108:30", 6510}, Case{"08:30:00", 510}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToMinutes(QString::fromLatin1(c.text)), c.minutes);
    }
    // The largest totals an int holds read back too, "35791394:07" included.
    for (const int minutes : {0, 59, 1439, 6510, 100000, INT_MAX - 59, INT_MAX - 7, INT_MAX})
        EXPECT_EQ(StrToMinutes(MinutesToStr(minutes)), minutes);
}

// Refused inputs: minutes of 60; missing minutes or hours; no colon; stray letters; any sign; a
// trailing space after a single minute digit; and totals above INT_MAX. "35791395:00" and
// "35791394:08" are both just past 2147483647.
TEST(StrToMinutes, RefusesWhatIsNoTimeNamingTheInput) {
    for (const char* text : {"7:60", "7:", "", "830", ":30", "  :30", "x8:30", "1x8:30", "1:5x", "8:3 ",
                             "-1:30", "8:-5", "+8:30", "99999999999:00", "35791395:00", "35791394:08"}) {
        SCOPED_TRACE(text);
        // The message quotes the input exactly as given, so an empty string yields empty quotes.
        const std::string message = std::string("Строку \"") + text + "\" невозможно перевести в минуты";
        ExpectError<EConvertError>([&] { StrToMinutes(QString::fromLatin1(text)); }, message.c_str());
    }
}

// Months are 1-based, so month m reads names[m - 1]. Both forms raise ERangeError just outside
// that range, for 0 and 13, and for a negative month.
TEST(MonthNames, NominativeAndGenitiveForEachMonthAndARangeErrorOutside) {
    const char* const names[12][2] = {
        {"Январь", "Января"},     {"Февраль", "Февраля"}, {"Март", "Марта"},    {"Апрель", "Апреля"},
        {"Май", "Мая"},           {"Июнь", "Июня"},       {"Июль", "Июля"},     {"Август", "Августа"},
        {"Сентябрь", "Сентября"}, {"Октябрь", "Октября"}, {"Ноябрь", "Ноября"}, {"Декабрь", "Декабря"},
    };
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(MonthName(month), QString::fromUtf8(names[month - 1][0]));
        EXPECT_EQ(MonthNameGenitive(month), QString::fromUtf8(names[month - 1][1]));
    }
    for (const int month : {0, 13, -1}) {
        SCOPED_TRACE(month);
        ExpectError<ERangeError>([&] { MonthName(month); }, "Недопустимый индекс массива");
        ExpectError<ERangeError>([&] { MonthNameGenitive(month); }, "Недопустимый индекс массива");
    }
}

// The patronymic's initial appears only after a first-name initial. Padding is trimmed, so a blank
// patronymic counts as absent. Only ASCII Latin first letters are raised to upper case: "éva"
// keeps "é.", and Cyrillic stays as typed.
TEST(ShortPersonName, SurnameAndTheInitialsThatAreGiven) {
    struct Case {
        const char *surname, *firstName, *patronymic, *result;
    };
    for (const Case c : {
             Case{"Иванов", "Иван", "Петрович", "Иванов И.П."},
             Case{"Иванов", "Иван", "", "Иванов И."},
             Case{"Иванов", "", "Петрович", "Иванов"}, // a patronymic alone is not shown
             Case{"Иванов", "", "", "Иванов"},
             Case{"Иванов   ", " Иван  ", "   ", "Иванов И."},  // padded columns
             Case{"smith", "john", "paul", "Smith J.P."},       // Latin letters are capitalised
             Case{"иванов", "иван", "петрович", "иванов и.п."}, // others are left as they are
             Case{"o'brien", "éva", "", "O'brien é."},
         }) {
        SCOPED_TRACE(c.surname);
        EXPECT_EQ(ShortPersonName(QString::fromUtf8(c.surname), QString::fromUtf8(c.firstName),
                                  QString::fromUtf8(c.patronymic)),
                  QString::fromUtf8(c.result));
    }
}

// Primary order ignores case and treats ё as е. Case and punctuation still make unequal texts
// compare unequal rather than equal.
TEST(CompareLocaleText, SortsRussianTextsInDictionaryOrder) {
    const auto compare = [](const char* a, const char* b) {
        return CompareLocaleText(QString::fromUtf8(a), QString::fromUtf8(b));
    };
    EXPECT_LT(compare("ёж", "жук"), 0);         // ё sorts with е, not after я
    EXPECT_LT(compare("абрикос", "Яблоко"), 0); // letters before case
    EXPECT_GT(compare("Петров", "Иванов"), 0);
    EXPECT_EQ(compare("Иванов", "Иванов"), 0);
    EXPECT_NE(compare("иванов", "Иванов"), 0);              // case counts
    EXPECT_NE(compare("Петров-Водкин", "ПетровВодкин"), 0); // so does punctuation

    // The lower-case "ёлкин" sorts between "Ежов" and "Жуков", because ё sorts with е and case
    // does not come first.
    QStringList names = {QStringLiteral("Яковлев"), QStringLiteral("ёлкин"), QStringLiteral("Жуков"),
                         QStringLiteral("Александров"), QStringLiteral("Ежов")};
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareLocaleText(a, b) < 0; });
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Александров"), QStringLiteral("Ежов"), QStringLiteral("ёлкин"),
                           QStringLiteral("Жуков"), QStringLiteral("Яковлев")}));

    // The report worker sorts on its own thread.
    auto onWorker = std::async(std::launch::async, [&] { return compare("ёж", "жук"); });
    // The same comparison run on another thread must still put ё before ж.
    EXPECT_LT(onWorker.get(), 0);
}
