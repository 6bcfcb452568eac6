// Switchable questions: the registry, its CONFIRMS section, and asking through the message box.
#include "chinifile.h"
#include "confirms.h"
#include "messagebox.h"
#include "scriptedmessagebox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs the action and returns the message of the EConfirmError it throws, or "<no error>" when it
// throws nothing; other exceptions pass through and fail the test.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EConfirmError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Each test starts with the program's questions registered and with fBox installed as the message
// box for the test's lifetime. fScope is declared after fBox, so it is built after it and
// destroyed before it. TearDown checks that no box was shown ticked.
class ConfirmsTest : public testing::Test {
protected:
    ConfirmsTest() { RegisterProgramConfirms(fConfirms); }
    void TearDown() override {
        for (const TScriptedMessageBox::TShown& shown : fBox.Shown)
            EXPECT_FALSE(shown.Ticked) << "the box starts unticked";
    }

    QString IniPath() const { return fDir.filePath("Zentrop.ini"); }
    void WriteIni(const char* utf8) const {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(utf8);
    }
    QString IniText() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir fDir;
    TConfirms fConfirms;
    // The box starts out answering mrYes; tests change Answer and TickDoNotAsk as they go.
    TScriptedMessageBox fBox{mrYes};
    TMessageBoxHostScope fScope{fBox};
};

// EnumConfirms visits the questions in registration order and returns how many it visited; all
// five start switched on.
TEST_F(ConfirmsTest, TheProgramsQuestionsAreRegisteredInOrderAndAsked) {
    QStringList seen;
    const int visited = fConfirms.EnumConfirms([&seen](const TConfirmInfo& info, bool&) {
        EXPECT_FALSE(info.NoConfirm) << info.id.toStdString();
        seen << info.id + u'=' + info.Desc;
    });
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(seen,
              QStringList({"CONFIRM_SHEDULECLEAR=Очистка расписания",
                           "CONFIRM_SHEDULERECREATE=Пересоздание расписания",
                           "CONFIRM_SHEDULERECREATECLEAR=Очистка расписания при создании",
                           "CONFIRM_WORKZONES=Не отмечены рабочее зоны", "CONFIRM_EXIT=Выход из программы"}));

    // Setting stop on the second visit ends the walk there, so 2 is returned.
    int stopAt = 0;
    EXPECT_EQ(fConfirms.EnumConfirms([&stopAt](const TConfirmInfo&, bool& stop) { stop = ++stopAt == 2; }),
              2);
    EXPECT_EQ(TConfirms::ConfirmIDToString(CONFIRM_EXIT), QStringLiteral("CONFIRM_EXIT"));
}

// Each misuse throws EConfirmError with the message shown, which quotes the id as given. An id
// that differs from a registered one only in case counts as a duplicate. Anything that reads or
// writes the file fails while no ini file is set, including RegisterConfirm with its last argument
// true and SetNoConfirm with AutoSave on.
TEST_F(ConfirmsTest, MisuseFailsWithTheRegistrysMessages) {
    const struct {
        const char* what;
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {"NoConfirm of an unknown id", [this] { fConfirms.NoConfirm("CONFIRM_NONE"); },
         "Подтверждение CONFIRM_NONE не зарегистрировано"},
        {"SetNoConfirm of an unknown id", [this] { fConfirms.SetNoConfirm("confirm_exit", true); },
         "Подтверждение confirm_exit не зарегистрировано"},
        {"registered twice", [this] { fConfirms.RegisterConfirm(CONFIRM_EXIT, "Другое", false, false); },
         "Подтверждение CONFIRM_EXIT уже зарегистрировано как \"Выход из программы\""},
        {"same key in other case",
         [this] {
             fConfirms.RegisterConfirm(TConfirmInfo{"Confirm_WorkZones", "Зоны", true}, false);
         },
         "Подтверждение Confirm_WorkZones уже зарегистрировано как \"Не отмечены рабочее зоны\""},
        {"LoadFromINI without a file", [this] { fConfirms.LoadFromINI(); }, "IniFile is unassigned"},
        {"SaveToINI without a file", [this] { fConfirms.SaveToINI(); }, "IniFile is unassigned"},
        {"registering with a read",
         [this] { fConfirms.RegisterConfirm("CONFIRM_NEW", "Новый", false, true); }, "IniFile is unassigned"},
        {"saving at once without a file",
         [this] {
             fConfirms.SetAutoSave(true);
             fConfirms.SetNoConfirm(CONFIRM_EXIT, true);
         },
         "IniFile is unassigned"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.action), QString::fromUtf8(c.message)) << c.what;
    EXPECT_EQ(fConfirms.Count(), 5) << "a failed registration registers nothing";
    EXPECT_FALSE(fConfirms.NoConfirm(CONFIRM_EXIT)) << "a failed save changes nothing";
}

