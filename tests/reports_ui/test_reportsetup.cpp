// The setup dialog of the reports on the shared demo database: its scheme list and buttons, saving
// under a name, and the checks of OK, per kind.
#include "asktext.h"
#include "chinifile.h"
#include "datepicker.h"
#include "messagebox.h"
#include "reportkinds.h"
#include "reportsetupdialog.h"
#include "reportsetupfixture.h"
#include "scriptedmessagebox.h"
#include "uitesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Tests the reports setup dialog made by the fixture's NewDialog. fPath is the settings file it
// reads schemes from, and fBox holds the message box texts shown and the answer given to them.
class ReportSetupTest : public TReportSetupFixture {
protected:
    // Whether "Сохранить", "Удалить" and "По умолчанию..." are enabled.
    std::array<bool, 3> SchemeButtons(QWidget& dialog) {
        // The order matches the expected arrays below: save, delete, default.
        return {Button(dialog, "SaveScheme")->isEnabled(), Button(dialog, "DeleteScheme")->isEnabled(),
                Button(dialog, "DefaultScheme")->isEnabled()};
    }
};

} // namespace

TEST_F(ReportSetupTest, ADefaultSchemeWhoseSectionWasDeletedSelectsNothing) {
    {
        // The inner scope ends the writer before the dialog is made, so the dialog reads what was
        // written.
        TChINIFile ini(fPath);
        // The default points at scheme 2, which is listed under SCHEMES but has no Scheme_2
        // section. Scheme 3 has one, so only it follows the standard entry.
        ini.WriteInteger(QStringLiteral("COMMON"), QStringLiteral("DEFAULT_SCHEME"), 2);
        ini.WriteString(QStringLiteral("SCHEMES"), QStringLiteral("2"), QStringLiteral("Пропавшая"));
        ini.WriteString(QStringLiteral("SCHEMES"), QStringLiteral("3"), QStringLiteral("Склад"));
        ini.WriteBool(QStringLiteral("Scheme_3"), QStringLiteral("State"), true);
    }
    auto dialog = NewDialog();
    QComboBox* schemes = dialog->Schemes();
    ASSERT_EQ(schemes->count(), 2);
    EXPECT_EQ(schemes->itemText(0), QStringLiteral("<стандартные настройки>"));
    EXPECT_EQ(schemes->itemText(1), QStringLiteral("Склад"));
    // With its default gone, the list selects nothing and all three buttons stay off.
    EXPECT_EQ(schemes->currentIndex(), -1);
    EXPECT_EQ(SchemeButtons(*dialog), (std::array<bool, 3>{false, false, false}));

    // The standard settings allow only "По умолчанию..."; a saved scheme all three.
    schemes->setCurrentIndex(0);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // to run the dialog's handler.
    emit schemes->activated(0);
    EXPECT_EQ(SchemeButtons(*dialog), (std::array<bool, 3>{false, false, true}));
    schemes->setCurrentIndex(1);
    emit schemes->activated(1);
    EXPECT_EQ(SchemeButtons(*dialog), (std::array<bool, 3>{true, true, true}));
}

TEST_F(ReportSetupTest, SaveAsKeepsTheChoicesUnderANewNameAndAskedBeforeOverwriting) {
    auto dialog = NewDialog();
    // Unchecking CalcLE through the generic "checked" property makes the saved scheme differ from
    // the defaults, so the stored value can be checked below.
    FindNamed<QWidget>(*dialog, QStringLiteral("CalcLE"))->setProperty("checked", false);
    {
        // The lambda answers only the name prompt: it types the name and presses OK.
        TModalAnswer name([](QDialog& asked) {
            if (auto* ask = DialogAs<TfmAskText>(asked)) {
                ask->Edit()->setText(QStringLiteral("Без ухода"));
                ask->OkButton()->click();
            }
        });
        Button(*dialog, "SaveSchemeAs")->click();
        EXPECT_TRUE(name.Answered());
    }
    EXPECT_EQ(dialog->Schemes()->currentText(), QStringLiteral("Без ухода"));
    TChINIFile ini(fPath);
    // The first saved scheme takes key 1 in SCHEMES and section Scheme_1.
    EXPECT_EQ(ini.ReadString(QStringLiteral("SCHEMES"), QStringLiteral("1"), {}),
              QStringLiteral("Без ухода"));
    // Reading with a default of true shows that false was written, not just missing.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Scheme_1"), QStringLiteral("CalcLE"), true));

    // The same name in other letters is the same scheme: asked, and overwritten on "yes".
    fBox.Answer = mrYes;
    TModalAnswer again([](QDialog& asked) {
        if (auto* ask = DialogAs<TfmAskText>(asked)) {
            ask->Edit()->setText(QStringLiteral("БЕЗ УХОДА"));
            ask->OkButton()->click();
        }
    });
    Button(*dialog, "SaveSchemeAs")->click();
    // The question quotes the name as typed, with CRLF between its two lines.
    EXPECT_EQ(fBox.Texts().last(),
              QStringLiteral("Настройки с именем \"БЕЗ УХОДА\" уже существуют\r\nПереписать их?"));
    // Still the standard entry and one scheme, so no second entry was added for the other
    // spelling.
    EXPECT_EQ(dialog->Schemes()->count(), 2);
}

