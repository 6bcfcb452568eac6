// The holidays page over a real database: the four actions through the buttons, the refusal of a
// second holiday on a date, the enable rules and the information line.
#include "holidayspage.h"

#include "schedulepagefixture.h"
#include "tablegrid.h"
#include "uitesting.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Committed() without arguments hides the fixture's Committed(sql) in this class. The page is
// built on the first Page() call.
class HolidaysPageTest : public TSchedulePageFixture {
protected:
    // The committed rows of W$HOLIDAYS as "dd.MM.yyyy|type".
    QStringList Committed() {
        // Uses a transaction of its own, committed after reading, so it sees only what the page's
        // transaction has committed and none of its pending work.
        TFbTransaction transaction(fDb);
        transaction.StartTransaction();
        TFbStatement statement(fDb, &transaction);
        statement.SetSQL(QStringLiteral("select HD_DATE,HD_TYPE from W$HOLIDAYS order by 1"));
        QStringList rows;
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            rows << statement.Field(0).AsDateTime().date().toString(u"dd.MM.yyyy") + u'|' +
                        statement.Field(1).AsString();
        statement.Close();
        transaction.Commit();
        return rows;
    }

    TfrHolidaysPage& Page() {
        if (!fPage) {
            // Built over the fixture's statement, so the page works in the fixture's transaction.
            fPage = std::make_unique<TfrHolidaysPage>(&fQ);
            fPage->resize(600, 400);
            fPage->show();
        }
        return *fPage;
    }
    // Returns what the grid shows, date and type per line in model order, to compare with what the
    // database holds.
    QStringList Lines() {
        const QAbstractItemModel& model = *Page().Grid().model();
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row)
            lines << model.index(row, 0).data().toString() + u'|' + model.index(row, 1).data().toString();
        return lines;
    }
    QDate CurrentDate() {
        // A negative real row means no current line and yields an invalid QDate; otherwise the row
        // indexes the page's holiday rows directly.
        const int row = Page().Grid().RealRow();
        return row < 0 ? QDate() : Page().Holidays().Rows()[static_cast<std::size_t>(row)].Date;
    }
    QPushButton* Button(const char* name) {
        return FindNamed<QPushButton>(Page(), QString::fromLatin1(name));
    }
    void Enter(const QDate& date, int type) {
        FindNamed<QDateEdit>(Page(), QStringLiteral("DateEdit"))->setDate(date);
        FindNamed<QSpinBox>(Page(), QStringLiteral("TypeSpin"))->setValue(type);
    }
    void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
    QString Information() { return FindNamed<QLabel>(Page(), QStringLiteral("InformationLabel"))->text(); }
    void Toggle(int line) {
        // Makes the line current, then Shift+Space toggles its selection.
        Page().Grid().SetRealRow(line);
        QTest::keyClick(&Page().Grid(), Qt::Key_Space, Qt::ShiftModifier);
    }

    std::unique_ptr<TfrHolidaysPage> fPage;
};

