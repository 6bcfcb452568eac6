// The people picker: what "Выбрать" hands back, the row marks, the keys of the grid and the three
// searches with their windows and messages.
#include "cardno.h"
#include "dialogbuttons.h"
#include "findpeople.h"
#include "findstring.h"
#include "peoplemarksmodel.h"
#include "test_orgdatauifixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// The fixture's picker is built with an empty caption over the fixture's people table. Tests that
// need their own dialog or table reset it first.
class FindPeopleTest : public OrgdataUiTest {
protected:
    void SetUp() override {
        OrgdataUiTest::SetUp();
        fPicker = std::make_unique<TfmFindPeople>(QString(), *fPeople, fStatement);
        fPicker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fPicker.get()));
    }

    // Converts an owner ID into the row where the picker's sorted view shows that person.
    int RowOf(int ownerID) const { return PersonViewRow(fPicker->View(), ownerID); }
    std::vector<int> MarkedRows() const {
        std::vector<int> rows;
        // Walks the rows in view order, so the result is always ascending.
        for (int row = 0; row < fPicker->View().RowCount(); ++row)
            if (fPicker->Marks().Marked(row))
                rows.push_back(row);
        return rows;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(fPicker->Grid(), key, modifiers);
    }
    // Replaces the edit's text as typing would (QTest types ASCII only).
    static void Type(QLineEdit* edit, const QString& text) {
        // Selecting everything before inserting replaces the old text. The edit's change signals
        // still fire, which enables or disables the find buttons.
        edit->selectAll();
        edit->insert(text);
    }
    // Keys pressed while Shift is held down, as the keyboard sends them: one Shift press before,
    // one release after (QTest would press and release Shift around every key).
    static void WithShift(QWidget* widget, std::initializer_list<Qt::Key> keys) {
        QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(widget, &shiftDown);
        for (const Qt::Key key : keys) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::ShiftModifier);
            QApplication::sendEvent(widget, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::ShiftModifier);
            QApplication::sendEvent(widget, &up);
        }
        QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(widget, &shiftUp);
    }

    std::unique_ptr<TfmFindPeople> fPicker;
};

// 100 people with the people table's columns; person i (OW_ID 1000 + i) on row i.
std::unique_ptr<TPhisicalTable> HundredPeople() {
    // The owner ID column is the only integer column. Every other column holds "Человек i", so no
    // real names or numbers are needed.
    auto table = std::make_unique<TPhisicalTable>();
    for (int column = 0; column < pcPeopleColumnCount; ++column) {
        if (column == pcOwnerID)
            table->AddColumn(std::make_unique<TIntegerColumn>());
        else
            table->AddColumn(std::make_unique<TColumn>());
        table->Columns(column).Name = QStringLiteral("C%1").arg(column);
    }
    for (int i = 0; i < 100; ++i) {
        QVariantList row;
        for (int column = 0; column < pcPeopleColumnCount; ++column)
            row << (column == pcOwnerID ? QVariant(1000 + i) : QVariant(QStringLiteral("Человек %1").arg(i)));
        table->AddRow(row);
    }
    return table;
}

} // namespace

