// The date picker: a month or an interval of days, switched by its mode button.
#include "datepicker.h"

#include "clock.h"
#include "uitesting.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Each test starts from a shown picker. The child pointers are looked up once by object name and
// stay valid for the picker's life.
class DatePickerTest : public testing::Test {
protected:
    DatePickerTest() {
        // The picker is shown first because isVisible is false for every child of a hidden window,
        // so the visibility checks in ExpectPeriod need the picker on screen.
        fPicker.show();
        fMode = FindNamed<QToolButton>(fPicker, QStringLiteral("PickModeButton"));
        fMonth = FindNamed<QComboBox>(fPicker, QStringLiteral("MonthCombo"));
        fYear = FindNamed<QSpinBox>(fPicker, QStringLiteral("YearSpin"));
        fStart = FindNamed<QDateEdit>(fPicker, QStringLiteral("StartDateEdit"));
        fFinish = FindNamed<QDateEdit>(fPicker, QStringLiteral("FinishDateEdit"));
    }

    // Checks one state as a whole: the mode, both dates, the button caption naming the current
    // mode, and that only the month combo shows in pmPeriod and only the start field in
    // pmInterval.
    void ExpectPeriod(TPickMode mode, QDate start, QDate finish) {
        EXPECT_EQ(fPicker.PickMode(), mode);
        EXPECT_EQ(fPicker.StartDate(), start);
        EXPECT_EQ(fPicker.FinishDate(), finish);
        EXPECT_EQ(fMode->text(), mode == pmPeriod ? QStringLiteral("Период") : QStringLiteral("Интервал"));
        EXPECT_EQ(fMonth->isVisible(), mode == pmPeriod);
        EXPECT_EQ(fStart->isVisible(), mode == pmInterval);
    }

    // Declared before fPicker, so members initialize with the clock already fixed at 10 March 2027
    // when the picker is built; that is why the picker opens on March 2027.
    TFixedClockScope fClock{QDateTime(QDate(2027, 3, 10), QTime(9, 30))};
    TDatePicker fPicker;
    QToolButton* fMode;
    QComboBox* fMonth;
    QSpinBox* fYear;
    QDateEdit* fStart;
    QDateEdit* fFinish;
};

TEST_F(DatePickerTest, OpensOnTheCurrentMonth) {
    ExpectPeriod(pmPeriod, QDate(2027, 3, 1), QDate(2027, 3, 31));
    EXPECT_EQ(fMonth->currentText(), QStringLiteral("Март"));
    EXPECT_EQ(fMonth->count(), 12);
    EXPECT_EQ(fMonth->itemText(0), QStringLiteral("Январь"));
    EXPECT_EQ(fMonth->itemText(11), QStringLiteral("Декабрь"));
    EXPECT_EQ(fYear->value(), 2027);
    EXPECT_FALSE(fMode->icon().isNull());
}

TEST_F(DatePickerTest, AMonthEndsOnItsLastDay) {
    const struct {
        int year, month;
        QDate last;
    } months[] = {
        {2026, 12, QDate(2026, 12, 31)},
        {2024, 2, QDate(2024, 2, 29)},
        {2027, 2, QDate(2027, 2, 28)},
        {9999, 12, QDate(9999, 12, 31)},
    };
    // Each month is set after an interval in May 2020, so the call must also switch the mode back.
    // 2024 is a leap year, 2027 is not, and 9999 is the last year allowed.
    for (const auto& m : months) {
        SCOPED_TRACE(m.last.toString(Qt::ISODate).toStdString());
        fPicker.SetDates(QDate(2020, 5, 5), QDate(2020, 5, 6));
        fPicker.SetDates(m.year, m.month);
        ExpectPeriod(pmPeriod, QDate(m.year, m.month, 1), m.last);
    }
    // Index 3 is April, counting from Январь at 0. The combo and spin alone give 01.04.2030 to
    // 30.04.2030.
    fMonth->setCurrentIndex(3);
    fYear->setValue(2030);
    ExpectPeriod(pmPeriod, QDate(2030, 4, 1), QDate(2030, 4, 30));
}

TEST_F(DatePickerTest, TheModeButtonTurnsAMonthIntoItsDaysAndAnIntervalIntoTheMonthOfItsStart) {
    fPicker.SetDates(2026, 2);
    QTest::mouseClick(fMode, Qt::LeftButton);
    ExpectPeriod(pmInterval, QDate(2026, 2, 1), QDate(2026, 2, 28));
    EXPECT_EQ(fStart->text(), QStringLiteral("01.02.2026"));
    EXPECT_EQ(fFinish->text(), QStringLiteral("28.02.2026"));

    // 15.07.2025 to 03.08.2025 turns into July 2025: the finish is dropped and the month of the
    // start is taken.
    fStart->setDate(QDate(2025, 7, 15));
    fFinish->setDate(QDate(2025, 8, 3));
    QTest::mouseClick(fMode, Qt::LeftButton);
    ExpectPeriod(pmPeriod, QDate(2025, 7, 1), QDate(2025, 7, 31));

    // With the mode switch disabled, the click changes nothing.
    fPicker.SetPickModeEnabled(false);
    EXPECT_FALSE(fPicker.PickModeEnabled());
    QTest::mouseClick(fMode, Qt::LeftButton);
    EXPECT_EQ(fPicker.PickMode(), pmPeriod);
}

TEST_F(DatePickerTest, DatesAndYearsStayWithin2000And9999) {
    // The start is raised to 01.01.2000 and the mode becomes pmInterval. Below, the year 1990 is
    // raised to 2000 while the month stays June.
    fPicker.SetDates(QDate(1999, 12, 31), QDate(2000, 1, 5));
    ExpectPeriod(pmInterval, QDate(2000, 1, 1), QDate(2000, 1, 5));
    fPicker.SetDates(1990, 6);
    ExpectPeriod(pmPeriod, QDate(2000, 6, 1), QDate(2000, 6, 30));
    EXPECT_EQ(fYear->minimum(), 2000);
    EXPECT_EQ(fYear->maximum(), 9999);
    EXPECT_EQ(fFinish->maximumDate(), QDate(9999, 12, 31));
    EXPECT_TRUE(fStart->calendarPopup());
    // An interval may be typed backwards; the setup's check puts it in order.
    fPicker.SetDates(QDate(2026, 5, 9), QDate(2026, 5, 2));
    ExpectPeriod(pmInterval, QDate(2026, 5, 9), QDate(2026, 5, 2));
}

TEST_F(DatePickerTest, EveryControlHasAnAccessibleName) {
    QList<QWidget*> controls;
    // QDateEdit and QSpinBox both derive from QAbstractSpinBox, so the five are the mode button,
    // the month combo, the year spin and the two date fields.
    for (QAbstractButton* button : fPicker.findChildren<QAbstractButton*>())
        controls << button;
    for (QComboBox* combo : fPicker.findChildren<QComboBox*>())
        controls << combo;
    for (QAbstractSpinBox* spin : fPicker.findChildren<QAbstractSpinBox*>())
        controls << spin;
    EXPECT_EQ(controls.size(), 5);
    for (QWidget* control : controls)
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    EXPECT_FALSE(fPicker.accessibleName().isEmpty());
}

} // namespace
