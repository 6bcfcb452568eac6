// The holidays page: its four actions, the dates it refuses and its information line.
#include "test_patternfixture.h"

#include "fberror.h"
#include "holidaylist.h"

namespace {

// Holiday tests use the shared template fixture, so each test starts from a fresh database with
// the page's statement already inside a started transaction.
class HolidayTest : public TemplatesTest {
protected:
    // Reads through a separate committed view ordered by date, so a row appears here only after
    // the list's action has committed it.
    QStringList Stored() { return Committed("select HD_DATE,HD_TYPE from W$HOLIDAYS order by 1"); }

    THolidayList fHolidays{&fQ};
};

TEST_F(HolidayTest, ActionsChangeTheStoredHolidaysAndReadThemAgain) {
    // Added out of date order on purpose; the stored rows and the list's own rows both come back
    // sorted by date.
    EXPECT_EQ(fHolidays.Add(QDate(2026, 1, 7), 2), crDone);
    EXPECT_EQ(fHolidays.Add(QDate(2026, 1, 1), 1), crDone);
    EXPECT_EQ(fHolidays.Add(QDate(2026, 3, 8), 1), crDone);
    EXPECT_EQ(Stored(),
              QStringList({"01.01.2026 00:00:00|1", "07.01.2026 00:00:00|2", "08.03.2026 00:00:00|1"}));
    ASSERT_EQ(fHolidays.Count(), 3);
    EXPECT_EQ(fHolidays.IndexOfDate(QDate(2026, 1, 7)), 1); // rows in date order

    // Replace moves the 7 January row to 8 January and sets its type to 3 in one call.
    EXPECT_EQ(fHolidays.Replace(QDate(2026, 1, 7), QDate(2026, 1, 8), 3), crDone);
    const QDate both[] = {QDate(2026, 1, 1), QDate(2026, 3, 8)};
    EXPECT_EQ(fHolidays.ReplaceType(both, 4), crDone);
    EXPECT_EQ(Stored(),
              QStringList({"01.01.2026 00:00:00|4", "08.01.2026 00:00:00|3", "08.03.2026 00:00:00|4"}));

    EXPECT_EQ(fHolidays.Delete(both), crDone);
    EXPECT_EQ(Stored(), QStringList({"08.01.2026 00:00:00|3"}));
    ASSERT_EQ(fHolidays.Count(), 1);
    EXPECT_EQ(fHolidays.Rows()[0].Date, QDate(2026, 1, 8));
    EXPECT_EQ(fHolidays.Rows()[0].Type, 3);
    // Successful actions show no message box.
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(HolidayTest, SecondHolidayOnADateIsRefusedWithItsMessage) {
    ASSERT_EQ(fHolidays.Add(QDate(2026, 1, 1), 1), crDone);
    ASSERT_EQ(fHolidays.Add(QDate(2026, 1, 2), 1), crDone);

    // Each refused action shows one error box, and the texts below appear in the order the
    // refusals happened.
    EXPECT_EQ(fHolidays.Add(QDate(2026, 1, 1), 2), crRefused);
    EXPECT_EQ(fHolidays.Replace(QDate(2026, 1, 2), QDate(2026, 1, 1), 5), crRefused);
    EXPECT_EQ(
        fBox.Texts(),
        QStringList({"Невозможно добавить праздник '01.01.2026' т.к. праздник с такой датой уже существует",
                     "Невозможно изменить дату праздника на '01.01.2026' т.к. такой праздник c такой датой "
                     "уже существует"}));
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconError | mbOK);
    // Neither refusal wrote anything: the two rows from the first adds are all that is stored.
    EXPECT_EQ(Stored(), QStringList({"01.01.2026 00:00:00|1", "02.01.2026 00:00:00|1"}));

    // Nothing of the refused change blocks the next one.
    EXPECT_EQ(fHolidays.Add(QDate(2026, 1, 3), 2), crDone);
    EXPECT_EQ(fHolidays.Count(), 3);
}

TEST_F(HolidayTest, TypeBelowOneIsRefusedByTheDatabase) {
    // The list passes type 0 on unchecked and the database rejects it; the next add on the same
    // date succeeds, so the failed insert left no row behind.
    EXPECT_THROW(fHolidays.Add(QDate(2026, 1, 1), 0), EFbError);
    EXPECT_EQ(fHolidays.Add(QDate(2026, 1, 1), 1), crDone);
}

TEST_F(HolidayTest, InformationLineShowsAtMostTwelveDates) {
    // Thirteen type-7 dates in May plus one type-1 date in June, so the type-7 line has one date
    // more than it can show.
    for (int day = 1; day <= 13; ++day)
        ASSERT_EQ(fHolidays.Add(QDate(2026, 5, day), 7), crDone);
    ASSERT_EQ(fHolidays.Add(QDate(2026, 6, 12), 1), crDone);

    EXPECT_EQ(fHolidays.InformationLine(1), "Праздники аналогичного типа: 12.06.2026.");
    EXPECT_EQ(fHolidays.InformationLine(2), "Праздников такого типа еще нет.");
    // Only 1 to 12 May are listed; the thirteenth date is left out and the line ends in dots
    // instead.
    EXPECT_EQ(fHolidays.InformationLine(7),
              "Праздники аналогичного типа: 01.05.2026, 02.05.2026, 03.05.2026, 04.05.2026, 05.05.2026, "
              "06.05.2026, 07.05.2026, 08.05.2026, 09.05.2026, 10.05.2026, 11.05.2026, 12.05.2026....");
}

} // namespace