TEST_F(ReportSetupTest, OkRefusesAsEachKindsSetupDoes) {
    struct TCase {
        const char* Name;
        TReportKindID Kind;
        QDate First, Last;
        QString Refusal;
    };
    // 1 September to 2 October is 32 days counting both ends, one past the longest month.
    const TCase cases[] = {
        {"32 days", rkWorkTime, {2026, 9, 1}, {2026, 10, 2}, "Нельзя создать отчет длиною больше месяца."},
        {"future", rkWorkTime, {2026, 11, 2}, {2026, 11, 3}, "Нельзя создать отчет на будущее."},
        {"future of the late report",
         rkLate,
         {2026, 11, 2},
         {2026, 11, 3},
         "Нельзя создать отчет для будущего."},
        {"timesheet across months",
         rkTimesheet,
         {2026, 9, 20},
         {2026, 10, 5},
         "Обе даты интервала должны пренадлежать одному месяцу."},
        // 31 days pass the period checks; then nobody is chosen.
        {"31 days",
         rkWorkTime,
         {2026, 9, 1},
         {2026, 10, 1},
         "Необходимо отметить хотя бы одно подразделение."},
    };
    for (const TCase& c : cases) {
        // Failures are labelled with the case's name.
        SCOPED_TRACE(c.Name);
        auto dialog = NewDialog(c.Kind);
        dialog->Period()->SetDates(c.First, c.Last);
        Button(*dialog, "Ok")->click();
        // A refusal leaves the dialog open, and the last message box text gives the reason.
        EXPECT_TRUE(dialog->isVisible());
        // Stops the case before last() is called on an empty list.
        ASSERT_FALSE(fBox.Texts().isEmpty());
        EXPECT_EQ(fBox.Texts().last(), c.Refusal);
    }
}

TEST_F(ReportSetupTest, LateArrivalsNeedTheirMinutes) {
    auto dialog = NewDialog(rkLate);
    auto* minutes = FindNamed<QLineEdit>(*dialog, QStringLiteral("Minutes"));
    // Minutes start at 5. After clearing them, the whole of October passes the period checks, so
    // the minutes check gives the refusal.
    EXPECT_EQ(minutes->text(), QStringLiteral("5"));
    minutes->clear();
    dialog->Period()->SetDates(QDate(2026, 10, 1), QDate(2026, 10, 31));
    Button(*dialog, "Ok")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(fBox.Texts().last(), QStringLiteral("Введите минуты."));
}

TEST_F(ReportSetupTest, ClosingStoresThePeriodForTheNextTime) {
    {
        auto dialog = NewDialog();
        dialog->Period()->SetDates(QDate(2026, 10, 5), QDate(2026, 10, 9));
        // Closing as Cancel still stores the interval, and the next dialog opens on it in interval
        // mode.
        dialog->reject();
    }
    auto dialog = NewDialog();
    EXPECT_EQ(dialog->Period()->PickMode(), pmInterval);
    EXPECT_EQ(dialog->Period()->StartDate(), QDate(2026, 10, 5));
    EXPECT_EQ(dialog->Period()->FinishDate(), QDate(2026, 10, 9));
}

TEST_F(ReportSetupTest, EveryControlOfEveryKindsSetupHasAName) {
    // For each kind, the title must be that kind's setup caption, and UnnamedControls must return
    // an empty list.
    for (const TReportKind& kind : ReportKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        auto dialog = NewDialog(kind.ID);
        EXPECT_EQ(dialog->windowTitle(), kind.SetupCaption());
        EXPECT_EQ(UnnamedControls(*dialog), QStringList());
    }
}
