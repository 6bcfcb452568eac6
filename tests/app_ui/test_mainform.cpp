// The main window frame against a real demo database, offscreen.
#include "chinifile.h"
#include "confirms.h"
#include "demodata.h"
#include "dialogbuttons.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "globaloptions.h"
#include "mainform.h"
#include "messagebox.h"
#include "programsetupdialog.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "treenode.h"
#include "uitesting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedDemoDatabase().Attach(fDatabase);
        Confirms().Clear();
        RegisterProgramConfirms(Confirms());
        GlobalOptions().HasDeviations = true;
    }
    std::unique_ptr<TfmMainForm> NewForm() {
        TfmMainForm::TEnvironment environment;
        environment.Database = &fDatabase;
        return std::make_unique<TfmMainForm>(environment);
    }
    static QStringList Captions(QTreeWidgetItem* parent) {
        QStringList captions;
        for (int i = 0; i < parent->childCount(); ++i)
            captions << parent->child(i)->text(0);
        return captions;
    }

    TFbDatabase fDatabase;
    TScriptedMessageBox fBox{mrYes};
    TMessageBoxHostScope fBoxScope{fBox};
};

} // namespace

TEST_F(MainFormTest, TreesHoldTheEnterpriseWorkGroupsAndReports) {
    auto form = NewForm();
    QTreeWidget* tree = form->MainTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Предприятие"));
    EXPECT_EQ(Captions(tree->topLevelItem(0)),
              (QStringList{"Люди", "Праздники", "Реакции на праздники", "Шаблоны расписаний"}));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Отклонения"));
    QTreeWidgetItem* groups = tree->topLevelItem(2);
    EXPECT_EQ(groups->text(0), QStringLiteral("Рабочие группы"));
    QStringList names = Captions(groups);
    EXPECT_FALSE(names.isEmpty());
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names.size(), sorted.size());

    QTreeWidgetItem* reports = form->ReportsTree()->topLevelItem(0);
    EXPECT_EQ(Captions(reports), (QStringList{"Стандартные отчеты", "Отчеты без учета отклонений"}));
    EXPECT_EQ(Captions(reports->child(1)), (QStringList{"Рабочее время", "Опоздавшие", "Ушедшие раньше",
                                                        "Неявившиеся", "Стандартный табель"}));
}

TEST_F(MainFormTest, OpeningAVanishedWorkGroupSaysSoAndOpensNothing) {
    auto form = NewForm();
    QTreeWidgetItem* groups = form->MainTree()->topLevelItem(2);
    ASSERT_GT(groups->childCount(), 0);
    // Another workstation removes the group and its people's link to it.
    const int id = static_cast<TNodeItem*>(groups->child(0))->ID;
    {
        TFbDatabase other;
        SharedDemoDatabase().Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement q(other, &transaction);
        q.SetSQL(QStringLiteral("update OWNER set OW_WG_ID = NULL where OW_WG_ID = %1").arg(id));
        q.ExecQuery();
        q.SetSQL(QStringLiteral("delete from WORKGROUPS where WG_ID = %1").arg(id));
        q.ExecQuery();
        transaction.Commit();
    }
    form->OpenNode(groups->child(0));
    EXPECT_EQ(form->ActiveNode(), nullptr);
    ASSERT_EQ(fBox.Texts().size(), 1);
    EXPECT_TRUE(fBox.Shown[0].Text.startsWith(
        QStringLiteral("Выбранная рабочая группа в базе данных уже не существует")));

    // An ordinary node opens; opening it again changes nothing.
    QTreeWidgetItem* people = form->MainTree()->topLevelItem(0)->child(0);
    form->OpenNode(people);
    EXPECT_EQ(form->ActiveNode(), people);
    form->OpenNode(people);
    EXPECT_EQ(form->ActiveNode(), people);
}

TEST_F(MainFormTest, ExitAsksUnlessTheQuestionIsSwitchedOff) {
    auto form = NewForm();
    fBox.Answer = mrNo;
    QCloseEvent refused;
    QApplication::sendEvent(form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(fBox.Texts(), QStringList{"Вы действительно хотите закрыть программу?"});

    Confirms().SetNoConfirm(CONFIRM_EXIT, true);
    fBox.Shown.clear();
    QCloseEvent accepted;
    QApplication::sendEvent(form.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_TRUE(fBox.Texts().isEmpty());
}

// With the settings file the window reads the global options when it opens, tells when the
// personnel-number column cannot be confirmed, and "Настройка программы..." writes them back.
TEST_F(MainFormTest, OptionsAreReadOnOpeningAndWrittenBySetup) {
    QTemporaryDir dir;
    TChINIFile settings(dir.filePath("Zentrop.ini"));
    settings.WriteString("MAIN_OPTIONS", "TabMethod", "1"); // OW_IDENT1 is not shown by the catalogue
    settings.WriteString("MAIN_OPTIONS", "DepStringDivider", "");
    TfmMainForm::TEnvironment environment;
    environment.Database = &fDatabase;
    environment.Settings = &settings;
    environment.Operator.Right1 = 64;
    TfmMainForm form(environment);
    EXPECT_EQ(fBox.Texts(), QStringList{"Возникли проблемы при инициализации глобальных настроек программы. "
                                        "Обратитесь к разработчикам."});
    EXPECT_EQ(GlobalOptions().TabFieldName, "OW_IDENT1");
    EXPECT_EQ(GlobalOptions().DepStringDivider, ".");
    EXPECT_EQ(GlobalOptions().OperatorRights, TOperatorRights(orLockByDate));
    EXPECT_TRUE(GlobalOptions().HasSubdivisions);
    EXPECT_TRUE(GlobalOptions().IntSysPresent);

    QAction* setup = nullptr;
    for (QAction* action : form.findChildren<QAction*>())
        if (action->text() == "&Настройка программы...")
            setup = action;
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->isEnabled());
    TModalAnswer answer([](QDialog& dialog) {
        TfmProgramSetup* setupDialog = DialogAs<TfmProgramSetup>(dialog);
        if (!setupDialog)
            return;
        setupDialog->AutoField()->setChecked(true);
        setupDialog->Buttons()->Enter()->click();
    });
    setup->trigger();
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "TabMethod", ""), "2");
    EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "DepStringDivider", ""), ".");
    EXPECT_EQ(GlobalOptions().TabFieldName, "OW_IDENT2");
}