// Section and key names match without regard to case. The flags set in memory before the load show
// what it overrides: 1 and 0 are taken, and an unreadable value keeps the current flag.
TEST_F(ConfirmsTest, FlagsLoadFromAndSaveToTheConfirmsSection) {
    WriteIni("[confirms]\n"
             "confirm_exit=1\n"
             "CONFIRM_UNKNOWN=1\n"
             "CONFIRM_WORKZONES=not a number\n"
             "CONFIRM_SHEDULECLEAR=0\n");
    TChINIFile ini(IniPath());
    fConfirms.SetIniFile(&ini);
    fConfirms.SetNoConfirm(CONFIRM_WORKZONES, true); // AutoSave off: memory only
    fConfirms.SetNoConfirm(CONFIRM_SHEDULECLEAR, true);
    fConfirms.LoadFromINI();
    EXPECT_TRUE(fConfirms.NoConfirm(CONFIRM_EXIT));
    EXPECT_TRUE(fConfirms.NoConfirm(CONFIRM_WORKZONES)) << "an unreadable value keeps the flag";
    EXPECT_FALSE(fConfirms.NoConfirm(CONFIRM_SHEDULECLEAR));
    EXPECT_FALSE(fConfirms.NoConfirm(CONFIRM_SHEDULERECREATE)) << "a missing key leaves the question on";

    // Saving rewrites the existing lines in their own spelling, keeps the unknown key, replaces
    // the unreadable value, and adds the missing registered keys in registration order.
    fConfirms.SaveToINI();
    EXPECT_EQ(IniText(), QStringLiteral("[confirms]\n"
                                        "confirm_exit=1\n"
                                        "CONFIRM_UNKNOWN=1\n"
                                        "CONFIRM_WORKZONES=1\n"
                                        "CONFIRM_SHEDULECLEAR=0\n"
                                        "CONFIRM_SHEDULERECREATE=0\n"
                                        "CONFIRM_SHEDULERECREATECLEAR=0\n"));

    // A second registry on the same file reads each flag as it is registered.
    TConfirms later;
    later.SetIniFile(&ini);
    later.RegisterConfirm(CONFIRM_EXIT, "Выход из программы", false, true);
    later.RegisterConfirm("CONFIRM_NEW", "Новый вопрос", true, true); // no key: the given flag
    EXPECT_TRUE(later.NoConfirm(CONFIRM_EXIT));
    EXPECT_TRUE(later.NoConfirm("CONFIRM_NEW"));

    later.SetAutoSave(true);
    later.SetNoConfirm(CONFIRM_EXIT, false);
    EXPECT_FALSE(TChINIFile(IniPath()).ReadBool("CONFIRMS", "CONFIRM_EXIT", true)) << "written at once";
}

// With the check box ticked, the question is switched off even though the answer was No. Although
// AutoSave is on, the choice reaches the file only through SaveToINI. Once the question is off, it
// is not shown and the call returns the answer passed as its second argument.
TEST_F(ConfirmsTest, TheCheckBoxSwitchesAQuestionOffWhateverTheAnswer) {
    TChINIFile ini(IniPath());
    fConfirms.SetIniFile(&ini);
    fConfirms.SetAutoSave(true);
    const QString text = QStringLiteral("Вы не отметили ни одной рабочей зоны.\r\nПродолжить?");
    const TMsgBoxFlags flags = mbIconWarning | mbYesNo | mbDefButton2;

    fBox.Answer = mrYes;
    EXPECT_EQ(fConfirms.ConfirmAppMessageBox(CONFIRM_WORKZONES, mrYes, text, flags), mrYes);
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text, text);
    EXPECT_EQ(fBox.Shown[0].Flags, flags);
    EXPECT_TRUE(fBox.Shown[0].CanSwitchOff);
    EXPECT_FALSE(fConfirms.NoConfirm(CONFIRM_WORKZONES));

    fBox.Answer = mrNo;
    fBox.TickDoNotAsk = true;
    EXPECT_EQ(fConfirms.ConfirmAppMessageBox(CONFIRM_WORKZONES, mrYes, text, flags), mrNo);
    EXPECT_TRUE(fConfirms.NoConfirm(CONFIRM_WORKZONES));
    EXPECT_FALSE(ini.ValueExists("CONFIRMS", CONFIRM_WORKZONES)) << "the choice waits for SaveToINI";

    EXPECT_EQ(fConfirms.ConfirmAppMessageBox(CONFIRM_WORKZONES, mrYes, text, flags), mrYes);
    EXPECT_EQ(fBox.Shown.size(), 2u) << "a question switched off is not shown";
    fConfirms.SaveToINI();
    EXPECT_TRUE(ini.ReadBool("CONFIRMS", "CONFIRM_WORKZONES", false));
}