TEST_F(FindPeopleTest, ShowsTheVisiblePeopleColumnsAndASoundModel) {
    QAbstractItemModelTester tester(fPicker->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(fPicker->windowTitle(), "Выбор людей для отчета");
    EXPECT_EQ(fPicker->Model()->rowCount(), fPeople->RowCount());
    EXPECT_EQ(fPicker->Model()->headerData(0, Qt::Horizontal).toString(), "Фамилия");
    EXPECT_EQ(fPicker->CurrentRow(), 0);
    const QStringList buttons{fPicker->Buttons()->Enter()->text(),      fPicker->Buttons()->Cancel()->text(),
                              fPicker->Buttons()->Help()->text(),       fPicker->FamilyNameButton()->text(),
                              fPicker->PersonnelNumberButton()->text(), fPicker->CardButton()->text()};
    EXPECT_EQ(buttons, QStringList({"Выбрать", "Отмена", "Помощь", "Поиск по фамилии",
                                    "Поиск по табельному номеру", "Поиск по номеру карты"}));
    EXPECT_TRUE(fPicker->Buttons()->Enter()->isDefault());
}

TEST_F(FindPeopleTest, ChooseTakesTheMarkedPeopleOrElseTheCurrentOne) {
    // ChoosePeople opens its own modal picker, so the fixture's picker is destroyed first to keep
    // only one on screen.
    fPicker.reset();
    struct TCase {
        std::vector<int> Before; // the host's list
        int Current;             // the row made current before "Выбрать", by person; 0: left alone
        std::vector<int> After;
    };
    const TCase cases[] = {
        {{}, 104, {104}},
        {{}, 0, {}},                      // filled below: the first row's person
        {{105, 101, 999}, 0, {101, 105}}, // the list comes back marked; 999 is nobody in the table
        {{105, 101}, 104, {101, 105}},    // the current row is no mark
    };
    for (const TCase& c : cases) {
        TIntegerList list;
        for (const int id : c.Before)
            list.Add(id);
        int firstRowPerson = 0;
        // TModalAnswer runs this callback on the dialog that ChoosePeople opens. Return presses
        // "Выбрать", the default button.
        TModalAnswer choose([&](QDialog& dialog) {
            auto* picker = DialogAs<TfmFindPeople>(dialog);
            ASSERT_NE(picker, nullptr);
            // The first row's person depends on the view's sort order, so the case that leaves the
            // current row alone reads it from the dialog instead of hard-coding an ID.
            firstRowPerson = PersonAtViewRow(picker->View(), 0);
            if (c.Current)
                picker->SetCurrentRow(PersonViewRow(picker->View(), c.Current));
            QTest::keyClick(picker->Grid(), Qt::Key_Return);
        });
        EXPECT_TRUE(ChoosePeople("Выбор сотрудников.", *fPeople, fStatement, list));
        EXPECT_TRUE(choose.Answered());
        // An empty After stands for "the first row's person". In the second case nothing is
        // marked, so the current row, left at row 0, is chosen.
        const std::vector<int> expected = c.After.empty() ? std::vector<int>{firstRowPerson} : c.After;
        EXPECT_EQ(ToVector(list), expected) << testing::PrintToString(c.Before);
    }

    TIntegerList list{101};
    // Escape cancels the dialog. ChoosePeople then returns false and leaves the list as it was,
    // {101}.
    TModalAnswer cancel([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_FALSE(ChoosePeople("", *fPeople, fStatement, list));
    EXPECT_EQ(ToVector(list), std::vector<int>{101});
}

TEST_F(FindPeopleTest, InsertDoubleClickAndTheGridMenuMark) {
    // Insert toggles the mark on the current row without moving it, so rows 5 and 1 become marked.
    fPicker->SetCurrentRow(5);
    Key(Qt::Key_Insert);
    EXPECT_EQ(fPicker->CurrentRow(), 5) << "Insert does not move";
    fPicker->SetCurrentRow(1);
    Key(Qt::Key_Insert);
    const QRect cell = fPicker->Grid()->visualRect(fPicker->Model()->index(3, 0));
    // A double click is a click and then a second press (QTest's double click alone lacks the
    // first press).
    QTest::mouseClick(fPicker->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    // The double click on row 3 marks it, giving {1, 3, 5}.
    QTest::mouseDClick(fPicker->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(MarkedRows(), (std::vector<int>{1, 3, 5}));
    // Only marked rows get the mark colour as their background. Row 2 serves as an unmarked
    // neighbour for comparison.
    EXPECT_EQ(fPicker->Model()->index(3, 1).data(Qt::BackgroundRole).value<QColor>(),
              TPeopleMarksModel::MarkColor());
    EXPECT_NE(fPicker->Model()->index(2, 1).data(Qt::BackgroundRole).value<QColor>(),
              TPeopleMarksModel::MarkColor());
    EXPECT_EQ(fPicker->Model()->index(3, 0).data(Qt::AccessibleDescriptionRole).toString(), "отмечен");
    fPicker->SetCurrentRow(5);
    Key(Qt::Key_Insert);
    EXPECT_EQ(MarkedRows(), (std::vector<int>{1, 3})) << "Insert again unmarks";

    EXPECT_EQ(fPicker->MarkBetweenAction()->text(),
              "Выделить все записи между  двумя записями, отмечанными последними");
    EXPECT_EQ(fPicker->ClearMarksAction()->text(), "Отменить выделение");
    fPicker->SetCurrentRow(7);
    // After row 5 was unmarked, the two rows marked last are 3 and 7. "Between" fills 4, 5 and 6
    // and keeps 1.
    Key(Qt::Key_Insert);
    fPicker->MarkBetweenAction()->trigger(); // between 3 and 7
    EXPECT_EQ(MarkedRows(), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    std::vector<int> people;
    for (const int row : MarkedRows())
        people.push_back(PersonAtViewRow(fPicker->View(), row));
    // ChosenPeople returns the marked people in view row order.
    EXPECT_EQ(ToVector(fPicker->ChosenPeople()), people);
    fPicker->ClearMarksAction()->trigger();
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
}

TEST_F(FindPeopleTest, MovingWithShiftHeldMarksTheRowsPassed) {
    fPicker->SetCurrentRow(2);
    // Three Downs from row 2 pass rows 3, 4 and 5, and the start row is marked as well, giving
    // 2..5.
    WithShift(fPicker->Grid(), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    EXPECT_EQ(MarkedRows(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(fPicker->CurrentRow(), 5);

    // Upwards, over a marked row: every row passed ends up marked.
    fPicker->SetCurrentRow(9);
    // Moving up from 9 to 5 marks 9, 8, 7 and 6. Row 5 is passed again but stays marked rather
    // than toggling off.
    WithShift(fPicker->Grid(), {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
    EXPECT_EQ(MarkedRows(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));

    // Shift pressed and released without a move marks nothing.
    fPicker->ClearMarksAction()->trigger();
    fPicker->SetCurrentRow(8);
    WithShift(fPicker->Grid(), {});
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
}

TEST_F(FindPeopleTest, PageKeysMove45RowsAndCtrlHomeEndGoToTheEnds) {
    fPicker.reset();
    const std::unique_ptr<TPhisicalTable> hundred = HundredPeople();
    // With a hundred rows, the page steps and their clamping at both ends can be seen.
    TfmFindPeople picker(QString(), *hundred, fStatement);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Row;
        int Column; // -1: the column does not matter
    };
    const int lastColumn = picker.Model()->columnCount() - 1;
    // A page is 45 rows. 0 → 45 → 90, then clamped at 99; upward 99 → 54 → 9, then clamped at 0.
    // Plain End and Home move across columns within row 0, and Ctrl takes them to the first and
    // last row.
    const TCase cases[] = {
        {Qt::Key_PageDown, {}, 45, -1},
        {Qt::Key_PageDown, {}, 90, -1},
        {Qt::Key_PageDown, {}, 99, -1},
        {Qt::Key_PageUp, {}, 54, -1},
        {Qt::Key_PageUp, {}, 9, -1},
        {Qt::Key_PageUp, {}, 0, -1},
        {Qt::Key_End, {}, 0, lastColumn},
        {Qt::Key_Home, {}, 0, 0},
        {Qt::Key_End, Qt::ControlModifier, 99, -1},
        {Qt::Key_Home, Qt::ControlModifier, 0, -1},
    };
    for (const TCase& c : cases) {
        QTest::keyClick(picker.Grid(), c.Key, c.Modifiers);
        EXPECT_EQ(picker.CurrentRow(), c.Row) << c.Key;
        if (c.Column >= 0) {
            EXPECT_EQ(picker.Grid()->currentIndex().column(), c.Column) << c.Key;
        }
    }
    // With Shift held a page is a range of marks like any other move.
    WithShift(picker.Grid(), {Qt::Key_PageDown});
    // Shift with PageDown from row 0 marks rows 0 through 45, which is 46 rows. On this table
    // person i sits on row i, so the 46th chosen person is 1045.
    EXPECT_EQ(picker.Marks().Count(), 46);
    EXPECT_EQ(picker.ChosenPeople().Count(), 46);
    EXPECT_EQ(picker.ChosenPeople()[45], 1045);
}

TEST_F(FindPeopleTest, FamilyNameSearchStepsThroughTheMatches) {
    QTest::mouseClick(fPicker->FamilyNameButton(), Qt::LeftButton);
    TfmFindString* window = fPicker->FamilyNameWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Поиск");
    EXPECT_TRUE(window->DownButton()->isChecked());
    EXPECT_FALSE(window->FindButton()->isEnabled()) << "nothing typed yet";
    // A second click on the button brings back the same window rather than creating a new one.
    QTest::mouseClick(fPicker->FamilyNameButton(), Qt::LeftButton);
    EXPECT_EQ(fPicker->FamilyNameWindow(), window) << "one window per search";

    Type(window->TextEdit(), "иванов");
    // SortedRows gives the view rows of the three matches in ascending order, which is the order a
    // downward search visits them.
    const std::vector<int> rows = SortedRows({108, 109, 110});
    QTest::mouseClick(window->FindButton(), Qt::LeftButton);
    EXPECT_EQ(fPicker->CurrentRow(), rows[0]);
    QTest::mouseClick(window->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(fPicker->CurrentRow(), rows[1]);
    QTest::mouseClick(window->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(fPicker->CurrentRow(), rows[2]);
    EXPECT_EQ(fBox.Take(), "<none>");
    QTest::mouseClick(window->FindNextButton(), Qt::LeftButton);
    // A find past the last match shows the warning and leaves the current row on that match.
    EXPECT_EQ(fBox.Take(), Box("Поиск человека по фамилии", "Человек с такой фамилией не найден", miWarning));
    EXPECT_EQ(fPicker->CurrentRow(), rows[2]);

    QTest::mouseClick(window->UpButton(), Qt::LeftButton);
    QTest::mouseClick(window->MatchCaseBox(), Qt::LeftButton);
    Type(window->TextEdit(), "Иванов");
    QTest::keyClick(window->TextEdit(), Qt::Key_Return); // Enter is "Найти"
    // This is an upward, case-sensitive search for "Иванов". The expected row is the later of
    // persons 108 and 110, so only those two match with this case.
    EXPECT_EQ(fPicker->CurrentRow(), std::max(RowOf(108), RowOf(110)));

    Type(window->TextEdit(), "Петров");
    QTest::mouseClick(window->FindButton(), Qt::LeftButton);
    EXPECT_EQ(fBox.Take(), Box("Поиск человека по фамилии", "Человек с такой фамилией не найден", miWarning));

    QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
    // The window deletes itself with deleteLater, so the posted delete must run before the picker
    // reports that the window is gone.
    Settle();
    EXPECT_EQ(fPicker->FamilyNameWindow(), nullptr) << "closing frees the window";
}

TEST_F(FindPeopleTest, ThePersonNextToTheCurrentRowIsFound) {
    QTest::mouseClick(fPicker->FamilyNameButton(), Qt::LeftButton);
    TfmFindString* window = fPicker->FamilyNameWindow();
    ASSERT_NE(window, nullptr);
    struct TCase {
        int Current;
        const char* Name;
        bool Up;
        int Person;
    };
    const int last = fPicker->View().RowCount() - 1;
    // Each search starts one row before or after person 102, clamped to the table. Person 103 is
    // found upward from the first row and downward from the last, each time with no message.
    const TCase cases[] = {
        {std::max(RowOf(102) - 1, 0), "Бэ", false, 102},
        {std::min(RowOf(102) + 1, last), "Бэ", true, 102},
        {0, "Цэ", true, 103}, // upwards from the first row
        {last, "Цэ", false, 103},
    };
    for (const TCase& c : cases) {
        fPicker->SetCurrentRow(c.Current);
        QTest::mouseClick(c.Up ? window->UpButton() : window->DownButton(), Qt::LeftButton);
        Type(window->TextEdit(), QString::fromUtf8(c.Name));
        QTest::mouseClick(window->FindButton(), Qt::LeftButton);
        EXPECT_EQ(fPicker->CurrentRow(), RowOf(c.Person)) << c.Name << " from " << c.Current;
        EXPECT_EQ(fBox.Take(), "<none>");
    }
}

TEST_F(FindPeopleTest, PersonnelNumberSearchHasItsOwnWindowAndMessage) {
    QTest::mouseClick(fPicker->FamilyNameButton(), Qt::LeftButton);
    // The family name window is open already, so the personnel number search shows that each
    // search keeps its own window.
    QTest::mouseClick(fPicker->PersonnelNumberButton(), Qt::LeftButton);
    TfmFindString* window = fPicker->PersonnelNumberWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, fPicker->FamilyNameWindow());

    Type(window->TextEdit(), "AB-1");
    QTest::mouseClick(window->FindButton(), Qt::LeftButton);
    EXPECT_EQ(fPicker->CurrentRow(), SortedRows({103, 104})[0]);
    QTest::mouseClick(window->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(fPicker->CurrentRow(), SortedRows({103, 104})[1]);
    QTest::mouseClick(window->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(fBox.Take(), Box("Поиск человека по табельному номеру",
                               "Человек с таким табельным номером не найден", miWarning));
    // A family name is not a personnel number, so it gives the personnel number message.
    Type(window->TextEdit(), "Бэ");
    QTest::mouseClick(window->FindButton(), Qt::LeftButton);
    EXPECT_EQ(fBox.Take(), Box("Поиск человека по табельному номеру",
                               "Человек с таким табельным номером не найден", miWarning));
}

TEST_F(FindPeopleTest, CardSearchLooksTheCardUpAndSaysWhyNothingIsFound) {
    QTest::mouseClick(fPicker->CardButton(), Qt::LeftButton);
    TfmCardNo* window = fPicker->CardWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Поиск по номеру карты");
    QPushButton* find = window->Buttons()->Enter();
    EXPECT_EQ(find->text(), "Найти");
    EXPECT_EQ(window->Buttons()->Cancel()->text(), "Закрыть");
    EXPECT_FALSE(find->isEnabled()) << "no card code yet";

    struct TCase {
        const char* Family;
        const char* Code;
        int Person;      // the row made current, by person; 0: the current row stays
        QString Message; // the box shown, "<none>" for none
        QLineEdit* Focus;
    };
    const QString invalid = Box("Поиск по номеру карты", "Неправильный номер карты.", miWarning);
    // Both codes lead to person 102. A card code alone finds 104. A code with a quote, in either
    // edit, is rejected as invalid and focus goes to the edit holding it. Card 888 does not exist.
    // Card 444 exists but belongs to nobody.
    const TCase cases[] = {
        {"12", "345", 102, "<none>", nullptr},
        {"", "777", 104, "<none>", nullptr},
        {"", "12'3", 0, invalid, window->CardCodeEdit()},
        {"1' or '1'='1", "5", 0, invalid, window->FamilyCodeEdit()},
        {"", "888", 0, Box("Поиск человека по номеру карты", "Карта с таким номером не найдена", miWarning),
         nullptr},
        {"", "444", 0, Box("Поиск человека по номеру карты", "Нет человека с таким номером карты", miWarning),
         nullptr},
    };
    for (const TCase& c : cases) {
        // Resetting to row 0 before each case lets a failed search show that the current row did
        // not move.
        fPicker->SetCurrentRow(0);
        Type(window->FamilyCodeEdit(), QString::fromUtf8(c.Family));
        Type(window->CardCodeEdit(), QString::fromUtf8(c.Code));
        EXPECT_TRUE(find->isEnabled());
        QTest::mouseClick(find, Qt::LeftButton);
        EXPECT_EQ(fBox.Take(), c.Message) << c.Family << " / " << c.Code;
        EXPECT_EQ(fPicker->CurrentRow(), c.Person ? RowOf(c.Person) : 0) << c.Family << " / " << c.Code;
        if (c.Focus) {
            EXPECT_EQ(window->focusWidget(), c.Focus) << c.Family << " / " << c.Code;
        }
        EXPECT_TRUE(window->isVisible()) << "the window stays open";
    }

    // Escape closes the card window. After the deferred delete runs, the picker no longer holds
    // it.
    QTest::keyClick(window, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(fPicker->CardWindow(), nullptr);
}
