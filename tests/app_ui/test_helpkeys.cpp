// F1 and the main menu's "Помощь" in the program's main window: the topic of the focused control or
// of its nearest window or page that has one goes to the help handler.
#include "dialogbuttons.h"
#include "fbdatabase.h"
#include "helpsystem.h"
#include "helptopics.h"
#include "intervaleditor.h"
#include "mainform.h"
#include "schedulepage.h"
#include "scriptedmessagebox.h"
#include "tempdatabase.h"
#include "uitesting.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

class HelpKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedDemoDatabase().Attach(fDatabase);
        fPages.Register(QStringLiteral("workgroup"), [](const TPageContext& context) {
            return OpenSchedulePage(context, EditScheduleInteractively);
        });
        fForm = std::make_unique<TfmMainForm>(Environment());
        fForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fForm.get()));
        // The window installed the program's help; the test listens in its place.
        ASSERT_TRUE(HelpAvailable());
        SetHelpHandler([this](QWidget*, int topic) { fTopics << topic; });
    }

    TfmMainForm::TEnvironment Environment() {
        TfmMainForm::TEnvironment environment;
        environment.Database = &fDatabase;
        environment.Pages = &fPages;
        return environment;
    }

    TfrSchedulePage* OpenFirstGroup() {
        const QList<QTreeWidgetItem*> found =
            fForm->MainTree()->findItems(QStringLiteral("Рабочие группы"), Qt::MatchExactly);
        if (found.size() != 1 || found[0]->childCount() == 0)
            return nullptr;
        fForm->OpenNode(found[0]->child(0));
        return dynamic_cast<TfrSchedulePage*>(fForm->ActivePage());
    }

    QList<int> PressF1(QWidget* widget) {
        fTopics.clear();
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        return fTopics;
    }

    QList<int> MenuHelp() {
        fTopics.clear();
        FindNamed<QAction>(*fForm, QStringLiteral("HelpTopicAction"))->trigger();
        return fTopics;
    }

    TScriptedMessageBox fBoxes;
    TMessageBoxHostScope fScope{fBoxes};
    TFbDatabase fDatabase;
    TPageRegistry fPages;
    std::unique_ptr<TfmMainForm> fForm;
    QList<int> fTopics;
};

TEST_F(HelpKeysTest, F1AsksForTheTopicOfWhatHasTheFocus) {
    EXPECT_EQ(PressF1(fForm->MainTree()), QList<int>{htMainTrees});
    EXPECT_EQ(MenuHelp(), QList<int>{htMainTrees});

    TfrSchedulePage* page = OpenFirstGroup();
    ASSERT_NE(page, nullptr);
    struct TCase {
        const char* Control;
        int Topic;
    };
    const TCase cases[] = {
        {"EditButton", htSchedulePage},
        {"CreateButton", htScheduleCreation},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PressF1(FindNamed<QPushButton>(*page, QString::fromLatin1(c.Control))), QList<int>{c.Topic})
            << c.Control;
    // The page's own "Помощь" and the menu's ask for the page's topic.
    fTopics.clear();
    FindNamed<QPushButton>(*page, QStringLiteral("HelpButton"))->click();
    EXPECT_EQ(fTopics, QList<int>{htSchedulePage});
    EXPECT_EQ(MenuHelp(), QList<int>{htSchedulePage});
    // The trees keep theirs while the page is open.
    EXPECT_EQ(PressF1(fForm->MainTree()), QList<int>{htMainTrees});
}

TEST_F(HelpKeysTest, OtherKeysAndShiftF1AreLeftAlone) {
    fForm->MainTree()->setFocus();
    QTest::keyClick(fForm->MainTree(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(fForm->MainTree(), Qt::Key_F2);
    EXPECT_TRUE(fTopics.isEmpty());
}

TEST_F(HelpKeysTest, ClosingTheMainWindowRemovesTheHelp) {
    fForm.reset();
    EXPECT_FALSE(HelpAvailable());
    QWidget other;
    SetHelpTopic(&other, htHolidayPage);
    other.show();
    QTest::keyClick(&other, Qt::Key_F1); // no filter, no handler: nothing
    EXPECT_TRUE(fTopics.isEmpty());
}

TEST_F(HelpKeysTest, ProgramsHelpWithoutTheLibraryNamesIt) {
    // The window's own help object: the test program's folder holds no help library.
    SetHelpHandler({});
    fForm.reset();
    fForm = std::make_unique<TfmMainForm>(Environment());
    FindNamed<QAction>(*fForm, QStringLiteral("HelpTopicAction"))->trigger();
    EXPECT_EQ(fBoxes.Take(),
              QStringLiteral("Помощь|Библиотека для работы с документацией/помощью (libvirelo.so)\r\nне "
                             "загружена!|%1")
                  .arg(miError));
}

} // namespace