TEST_F(HolidaysPageTest, ActionsChangeTheTableAndKeepTheAffectedDateCurrent) {
    EXPECT_TRUE(UnnamedControls(Page()).isEmpty()) << UnnamedControls(Page()).join(u',').toStdString();
    // An empty table: only "Добавить" acts.
    EXPECT_TRUE(Button("AddButton")->isEnabled());
    EXPECT_FALSE(Button("ReplaceButton")->isEnabled());
    EXPECT_FALSE(Button("DeleteButton")->isEnabled());
    EXPECT_FALSE(Button("ReplaceTypeButton")->isEnabled());
    EXPECT_EQ(Information(), "Праздников такого типа еще нет.");

    // Added out of order, the table comes back sorted by date, and the last one added, 01.01.2027,
    // is current. The information line lists the holidays of the type now in the spin, 1, so only
    // that date.
    Enter(QDate(2027, 1, 7), 2);
    Click("AddButton");
    Enter(QDate(2027, 1, 1), 1);
    Click("AddButton");
    EXPECT_EQ(Committed(), QStringList({"01.01.2027|1", "07.01.2027|2"}));
    EXPECT_EQ(Lines(), QStringList({"01.01.2027|1", "07.01.2027|2"}));
    EXPECT_EQ(CurrentDate(), QDate(2027, 1, 1));
    EXPECT_TRUE(Button("ReplaceButton")->isEnabled());
    EXPECT_EQ(Information(), "Праздники аналогичного типа: 01.01.2027.");

    // Selecting a line copies it into the fields.
    Page().Grid().SetRealRow(1);
    EXPECT_EQ(FindNamed<QDateEdit>(Page(), QStringLiteral("DateEdit"))->date(), QDate(2027, 1, 7));
    EXPECT_EQ(FindNamed<QSpinBox>(Page(), QStringLiteral("TypeSpin"))->value(), 2);

    // "Заменить" moves the current holiday and keeps it current.
    Enter(QDate(2027, 1, 8), 3);
    Click("ReplaceButton");
    EXPECT_EQ(Committed(), QStringList({"01.01.2027|1", "08.01.2027|3"}));
    EXPECT_EQ(CurrentDate(), QDate(2027, 1, 8));

    // "Заменить тип" on both selected lines; "Заменить" is off while two are selected.
    Toggle(0);
    Toggle(1);
    EXPECT_FALSE(Button("ReplaceButton")->isEnabled());
    FindNamed<QSpinBox>(Page(), QStringLiteral("TypeSpin"))->setValue(5);
    Click("ReplaceTypeButton");
    EXPECT_EQ(Committed(), QStringList({"01.01.2027|5", "08.01.2027|5"}));
    EXPECT_EQ(Information(), "Праздники аналогичного типа: 01.01.2027, 08.01.2027.");

    // "Удалить" without a selection removes the current line, without a question.
    Page().Grid().ClearAll();
    Page().Grid().SetRealRow(0);
    Click("DeleteButton");
    EXPECT_EQ(Committed(), QStringList({"08.01.2027|5"}));
    EXPECT_EQ(Lines(), QStringList({"08.01.2027|5"}));
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(HolidaysPageTest, SecondHolidayOnADateIsRefusedAndNothingChanges) {
    Enter(QDate(2027, 3, 8), 1);
    Click("AddButton");
    Enter(QDate(2027, 5, 9), 1);
    Click("AddButton");

    // Added again on the same date, with another type.
    Enter(QDate(2027, 3, 8), 4);
    Click("AddButton");
    // The second '|'-separated field of the recorded box is its text.
    EXPECT_EQ(fBox.Take().section(u'|', 1, 1),
              "Невозможно добавить праздник '08.03.2027' т.к. праздник с такой датой уже существует");
    // Moved onto another holiday's date.
    Page().Grid().SetRealRow(1);
    Enter(QDate(2027, 3, 8), 1);
    Click("ReplaceButton");
    EXPECT_TRUE(fBox.Take().contains("Невозможно изменить дату праздника на '08.03.2027'"));

    EXPECT_EQ(Committed(), QStringList({"08.03.2027|1", "09.05.2027|1"}));
    EXPECT_EQ(Lines(), QStringList({"08.03.2027|1", "09.05.2027|1"}));
    EXPECT_EQ(CurrentDate(), QDate(2027, 5, 9));
    // The page's transaction still works after the refusals.
    Enter(QDate(2027, 6, 12), 1);
    Click("AddButton");
    EXPECT_EQ(Committed().size(), 3);
}

TEST_F(HolidaysPageTest, InformationLineListsTwelveDatesThenDots) {
    // Adds thirteen holidays of type 7, 01.02.2027 to 13.02.2027. The line names the first twelve
    // and ends with dots in place of the thirteenth.
    for (int day = 1; day <= 13; ++day) {
        Enter(QDate(2027, 2, day), 7);
        Click("AddButton");
    }
    const QString line = Information();
    EXPECT_TRUE(line.startsWith("Праздники аналогичного типа: 01.02.2027, 02.02.2027")) << line.toStdString();
    EXPECT_TRUE(line.contains("12.02.2027")) << line.toStdString();
    EXPECT_FALSE(line.contains("13.02.2027")) << line.toStdString();
    EXPECT_TRUE(line.endsWith("12.02.2027....")) << line.toStdString();
    // Type 8 has no holidays, and the line follows the spin without any button.
    FindNamed<QSpinBox>(Page(), QStringLiteral("TypeSpin"))->setValue(8);
    EXPECT_EQ(Information(), "Праздников такого типа еще нет.");
}

} // namespace