// 36 is the raw flag value the last test decodes as a question icon with Yes and No. An
// unregistered id is asked without the check box, returns the box's answer, and asking does not
// register it.
TEST_F(ConfirmsTest, SwitchedOffExitAnswersYesAndUnknownQuestionsAskWithoutCheckBox) {
    fConfirms.SetNoConfirm(CONFIRM_EXIT, true);
    const QString exitText = QStringLiteral("Вы действительно хотите закрыть программу?");
    EXPECT_EQ(fConfirms.ConfirmAppMessageBox(CONFIRM_EXIT, mrYes, exitText, 36), mrYes);
    EXPECT_TRUE(fBox.Shown.empty());

    fBox.Answer = mrCancel;
    EXPECT_EQ(fConfirms.ConfirmAppMessageBox("CONFIRM_OTHER", mrYes, "Текст", mbYesNoCancel), mrCancel);
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_FALSE(fBox.Shown[0].CanSwitchOff);
    EXPECT_EQ(fConfirms.Count(), 5);
}

// With no message box installed, asking throws EAppError instead of returning a default answer.
// SetAppMessageBoxHost returns the host it replaces, so the second call puts fBox back and shows
// that the null was in place.
TEST_F(ConfirmsTest, WithoutAMessageBoxNothingIsAnsweredByGuess) {
    TMessageBoxHost* const installed = SetAppMessageBoxHost(nullptr);
    EXPECT_THROW(fConfirms.ConfirmAppMessageBox(CONFIRM_EXIT, mrYes, "Текст", 36), EAppError);
    EXPECT_EQ(SetAppMessageBoxHost(installed), nullptr);
    EXPECT_FALSE(fConfirms.NoConfirm(CONFIRM_EXIT));
}

// The default button index falls back to 0 when the flag names a button the set does not have, as
// with mbDefButton3 on Retry and Cancel. The cases allow closing only when there is a Cancel
// button, and unknown values give no icon and a lone OK button.
TEST(MessageBoxFlags, DecodeIntoIconButtonsDefaultAndClosing) {
    const struct {
        TMsgBoxFlags flags;
        TMsgBoxIcon icon;
        std::vector<TMsgBoxResult> buttons;
        int defaultButton;
        bool canClose;
    } cases[] = {
        {16, miError, {mrOK}, 0, false},
        {36, miQuestion, {mrYes, mrNo}, 0, false},
        {mbIconWarning | mbYesNo | mbDefButton2, miWarning, {mrYes, mrNo}, 1, false},
        {mbIconInformation | mbOKCancel, miInformation, {mrOK, mrCancel}, 0, true},
        {mbYesNoCancel | mbDefButton3, miNone, {mrYes, mrNo, mrCancel}, 2, true},
        {mbAbortRetryIgnore | mbDefButton2, miNone, {mrAbort, mrRetry, mrIgnore}, 1, false},
        {mbRetryCancel | mbDefButton3, miNone, {mrRetry, mrCancel}, 0, true}, // no third button
        {0x50 | 0x07 | 0x300, miNone, {mrOK}, 0, false},                      // unknown values
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MsgBoxIcon(c.flags), c.icon) << c.flags;
        const auto buttons = MsgBoxButtons(c.flags);
        EXPECT_EQ(std::vector<TMsgBoxResult>(buttons.begin(), buttons.end()), c.buttons) << c.flags;
        EXPECT_EQ(MsgBoxDefaultButton(c.flags), c.defaultButton) << c.flags;
        EXPECT_EQ(MsgBoxCanClose(c.flags), c.canClose) << c.flags;
    }
    QStringList captions;
    for (TMsgBoxResult result : {mrOK, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo})
        captions << MsgBoxButtonCaption(result);
    EXPECT_EQ(captions, QStringList({"OK", "Отмена", "Прервать", "Повторить", "Игнорировать", "Да", "Нет"}));
    EXPECT_EQ(MsgBoxDoNotAskText(), QStringLiteral("Больше не задавать этот вопрос"));
}

} // namespace
