// The people-selection frame: modes, the button that turns ticked units into people, the checks
// of the host's OK and the saved selections.
#include "checktreeview.h"
#include "chinifile.h"
#include "findpeople.h"
#include "personsselect.h"
#include "test_orgdatauifixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

using namespace DepartmentRows;

class PersonsSelectTest : public OrgdataUiTest {
protected:
    // Before each test the frame is initialised from the fixture's statement, with subdivisions on
    // and OW_IDENT2 as the field it must find in the relation (a missing one makes AfterShowInit
    // refuse, as the last test shows). It is then shown and waited for, so focus checks and mouse
    // clicks act on a real window.
    void SetUp() override {
        OrgdataUiTest::SetUp();
        fOptions.HasSubdivisions = true;
        fOptions.TabFieldName = QStringLiteral("OW_IDENT2");
        fFrame.AfterShowInit(fStatement, fOptions);
        fFrame.resize(420, 360);
        fFrame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fFrame));
    }

    // Ticks the units with Space, as the user would.
    void Tick(std::initializer_list<int> rows) {
        // Space toggles the current item, so ticking a row that is already ticked unticks it; each
        // row is made current first, through ItemOfRow.
        for (const int row : rows) {
            fFrame.Tree()->setCurrentItem(fFrame.Tree()->ItemOfRow(row));
            QTest::keyClick(fFrame.Tree(), Qt::Key_Space);
        }
    }
    // A click on the radio button's circle, where it reacts wherever the layout stretched it.
    static void Click(QRadioButton* radio) {
        // x = 8 stays inside the indicator at the left edge, and y is the vertical middle.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    std::vector<int> SortedList() const {
        // Sorted, so the tests compare against ascending lists whatever order the frame keeps the
        // people in.
        std::vector<int> ids = ToVector(fFrame.SelectList());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Whether the mode's controls are enabled: the tree, its button, "Выбрать...".
    std::vector<bool> Enabled() const {
        return {fFrame.Tree()->isEnabled(), fFrame.FillButton()->isEnabled(),
                fFrame.ChooseButton()->isEnabled()};
    }
    std::vector<int> CheckedRows() const {
        // Reads the ticks from the frame's selection model, not from the tree; the tree's drawn
        // states, which can be partial, are checked separately through ShownState.
        std::vector<int> rows;
        for (int row = 0; row < fFrame.Selection().RowCount(); ++row)
            if (fFrame.Selection().Checked(row))
                rows.push_back(row);
        return rows;
    }

    TGlobalOptions fOptions;
    // One frame per test, owned by the fixture; a test that needs a different setup builds its
    // own, as the last one does.
    TfrPersonsSelect fFrame;
};

// Department mode enables the tree and its fill button and disables "Выбрать..."; people mode is
// the exact reverse, in the order Enabled() returns them.
const std::vector<bool> kDepartmentControls{true, true, false};
const std::vector<bool> kPeopleControls{false, false, true};

} // namespace

// A fresh frame is in department mode with nothing chosen, and the tree's first top-level item is
// the <без подразделения> row.
TEST_F(PersonsSelectTest, StartsByDepartmentsAndSwitchesModes) {
    EXPECT_TRUE(fFrame.DepartmentsRadio()->isChecked());
    EXPECT_EQ(fFrame.DepartmentsRadio()->text(), "Отчет по подразделениям:");
    EXPECT_EQ(fFrame.PeopleRadio()->text(), "Личный отчет:");
    EXPECT_EQ(fFrame.ChooseButton()->text(), "Выбрать...");
    EXPECT_EQ(Enabled(), kDepartmentControls);
    EXPECT_EQ(fFrame.CountLabel()->text(), "Не выбрано.");
    EXPECT_EQ(fFrame.Tree()->topLevelItem(0)->text(0), "<без подразделения>");

    // Here the switch is made from code with no dialog answer registered; clicking the department
    // radio switches back and restores that mode's controls.
    fFrame.SetEasyState(estPeople);
    EXPECT_TRUE(fFrame.PeopleRadio()->isChecked());
    EXPECT_EQ(Enabled(), kPeopleControls);
    Click(fFrame.DepartmentsRadio());
    EXPECT_EQ(fFrame.EasyState(), estDepartment);
    EXPECT_EQ(Enabled(), kDepartmentControls);
}

