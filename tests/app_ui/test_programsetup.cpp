// "Настройка программы", offscreen.
#include "dialogbuttons.h"
#include "messagebox.h"
#include "programsetupdialog.h"
#include "scriptedmessagebox.h"
#include "uitesting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QList<TPersonnelNumberField> kCandidates = {
    {"OW_LASTNAME", "Фамилия"}, {"OW_IDENT2", "Табельный номер"}, {"OW_EXTRA", ""}};

class ProgramSetupTest : public ::testing::Test {
protected:
    TGlobalOptions Options() const {
        TGlobalOptions options;
        options.TabMethod = tmIdent2;
        options.TabFieldName = "OW_IDENT2";
        options.NoOwnerRefresh = false;
        options.MarkWorkDays = true;
        options.ShowPasses = 1;
        options.LatingType = ltEveryInterval;
        options.DepStringMode = 3;
        options.DepStringDivider = "/";
        options.RepAutoTime = 4;
        return options;
    }
    static void Enter(TfmProgramSetup& dialog) {
        QTest::mouseClick(dialog.Buttons()->Enter(), Qt::LeftButton);
    }

    TScriptedMessageBox fBox{mrYes};
    TMessageBoxHostScope fScope{fBox};
};

} // namespace

TEST_F(ProgramSetupTest, ShowsTheOptionsAndGivesThemBackOnEnter) {
    TfmProgramSetup dialog(Options(), kCandidates);
    EXPECT_EQ(dialog.windowTitle(), "Настройка программы");
    ASSERT_EQ(dialog.Pages()->count(), 5);
    EXPECT_EQ(dialog.Pages()->tabText(4), "Отчетный интервал");
    EXPECT_TRUE(dialog.RefreshPeople()->isChecked());
    EXPECT_TRUE(dialog.OtherField()->isChecked());
    EXPECT_TRUE(dialog.Fields()->isEnabled());
    EXPECT_EQ(dialog.Fields()->currentText(), "Табельный номер");
    EXPECT_EQ(dialog.Fields()->itemText(2), "OW_EXTRA");
    EXPECT_EQ(dialog.AutoField()->text(), "Автоопределять при старте");
    EXPECT_EQ(dialog.ShowPasses()->checkedId(), 1);
    EXPECT_EQ(dialog.DepartmentFormat()->checkedId(), 3);
    // Presets 3 and 4 are shown, and saved, as "the previous day".
    EXPECT_EQ(dialog.ReportInterval()->checkedButton()->text(), "За предыдущий день");

    dialog.Fields()->setCurrentIndex(0);
    dialog.Lating()->button(ltWholeDay)->click();
    dialog.RefreshPeople()->setChecked(false);
    Enter(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const TGlobalOptions& result = dialog.Options();
    EXPECT_EQ(result.TabMethod, tmNamed);
    EXPECT_EQ(result.TabFieldName, "OW_LASTNAME");
    EXPECT_TRUE(result.NoOwnerRefresh);
    EXPECT_TRUE(result.MarkWorkDays);
    EXPECT_EQ(result.ShowPasses, 1);
    EXPECT_EQ(result.LatingType, ltWholeDay);
    EXPECT_EQ(result.DepStringMode, 3);
    EXPECT_EQ(result.DepStringDivider, "/");
    EXPECT_EQ(result.RepAutoTime, 5);
    EXPECT_TRUE(fBox.Texts().isEmpty());
}

TEST_F(ProgramSetupTest, AutomaticDetectionNamesTheDetectedColumn) {
    TGlobalOptions options = Options();
    options.TabMethod = tmAutomatic;
    {
        TfmProgramSetup dialog(options, kCandidates);
        EXPECT_EQ(dialog.AutoField()->text(), "Автоопределять при старте (Табельный номер)");
        EXPECT_FALSE(dialog.Fields()->isEnabled());
    }
    options.TabFieldName = "";
    TfmProgramSetup dialog(options, kCandidates);
    EXPECT_EQ(dialog.AutoField()->text(), "Автоопределять при старте (?)");
}

TEST_F(ProgramSetupTest, EnterRefusesAMissingFieldOrDividerAndStaysOpen) {
    TGlobalOptions options = Options();
    options.TabMethod = tmIdent1; // not among the candidates: nothing is preselected
    options.TabFieldName = "OW_IDENT1";
    TfmProgramSetup dialog(options, kCandidates);
    dialog.show();
    dialog.Pages()->setCurrentIndex(4);
    EXPECT_EQ(dialog.Fields()->currentIndex(), -1);
    Enter(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Pages()->currentIndex(), 0);
    ASSERT_EQ(fBox.Texts().size(), 1);
    EXPECT_EQ(fBox.Shown[0].Text, "Необходимо выбрать поле для использования в качестве табельного номера.");
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconWarning | mbOK);

    dialog.Fields()->setCurrentIndex(1);
    dialog.Divider()->clear();
    Enter(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Pages()->currentIndex(), 3);
    ASSERT_EQ(fBox.Texts().size(), 2);
    EXPECT_EQ(fBox.Shown[1].Text, "Необходимо ввести разделитель.");
    // The refused attempts changed nothing that "Отмена" would leave behind.
    EXPECT_EQ(dialog.Options().TabMethod, tmIdent1);

    dialog.Divider()->setText("-");
    Enter(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Options().DepStringDivider, "-");
    EXPECT_EQ(TfmProgramSetup::RememberedPage(), 3);

    // The next dialog of this run opens on the page "Ввод" was pressed on.
    TfmProgramSetup next(Options(), kCandidates);
    EXPECT_EQ(next.Pages()->currentIndex(), 3);
}

TEST_F(ProgramSetupTest, DefaultsSetTheControlsOnlyWhenConfirmed) {
    TfmProgramSetup dialog(Options(), kCandidates);
    fBox.Answer = mrNo;
    QTest::mouseClick(dialog.Defaults(), Qt::LeftButton);
    EXPECT_EQ(fBox.Texts().value(0), "Восстановить настройки по умолчанию?");
    EXPECT_EQ(fBox.Shown.at(0).Flags, mbIconQuestion | mbYesNo);
    EXPECT_TRUE(dialog.OtherField()->isChecked());

    fBox.Answer = mrYes;
    dialog.DepartmentFormat()->button(3)->click();
    dialog.Divider()->setText("/");
    QTest::mouseClick(dialog.Defaults(), Qt::LeftButton);
    EXPECT_TRUE(dialog.AutoField()->isChecked());
    EXPECT_FALSE(dialog.Fields()->isEnabled());
    EXPECT_FALSE(dialog.RefreshPeople()->isChecked());
    EXPECT_FALSE(dialog.MarkWorkDays()->isChecked());
    EXPECT_EQ(dialog.ShowPasses()->checkedId(), 3);
    EXPECT_EQ(dialog.DepartmentFormat()->checkedId(), 2);
    EXPECT_EQ(dialog.Divider()->text(), ".");
    EXPECT_EQ(dialog.ReportInterval()->checkedId(), 0);
    EXPECT_EQ(dialog.Lating()->checkedId(), ltWholeDay);

    Enter(dialog);
    const TGlobalOptions& result = dialog.Options();
    EXPECT_EQ(result.TabMethod, tmAutomatic);
    EXPECT_TRUE(result.NoOwnerRefresh);
    EXPECT_EQ(result.DepStringMode, 2);
    EXPECT_EQ(result.RepAutoTime, 0);
}
