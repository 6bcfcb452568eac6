// The reaction page and its editor over a real database: a reaction built in the dialog with a
// time and a special schedule, saved and read back; the refusals of the editor; the enable rules
// and the deletion.
#include "reactiondialog.h"
#include "reactionscheduledialog.h"
#include "reactionspage.h"

#include "schedulepagefixture.h"
#include "timeslider.h"
#include "uitesting.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <optional>

namespace {

// Page() creates the page on first use, so a test can act before the page reads the database.
class ReactionsPageTest : public TSchedulePageFixture {
protected:
    // Returns one line per stored reaction, ordered by name. Each pair of columns after the name
    // is an action letter and a time in minutes from midnight; for example, 15:00 is stored as
    // 900.
    QStringList Reactions() {
        return Committed(
            QStringLiteral("select SD_NAME,SD_BEFORE,SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,SD_HOLIDAY,"
                           "SD_HOLIDAY_TIME from W$SHORT_DAYS order by 1"));
    }

    TfrReactionsPage& Page() {
        if (!fPage) {
            fPage = std::make_unique<TfrReactionsPage>(&fQ);
            fPage->resize(500, 300);
            fPage->show();
        }
        return *fPage;
    }
    QPushButton* Button(const char* name) {
        return FindNamed<QPushButton>(Page(), QString::fromLatin1(name));
    }
    // Returns the list's texts in row order, for comparison with the expected names.
    QStringList Names() {
        QStringList names;
        for (int i = 0; i < Page().List().count(); ++i)
            names << Page().List().item(i)->text();
        return names;
    }
    // Clears the selection, then adds each row with the Select flag, so earlier rows stay
    // selected. An empty list leaves nothing selected.
    void Select(std::initializer_list<int> rows) {
        Page().List().clearSelection();
        for (int row : rows) {
            Page().List().setCurrentRow(row, QItemSelectionModel::Select);
        }
    }

    // Clicks the page's button and answers the editor it opens, inside the editor.
    void WithDialog(const char* button, const std::function<void(TfmReactionDialog&)>& answer) {
        // Only the reaction editor is answered; the call is skipped when DialogAs yields null for
        // the dialog.
        TModalAnswer modal([&answer](QDialog& dialog) {
            if (auto* reaction = DialogAs<TfmReactionDialog>(dialog))
                answer(*reaction);
        });
        QTest::mouseClick(Button(button), Qt::LeftButton);
        // The answer must have run during the click; otherwise the test fails here.
        EXPECT_TRUE(modal.Answered());
    }
    // Opens the special schedule of a day from the editor and answers it.
    static void WithSchedule(QDialog& editor, const char* button,
                             const std::function<void(TfmReactionScheduleDialog&)>& answer) {
        // Only the special schedule dialog is answered; other dialogs are skipped the same way.
        TModalAnswer modal([&answer](QDialog& dialog) {
            if (auto* schedule = DialogAs<TfmReactionScheduleDialog>(dialog))
                answer(*schedule);
        });
        QTest::mouseClick(FindNamed<QPushButton>(editor, QString::fromLatin1(button)), Qt::LeftButton);
        EXPECT_TRUE(modal.Answered());
    }
    static void Click(QWidget& parent, const char* name) {
        QTest::mouseClick(FindNamed<QPushButton>(parent, QString::fromLatin1(name)), Qt::LeftButton);
    }
    static void SetText(QWidget& parent, const char* name, const QString& text) {
        FindNamed<QLineEdit>(parent, QString::fromLatin1(name))->setText(text);
    }
    static QRadioButton* Radio(QWidget& parent, const char* name) {
        return FindNamed<QRadioButton>(parent, QString::fromLatin1(name));
    }
    // Fills the start and finish fields and presses the given button. With AddButton it stores an
    // interval of type 0; with AddShiftButton it stores one of type 1, as the stored rows below
    // show.
    static void AddInterval(QDialog& dialog, const char* start, const char* finish, const char* button) {
        SetText(dialog, "StartEdit", QString::fromLatin1(start));
        SetText(dialog, "FinishEdit", QString::fromLatin1(finish));
        Click(dialog, button);
    }