TEST_F(PersonsSelectTest, ChoosingThePersonalReportWithAnEmptyListOpensThePicker) {
    // The picker runs modal, so its answer is registered before the click that opens it;
    // cancelling still leaves people mode, with an empty list and that mode's controls.
    TModalAnswer cancel([](QDialog& dialog) {
        auto* picker = DialogAs<TfmFindPeople>(dialog);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), "Выбор сотрудников.");
        dialog.reject();
    });
    Click(fFrame.PeopleRadio());
    EXPECT_TRUE(cancel.Answered());
    EXPECT_EQ(fFrame.EasyState(), estPeople);
    EXPECT_EQ(Enabled(), kPeopleControls);
    EXPECT_EQ(fFrame.SelectList().Count(), 0);

    // "Выбрать..." opens it again; "Выбрать" on the current row takes that person.
    TModalAnswer choose([this](QDialog& dialog) {
        auto* picker = DialogAs<TfmFindPeople>(dialog);
        ASSERT_NE(picker, nullptr);
        picker->SetCurrentRow(PersonViewRow(picker->View(), 104));
        QTest::mouseClick(FindNamed<QPushButton>(dialog, "ChooseButton"), Qt::LeftButton);
    });
    QTest::mouseClick(fFrame.ChooseButton(), Qt::LeftButton);
    EXPECT_TRUE(choose.Answered());
    // The picker's choice becomes the whole list, and the label counts it.
    EXPECT_EQ(SortedList(), std::vector<int>{104});
    EXPECT_EQ(fFrame.CountLabel()->text(), "Выбрано человек: 1.");
}

TEST_F(PersonsSelectTest, ThePersonalReportWithAListDoesNotOpenThePicker) {
    // Filling from the ticked Priemka unit gives a non-empty list and people mode; going back to
    // departments keeps that list, and with a list the next click on the people radio opens no
    // picker.
    Tick({Priemka});
    QTest::mouseClick(fFrame.FillButton(), Qt::LeftButton);
    fFrame.SetEasyState(estDepartment);
    TModalAnswer unexpected([](QDialog& dialog) {
        ADD_FAILURE() << "the picker opened";
        dialog.reject();
    });
    Click(fFrame.PeopleRadio());
    // Lets any queued opening of the picker run before Answered is checked, so a delayed dialog
    // would still be caught.
    QApplication::processEvents();
    EXPECT_FALSE(unexpected.Answered());
    EXPECT_EQ(fFrame.EasyState(), estPeople);
}

TEST_F(PersonsSelectTest, ThePictureButtonTurnsTickedUnitsIntoPeople) {
    Tick({B, Priemka});
    EXPECT_EQ(fFrame.GetDepartmentsString(), "B, Приемка");
    QTest::mouseClick(fFrame.FillButton(), Qt::LeftButton);
    EXPECT_EQ(fBox.Take(), "<none>");
    EXPECT_EQ(SortedList(), (std::vector<int>{102, 105})) << "the archived 107 of B is left out";
    // Filling switches to people mode and leaves the departments string empty, unlike OK in
    // department mode below, which keeps both the mode and the string.
    EXPECT_EQ(fFrame.EasyState(), estPeople);
    EXPECT_EQ(Enabled(), kPeopleControls);
    EXPECT_EQ(fFrame.CountLabel()->text(), "Выбрано человек: 2.");
    EXPECT_EQ(fFrame.GetDepartmentsString(), "");
}

TEST_F(PersonsSelectTest, ThePictureButtonRefusesWhatSelectsNobody) {
    struct TCase {
        std::vector<int> Ticked;
        const char* Text;
    };
    // Each case pairs the ticked rows with the error the fill button must show: nothing ticked
    // gives one message, and Alfa ticked alone, a unit with nobody in it, gives the other.
    const TCase cases[] = {
        {{}, "Необходимо отметить хотя бы одно подразделение."},
        {{Alfa}, "В отмеченные подразделения не входит ни одного человека."},
    };
    for (const TCase& c : cases) {
        // Resets ticks, list and mode, so a case does not start from the ticks of the one before.
        fFrame.LoadDefault();
        for (const int row : c.Ticked)
            Tick({row});
        QTest::mouseClick(fFrame.FillButton(), Qt::LeftButton);
        // A refusal keeps department mode and the empty list and puts the focus back on the tree.
        EXPECT_EQ(fBox.Take(), Box("", c.Text, miError));
        EXPECT_EQ(fFrame.EasyState(), estDepartment);
        EXPECT_EQ(fFrame.SelectList().Count(), 0);
        EXPECT_EQ(fFrame.focusWidget(), fFrame.Tree());
    }
}

TEST_F(PersonsSelectTest, OkByPeopleRefusesAnEmptyList) {
    // PrepareForOk reports a refusal through an error that ErrorText catches; in people mode an
    // empty list is refused and the focus goes to "Выбрать...", where someone can be picked.
    fFrame.SetEasyState(estPeople);
    EXPECT_EQ(ErrorText([&] { fFrame.PrepareForOk(); }), "Необходимо выбрать хотя бы одного человека.");
    EXPECT_EQ(fFrame.focusWidget(), fFrame.ChooseButton());
    EXPECT_EQ(fFrame.EasyState(), estPeople);
}

