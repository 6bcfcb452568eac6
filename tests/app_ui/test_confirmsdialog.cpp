// The confirmations dialog: one ticked line per asked question; "Ввод" applies, "Отмена" does not.
#include "chinifile.h"
#include "confirms.h"
#include "confirmsdialog.h"
#include "dialogbuttons.h"
#include "uitesting.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Registers the program's confirmations and marks only the work-zone question as not asked, so the
// list starts with one unticked row. Settings are saved to an ini file in a temporary folder.
class ConfirmsDialogTest : public testing::Test {
protected:
    ConfirmsDialogTest() {
        RegisterProgramConfirms(fConfirms);
        // A tick means the question is asked, so NoConfirm=true here shows up as "Не отмечены
        // рабочее зоны=0".
        fConfirms.SetNoConfirm(CONFIRM_WORKZONES, true);
        fConfirms.SetIniFile(&fIni);
        fConfirms.SetAutoSave(true);
    }

    // Each line as "description=ticked".
    static QStringList Lines(const QListWidget& list) {
        QStringList lines;
        for (int row = 0; row < list.count(); ++row)
            lines << list.item(row)->text() + (list.item(row)->checkState() == Qt::Checked ? "=1" : "=0");
        return lines;
    }

    // Flips the ticks of the given rows with the keyboard and presses a button of the dialog.
    static TModalAnswer Answer(std::initializer_list<int> flipRows, bool enter) {
        // The rows are copied into a vector because the callback runs later, when the
        // initializer_list's backing array no longer exists.
        return TModalAnswer([rows = std::vector<int>(flipRows), enter](QDialog& dialog) {
            auto* confirms = DialogAs<TfmConfirms>(dialog);
            ASSERT_NE(confirms, nullptr);
            for (const int row : rows) {
                // Making the row current first lets Space toggle that row's check state, just as a
                // keyboard user would.
                confirms->List()->setCurrentRow(row);
                QTest::keyClick(confirms->List(), Qt::Key_Space);
            }
            TEnterCancelHelpButtons* buttons = confirms->Buttons();
            QTest::mouseClick(enter ? buttons->Enter() : buttons->Cancel(), Qt::LeftButton);
        });
    }

    // Lists NoConfirm in registration order, where "1" means the question is skipped. This is the
    // opposite of the dialog's ticks.
    QStringList Flags() const {
        QStringList flags;
        fConfirms.EnumConfirms(
            [&flags](const TConfirmInfo& info, bool&) { flags << (info.NoConfirm ? "1" : "0"); });
        return flags;
    }

    QTemporaryDir fDir;
    // fDir is declared before fIni, so the temporary folder exists before the ini path is taken
    // from it; swapping the members would break that order.
    TChINIFile fIni{fDir.filePath("Zentrop.ini")};
    TConfirms fConfirms;
};

TEST_F(ConfirmsDialogTest, ListsTheConfirmationsInOrderTickedWhenAsked) {
    TfmConfirms dialog(fConfirms);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Подтверждения"));
    EXPECT_EQ(Lines(*dialog.List()), QStringList({"Очистка расписания=1", "Пересоздание расписания=1",
                                                  "Очистка расписания при создании=1",
                                                  "Не отмечены рабочее зоны=0", "Выход из программы=1"}));
    EXPECT_EQ(dialog.Buttons()->Enter()->text(), QStringLiteral("Ввод"));
    EXPECT_TRUE(dialog.Buttons()->Enter()->isDefault());
    EXPECT_EQ(dialog.Buttons()->Cancel()->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(dialog.Buttons()->Help()->text(), QStringLiteral("Помощь"));
}

TEST_F(ConfirmsDialogTest, EnterAppliesEveryTickAndAutoSaveWritesIt) {
    // Row 3 (work zones) goes from unticked to ticked, so its NoConfirm becomes false. Row 4
    // (exit) goes from ticked to unticked, so its NoConfirm becomes true. Rows 0 to 2 stay ticked,
    // which gives 0,0,0,0,1.
    auto answer = Answer({3, 4}, true);
    EXPECT_TRUE(EditConfirms(fConfirms));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(Flags(), QStringList({"0", "0", "0", "0", "1"}));
    // Each default is the opposite of the expected value, so a key that auto-save did not write
    // makes the check fail.
    EXPECT_FALSE(fIni.ReadBool("CONFIRMS", CONFIRM_WORKZONES, true));
    EXPECT_TRUE(fIni.ReadBool("CONFIRMS", CONFIRM_EXIT, false));
}

TEST_F(ConfirmsDialogTest, CancelChangesNothing) {
    const QStringList before = Flags();
    auto answer = Answer({0, 3}, false);
    EXPECT_FALSE(EditConfirms(fConfirms));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(Flags(), before);
    // With Cancel no value is written to the ini file at all, not even the unchanged ones.
    EXPECT_FALSE(fIni.ValueExists("CONFIRMS", CONFIRM_SHEDULECLEAR));
}

// Help starts disabled without a handler. Once one is installed, a click asks for topic 41 and
// leaves the dialog open.
TEST_F(ConfirmsDialogTest, HelpOpensTopic41OnceAHelpHandlerIsInstalled) {
    {
        TfmConfirms dialog(fConfirms);
        EXPECT_FALSE(dialog.Buttons()->Help()->isEnabled());
    }
    std::optional<int> opened;
    // SetHelpHandler returns the previous handler, which is put back right after the click so
    // later tests are not affected.
    const THelpHandler before = SetHelpHandler([&opened](QWidget*, int context) { opened = context; });
    TfmConfirms dialog(fConfirms);
    dialog.show();
    QTest::mouseClick(dialog.Buttons()->Help(), Qt::LeftButton);
    SetHelpHandler(before);
    EXPECT_EQ(opened, 41);
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