    std::unique_ptr<TfrReactionsPage> fPage;
};

TEST_F(ReactionsPageTest, ReactionWithATimeAndASpecialScheduleIsSavedAndReadBack) {
    EXPECT_TRUE(UnnamedControls(Page()).isEmpty()) << UnnamedControls(Page()).join(u',').toStdString();
    WithDialog("AddButton", [](TfmReactionDialog& dialog) {
        EXPECT_TRUE(UnnamedControls(dialog).isEmpty()) << UnnamedControls(dialog).join(u',').toStdString();
        EXPECT_TRUE(Radio(dialog, "BeforeAction0")->isChecked());
        // A time field and the schedule button follow the chosen action.
        EXPECT_FALSE(FindNamed<QLineEdit>(dialog, "BeforeTime4")->isEnabled());
        EXPECT_FALSE(FindNamed<QPushButton>(dialog, "HolidayScheduleButton")->isEnabled());
        SetText(dialog, "NameEdit", QStringLiteral("Сокращённый"));
        Radio(dialog, "BeforeAction4")->setChecked(true);
        EXPECT_TRUE(FindNamed<QLineEdit>(dialog, "BeforeTime4")->isEnabled());
        EXPECT_FALSE(FindNamed<QLineEdit>(dialog, "BeforeTime2")->isEnabled());
        // This time is stored as SD_BEFORE_TIME 900 (15 × 60), with action letter C.
        SetText(dialog, "BeforeTime4", QStringLiteral("15:00"));
        Radio(dialog, "HolidayAction7")->setChecked(true);
        // Choosing HolidayAction7 enables the schedule button; the special schedule is edited in
        // its own modal dialog, opened from the editor.
        WithSchedule(dialog, "HolidayScheduleButton", [](TfmReactionScheduleDialog& schedule) {
            EXPECT_TRUE(UnnamedControls(schedule).isEmpty())
                << UnnamedControls(schedule).join(u',').toStdString();
            AddInterval(schedule, "09:00", "13:00", "AddButton");
            // The two intervals are stored as 540|240 of type 0 (09:00 to 13:00) and 780|60 of
            // type 1 (13:00 to 14:00).
            AddInterval(schedule, "13:00", "14:00", "AddShiftButton");
            Click(schedule, "OkButton");
        });
        Click(dialog, "OkButton");
    });
    EXPECT_EQ(fBox.Texts(), QStringList());
    EXPECT_EQ(Reactions(), QStringList({"Сокращённый|C|900|N|0|W|0"}));
    EXPECT_EQ(Committed("select SDT_DAY,SDT_START,SDT_LENGTH,SDT_TYPE from W$SHORT_DAY_TIMES order by 2"),
              QStringList({"H|540|240|0", "H|780|60|1"}));
    EXPECT_EQ(Names(), QStringList({"Сокращённый"}));
    // The new reaction is selected in the list.
    EXPECT_TRUE(Page().List().item(0)->isSelected());

    // "Изменить" shows what was stored, the special schedule included.
    WithDialog("EditButton", [](TfmReactionDialog& dialog) {
        EXPECT_EQ(FindNamed<QLineEdit>(dialog, "NameEdit")->text(), "Сокращённый");
        EXPECT_TRUE(Radio(dialog, "BeforeAction4")->isChecked());
        EXPECT_EQ(FindNamed<QLineEdit>(dialog, "BeforeTime4")->text(), "15:00");
        EXPECT_TRUE(Radio(dialog, "HolidayAction7")->isChecked());
        EXPECT_TRUE(Radio(dialog, "AfterAction0")->isChecked());
        WithSchedule(dialog, "HolidayScheduleButton", [](TfmReactionScheduleDialog& schedule) {
            const TMultiIntervalList& list = schedule.Slider().Intervals();
            ASSERT_EQ(list.Count(), 2);
            // The slider holds start and end minutes, {540, 780}, while the table holds start and
            // length, 540 and 240.
            EXPECT_EQ(list.GetInterval(0), (TMinuteInterval{540, 780}));
            EXPECT_EQ(list.GetIntervalType(1), 1);
            // Rejecting closes only the schedule dialog and leaves the stored schedule as it was.
            schedule.reject();
        });
        // Another action: the special schedule is no longer stored.
        Radio(dialog, "HolidayAction1")->setChecked(true);
        Click(dialog, "OkButton");
    });
    // The holiday action now stores H instead of W, and W$SHORT_DAY_TIMES is emptied.
    EXPECT_EQ(Reactions(), QStringList({"Сокращённый|C|900|N|0|H|0"}));
    EXPECT_TRUE(Committed("select SDT_DAY from W$SHORT_DAY_TIMES").isEmpty());
}

TEST_F(ReactionsPageTest, EditorRefusesAMissingNameABadTimeAndATakenName) {
    WithDialog("AddButton", [](TfmReactionDialog& dialog) {
        SetText(dialog, "NameEdit", QStringLiteral("Первая"));
        Click(dialog, "OkButton");
    });
    // The messages from the first save are dropped, so Take below reads only those from this
    // editor.
    fBox.Shown.clear();

    std::optional<TModalAnswer> again;
    WithDialog("AddButton", [this, &again](TfmReactionDialog& dialog) {
        Click(dialog, "OkButton");
        // Compares the second '|' field of the taken message; the editor stays open, on its first
        // tab.
        EXPECT_EQ(fBox.Take().section(u'|', 1, 1), "Требуется ввести название реакции");
        EXPECT_EQ(FindNamed<QTabWidget>(dialog, "ReactionTabs")->currentIndex(), 0);
        EXPECT_TRUE(dialog.isVisible());

        SetText(dialog, "NameEdit", QStringLiteral("Первая"));
        Radio(dialog, "AfterAction5")->setChecked(true);
        // 24:00 is refused, and the editor switches to tab 3, where that field is.
        SetText(dialog, "AfterTime5", QStringLiteral("24:00"));
        Click(dialog, "OkButton");
        EXPECT_EQ(fBox.Take().section(u'|', 1, 1), "Требуется ввести время.");
        EXPECT_EQ(FindNamed<QTabWidget>(dialog, "ReactionTabs")->currentIndex(), 3);
        EXPECT_TRUE(dialog.isVisible());

        // A time read from " 8:30", the field's own form with one hour digit.
        SetText(dialog, "AfterTime5", QStringLiteral(" 8:30"));
        // " 8:30" is accepted and becomes 510 minutes (8 × 60 + 30), but the name Первая is
        // already taken.
        Click(dialog, "OkButton");
        // The name is taken: once this editor has closed, it opens again with the input.
        again.emplace([this](QDialog& reopened) {
            EXPECT_EQ(fBox.Take().section(u'|', 1, 1),
                      "Реакция с таким именем уже существует, измените имя.");
            EXPECT_EQ(FindNamed<QLineEdit>(reopened, "NameEdit")->text(), "Первая");
            EXPECT_TRUE(Radio(reopened, "AfterAction5")->isChecked());
            SetText(reopened, "NameEdit", QStringLiteral("Вторая"));
            Click(reopened, "OkButton");
        });
    });
    ASSERT_TRUE(again && again->Answered());
    // Rows are sorted by name. The refused input was stored under the new name, with O and 510 for
    // the after action.
    EXPECT_EQ(Reactions(), QStringList({"Вторая|N|0|O|510|N|0", "Первая|N|0|N|0|N|0"}));
    EXPECT_EQ(Names(), QStringList({"Вторая", "Первая"}));
    // The newly saved Вторая, at row 0 after sorting, becomes the current row.
    EXPECT_EQ(Page().List().currentRow(), 0);
}

TEST_F(ReactionsPageTest, LeavingABadTimeFieldTakesTheFocusBack) {
    WithDialog("AddButton", [this](TfmReactionDialog& dialog) {
        FindNamed<QTabWidget>(dialog, "ReactionTabs")->setCurrentIndex(1);
        Radio(dialog, "BeforeAction2")->setChecked(true);
        auto* field = FindNamed<QLineEdit>(dialog, "BeforeTime2");
        // 25:00 is not a valid time.
        field->setText(QStringLiteral("25:00"));
        // Focus moves only within the active window.
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        // Moving the focus away from the field triggers the check: a message appears, and then the
        // focus returns to the field.
        Radio(dialog, "BeforeAction3")->setFocus();
        EXPECT_EQ(fBox.Take().section(u'|', 1, 1), "Требуется ввести время.");
        EXPECT_EQ(QApplication::focusWidget(), field);
        // The dialog is rejected, so nothing is stored.
        dialog.reject();
    });
    EXPECT_TRUE(Reactions().isEmpty());
}

TEST_F(ReactionsPageTest, EnableRulesCopyAndDeleteOfSeveral) {
    // Adds three reactions with holiday action 1, each stored with H.
    for (const char* name : {"А", "Б", "В"}) {
        WithDialog("AddButton", [name](TfmReactionDialog& dialog) {
            SetText(dialog, "NameEdit", QString::fromUtf8(name));
            Radio(dialog, "HolidayAction1")->setChecked(true);
            Click(dialog, "OkButton");
        });
    }
    Select({0, 2});
    EXPECT_FALSE(Button("EditButton")->isEnabled());
    EXPECT_FALSE(Button("AddCopyButton")->isEnabled());
    EXPECT_TRUE(Button("DeleteButton")->isEnabled());
    // Both selected rows are deleted; Б remains, and no message is shown.
    Click(Page(), "DeleteButton");
    EXPECT_EQ(Names(), QStringList({"Б"}));
    EXPECT_TRUE(fBox.Shown.empty());

    Select({0});
    EXPECT_TRUE(Button("EditButton")->isEnabled());
    // The copy opens as a new reaction with the source's actions; only the name is changed.
    WithDialog("AddCopyButton", [](TfmReactionDialog& dialog) {
        EXPECT_EQ(dialog.accessibleName(), "Настройка новой реакции на праздник");
        EXPECT_TRUE(Radio(dialog, "HolidayAction1")->isChecked());
        SetText(dialog, "NameEdit", QStringLiteral("Б2"));
        Click(dialog, "OkButton");
    });
    EXPECT_EQ(Reactions(), QStringList({"Б|N|0|N|0|H|0", "Б2|N|0|N|0|H|0"}));
    EXPECT_EQ(Page().List().currentItem()->text(), "Б2");
    // With nothing selected, the delete button is off.
    Select({});
    EXPECT_FALSE(Button("DeleteButton")->isEnabled());
}

} // namespace