TEST_F(PersonsSelectTest, OkByDepartmentsFillsTheListAndKeepsTheMode) {
    // With nothing ticked OK is refused with the focus on the tree; after ticking the no-unit row
    // and Okhrana it passes, fills the list with 100 and 110 and stays in department mode, unlike
    // the fill button.
    EXPECT_EQ(ErrorText([&] { fFrame.PrepareForOk(); }), "Необходимо отметить хотя бы одно подразделение.");
    EXPECT_EQ(fFrame.focusWidget(), fFrame.Tree());
    Tick({Root, Okhrana});
    EXPECT_EQ(ErrorText([&] { fFrame.PrepareForOk(); }), "<no error>");
    EXPECT_EQ(SortedList(), (std::vector<int>{100, 110}));
    EXPECT_EQ(fFrame.EasyState(), estDepartment);
    EXPECT_EQ(fFrame.GetDepartmentsString(), "<без подразделения>, Охрана");
    EXPECT_EQ(fFrame.CountLabel()->text(), "Выбрано человек: 2.");
}

TEST_F(PersonsSelectTest, LoadsAndSavesASelection) {
    QTemporaryDir dir;
    // The ini lives in a temporary folder that is removed with dir when the test ends.
    TChINIFile ini(dir.filePath("scheme.ini"));
    // State "0" loads as people mode; the unparsable x entries in Departs and Owners are skipped,
    // so ids 3 and -12 tick Sklad and Alfa and the list holds 101 and 105.
    ini.WriteString("Scheme_1", "State", "0");
    ini.WriteString("Scheme_1", "Departs", "3,-12,x");
    ini.WriteString("Scheme_1", "Owners", "101,x,105");
    fFrame.LoadDepartments("Scheme_1", "State", "Owners", "Departs", "NullDepart", "0Depart", ini);

    EXPECT_EQ(CheckedRows(), (std::vector<int>{Sklad, Alfa}));
    // The drawn state carries more than the plain tick: Sklad is ticked but drawn as partly
    // checked, and the unticked A as partly unchecked.
    EXPECT_EQ(fFrame.Tree()->ShownState(Sklad), dcsCheckedPartly);
    EXPECT_EQ(fFrame.Tree()->ShownState(A), dcsUncheckedPartly);
    EXPECT_EQ(fFrame.EasyState(), estPeople);
    EXPECT_TRUE(fFrame.PeopleRadio()->isChecked());
    EXPECT_EQ(Enabled(), kPeopleControls);
    EXPECT_EQ(SortedList(), (std::vector<int>{101, 105}));
    EXPECT_EQ(fFrame.CountLabel()->text(), "Выбрано человек: 2.");

    // Scheme_2 holds only the two flags: with no State the frame comes up in department mode, with
    // no Departs the earlier ticks are gone, and the flags tick Root and Admin.
    ini.WriteString("Scheme_2", "NullDepart", "1");
    ini.WriteString("Scheme_2", "0Depart", "1");
    fFrame.LoadDepartments("Scheme_2", "State", "Owners", "Departs", "NullDepart", "0Depart", ini);
    EXPECT_EQ(CheckedRows(), (std::vector<int>{Root, Admin}));
    EXPECT_EQ(fFrame.EasyState(), estDepartment);
    EXPECT_EQ(Enabled(), kDepartmentControls);
    EXPECT_EQ(fFrame.CountLabel()->text(), "Не выбрано.");

    // Adding Sklad and Alfa to Root and Admin and saving writes State true for department mode
    // (the opposite of the "0" read above), their ids back as "3,-12", both flags set and an empty
    // Owners, since the list is empty in this mode.
    Tick({Sklad, Alfa});
    fFrame.SaveDepartments("Scheme_3", "State", "Owners", "Departs", "NullDepart", "0Depart", ini);
    EXPECT_TRUE(ini.ReadBool("Scheme_3", "State", false));
    EXPECT_EQ(ini.ReadString("Scheme_3", "Departs", "?"), "3,-12");
    EXPECT_TRUE(ini.ReadBool("Scheme_3", "NullDepart", false));
    EXPECT_TRUE(ini.ReadBool("Scheme_3", "0Depart", false));
    EXPECT_EQ(ini.ReadString("Scheme_3", "Owners", "?"), "");

    // LoadDefault clears every tick, and the partial drawn states with them, and returns to
    // department mode.
    fFrame.LoadDefault();
    EXPECT_EQ(CheckedRows(), std::vector<int>{});
    EXPECT_EQ(fFrame.Tree()->ShownState(Sklad), dcsUnchecked);
    EXPECT_EQ(fFrame.EasyState(), estDepartment);
}

TEST_F(PersonsSelectTest, ARelationWithoutThePersonnelNumberFieldIsRefused) {
    // A separate frame, never shown, set up with a field name the relation lacks: AfterShowInit
    // refuses, the tree stays empty, and OK on such a frame is refused too.
    TfrPersonsSelect frame;
    TGlobalOptions options = fOptions;
    options.TabFieldName = QStringLiteral("OW_NO_SUCH_FIELD");
    EXPECT_EQ(ErrorText([&] { frame.AfterShowInit(fStatement, options); }),
              "Не найдены необходимые поля в Relation. Обратитесь к разработчикам.");
    EXPECT_EQ(frame.Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(ErrorText([&] { frame.PrepareForOk(); }).isEmpty(), false);
}
