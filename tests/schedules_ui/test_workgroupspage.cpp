// The work group page and its dialog over a real database: adding, editing, copying and deleting
// groups through the buttons, the enable rules, the refusals and the conflict with another
// workstation.
#include "workgroupdialog.h"
#include "workgroupspage.h"

#include "confirms.h"
#include "schedulepagefixture.h"
#include "tablegrid.h"
#include "uitesting.h"
#include "updateconflict.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// The start date Group() gives every group.
const QDate kStart(2026, 3, 2);

// What the zone list shows: "text:state", state 1 checked, 0 unchecked, "-" when not enabled.
QStringList ZoneStates(const QListWidget& list) {
    QStringList states;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        // A disabled item shows "-" whatever its check state.
        states << item->text() + u':' +
                      (!(item->flags() & Qt::ItemIsEnabled)
                           ? QStringLiteral("-")
                           : QString::number(item->checkState() == Qt::Checked ? 1 : 0));
    }
    return states;
}

class WorkGroupsPageTest : public TSchedulePageFixture {
protected:
    // WorkGroupFlags decides fHasFlags, which is handed to the page. Seeds pattern 1 and pattern 2
    // (type P, length 2) and zones 1 to 3, committed as another connection.
    explicit WorkGroupsPageTest(const TSchemaFeatures& features = {})
        : TSchedulePageFixture(features), fHasFlags(features.WorkGroupFlags) {
        Commit({"insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME) values (1,'Офис')",
                "insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME,SP_TYPE,SP_LENGTH) values (2,'Вахта','P',2)",
                "insert into ZONES (ZN_NUMBER,ZN_NAME) values (1,'Проходная')",
                "insert into ZONES (ZN_NUMBER,ZN_NAME) values (2,'Цех')",
                "insert into ZONES (ZN_NUMBER,ZN_NAME) values (3,'Склад')"});
        // fConfirms holds the program's confirmations and is passed to the page and the dialog.
        RegisterProgramConfirms(fConfirms);
    }

    // Statements committed as another workstation would; the page's transaction then starts
    // again so that it sees them.
    void Commit(const QStringList& statements) {
        if (fTransaction.InTransaction())
            fTransaction.Commit();
        // A separate attachment to the same database file, with its own transaction, stands in for
        // the other workstation.
        TFbDatabase other;
        fFile.Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        for (const QString& sql : statements) {
            statement.SetSQL(sql);
            statement.ExecQuery();
        }
        statement.Close();
        transaction.Commit();
        fTransaction.StartTransaction();
    }

    // A group committed by someone else; its id.
    int Group(const QString& name, const QString& extra = {}) {
        // When given, extra adds WG_LAST and WG_PATTERNDAY with its values, such as a date and
        // pattern day 5. Every such group gets pattern 1 and the start date above.
        Commit(
            {QStringLiteral(
                 "insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START%1) values ('%2',1,'02.03.2026'%3)")
                 .arg(extra.isEmpty() ? QString() : QStringLiteral(",WG_LAST,WG_PATTERNDAY"), name, extra)});
        // The id is read back by name, taking the first row found.
        return Committed(QStringLiteral("select WG_ID from WORKGROUPS where WG_NAME='%1'").arg(name))
            .front()
            .toInt();
    }

    TfrWorkGroupsPage& Page() {
        // The page is built on first use, so it loads whatever was committed before. After
        // fPage.reset(), the next call builds a fresh page. Its callback counts tree rebuilds in
        // fTreeUpdates.
        if (!fPage) {
            fPage =
                std::make_unique<TfrWorkGroupsPage>(&fQ, fHasFlags, fConfirms, [this] { ++fTreeUpdates; });
            fPage->resize(700, 400);
            fPage->show();
        }
        return *fPage;
    }

    // The grid's lines, cells joined by "|", and the current line's name.
    QStringList Lines() {
        // Reads the texts the grid model shows, not the stored values.
        const QAbstractItemModel& model = *Page().Grid().model();
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.index(row, column).data().toString();
            lines << cells.join(u'|');
        }
        return lines;
    }
    QString CurrentName() {
        // RealRow indexes Rows(). A row of -1 means no current line and gives an empty name.
        const int row = Page().Grid().RealRow();
        return row < 0 ? QString() : Page().Groups().Rows()[static_cast<std::size_t>(row)].Name;
    }
    QPushButton* Button(const char* name) {
        return FindNamed<QPushButton>(Page(), QString::fromLatin1(name));
    }

    // Shift+Space toggles the selection flag of a line.
    void Toggle(int line) {
        // Makes the line current first, so Shift+Space toggles that line.
        Page().Grid().SetRealRow(line);
        QTest::keyClick(&Page().Grid(), Qt::Key_Space, Qt::ShiftModifier);
    }

    // Clicks the button and answers the dialog it opens with answer, inside the dialog.
    void WithDialog(const char* button, const std::function<void(TfmWorkGroupDialog&)>& answer) {
        // The answer is armed before the click, because the modal dialog blocks inside it. Only a
        // TfmWorkGroupDialog is answered, and Answered() reports whether any dialog came.
        TModalAnswer modal([&answer](QDialog& dialog) {
            if (auto* groupDialog = DialogAs<TfmWorkGroupDialog>(dialog))
                answer(*groupDialog);
        });
        QTest::mouseClick(Button(button), Qt::LeftButton);
        EXPECT_TRUE(modal.Answered());
    }
    // Presses the dialog's OK button by its object name.
    static void Ok(QDialog& dialog) {
        QTest::mouseClick(FindNamed<QPushButton>(dialog, QStringLiteral("OkButton")), Qt::LeftButton);
    }
    static void SetName(QDialog& dialog, const QString& name) {
        auto* edit = FindNamed<QLineEdit>(dialog, QStringLiteral("NameEdit"));
        // QTest types ASCII only; the names here are Russian.
        edit->selectAll();
        edit->insert(name);
    }

    bool fHasFlags;
    TConfirms fConfirms;
    int fTreeUpdates = 0;
    std::unique_ptr<TfrWorkGroupsPage> fPage;
};

TEST_F(WorkGroupsPageTest, AddSavesTheDialogsFieldsAndMakesTheNewGroupCurrent) {
    // A group committed before the page exists, so the page loads it.
    Group("Склад");
    EXPECT_EQ(Lines(), QStringList({"Склад|Офис|02.03.2026"}));

    WithDialog("AddButton", [](TfmWorkGroupDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Настройка новой рабочей группы");
        auto* pattern = FindNamed<QComboBox>(dialog, QStringLiteral("PatternCombo"));
        // The first item is "no schedule", then the patterns. Item 1 is pattern 2.
        ASSERT_EQ(pattern->count(), 3);
        EXPECT_EQ(pattern->itemText(0), "<нет расписания>");
        EXPECT_EQ(pattern->itemText(1), "Вахта");
        EXPECT_EQ(pattern->currentIndex(), 0);
        SetName(dialog, QStringLiteral("Бухгалтерия"));
        pattern->setCurrentIndex(1);
        FindNamed<QDateEdit>(dialog, QStringLiteral("StartDateEdit"))->setDate(QDate(2026, 4, 1));
        FindNamed<QCheckBox>(dialog, QStringLiteral("IgnoreIntermediateCheck"))->setChecked(true);
        // Item 0 is zone 0, so item 3 is zone 3.
        FindNamed<QListWidget>(dialog, QStringLiteral("ZoneList"))->item(3)->setCheckState(Qt::Unchecked);
        Ok(dialog);
    });

    // Flags 1 comes from the checked box. WG_LAST stays NULL for a new group.
    EXPECT_EQ(
        Committed("select WG_NAME,WG_SP_ID,WG_START,WG_FLAGS,WG_LAST from WORKGROUPS order by 1"),
        QStringList({"Бухгалтерия|2|01.04.2026 00:00:00|1|NULL", "Склад|1|02.03.2026 00:00:00|0|NULL"}));
    // The table stores the unchecked zones: only zone 3, which was unchecked, is written.
    EXPECT_EQ(Committed("select WZ_ZN_NUMBER from W$WORKZONES"), QStringList({"3"}));
    EXPECT_EQ(Lines(), QStringList({"Бухгалтерия|Вахта|01.04.2026", "Склад|Офис|02.03.2026"}));
    // The new group sorts first and becomes the current line. The tree is rebuilt once.
    EXPECT_EQ(CurrentName(), "Бухгалтерия");
    EXPECT_EQ(fTreeUpdates, 1);
    EXPECT_TRUE(fBox.Shown.empty());
}

TEST_F(WorkGroupsPageTest, DoubleClickEditsTheGroupWithItsFieldsShown) {
    const int id = Group("Склад");
    Group("Цех");
    // Zone 2 is stored for Склад, so the dialog must show it unchecked.
    Commit({QStringLiteral("insert into W$WORKZONES (WZ_WG_ID,WZ_ZN_NUMBER) values (%1,2)").arg(id)});
    Page().Grid().SetRealRow(1);
    Page().Grid().SetRealRow(0);

    TModalAnswer modal([this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Настройка рабочей группы");
        EXPECT_EQ(FindNamed<QLineEdit>(dialog, QStringLiteral("NameEdit"))->text(), "Склад");
        EXPECT_EQ(FindNamed<QComboBox>(dialog, QStringLiteral("PatternCombo"))->currentText(), "Офис");
        EXPECT_EQ(FindNamed<QDateEdit>(dialog, QStringLiteral("StartDateEdit"))->date(), kStart);
        EXPECT_EQ(ZoneStates(*FindNamed<QListWidget>(dialog, QStringLiteral("ZoneList"))),
                  QStringList({"Вне контролируемой территории (Зона 0):-", "Проходная (Зона 1):1",
                               "Цех (Зона 2):0", "Склад (Зона 3):1"}));
        // An apostrophe in the name must survive the save.
        SetName(dialog, QStringLiteral("Я'склад"));
        Ok(dialog);
    });
    const QRect cell = Page().Grid().visualRect(Page().Grid().model()->index(0, 0));
    QTest::mouseDClick(Page().Grid().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(modal.Answered());

    EXPECT_EQ(Committed(QStringLiteral("select WG_NAME from WORKGROUPS where WG_ID=%1").arg(id)),
              QStringList({"Я'склад"}));
    // Saving rewrites the zones, and the stored set is still zone 2.
    EXPECT_EQ(Committed("select WZ_ZN_NUMBER from W$WORKZONES"), QStringList({"2"}));
    // The renamed group now sorts after Цех.
    EXPECT_EQ(Lines().last(), "Я'склад|Офис|02.03.2026");
    EXPECT_EQ(CurrentName(), "Я'склад");
    EXPECT_EQ(fTreeUpdates, 1);
}

TEST_F(WorkGroupsPageTest, AddCopyTakesTheScheduleAndTheGenerationState) {
    // The source gets a last generated day and pattern day 5.
    const int source = Group("Смена А", QStringLiteral(",'31.03.2026',5"));
    Commit({QStringLiteral("insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) values (%1,'02.03.2026 "
                           "09:00:00',480,0)")
                .arg(source),
            QStringLiteral("insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) values (%1,'03.03.2026 "
                           "21:00:00',600,1)")
                .arg(source)});

    // A copy opens with the source's fields and the edit title.
    WithDialog("AddCopyButton", [](TfmWorkGroupDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Настройка рабочей группы");
        EXPECT_EQ(FindNamed<QLineEdit>(dialog, QStringLiteral("NameEdit"))->text(), "Смена А");
        SetName(dialog, QStringLiteral("Смена Б"));
        Ok(dialog);
    });

    // The copy takes WG_LAST and WG_PATTERNDAY as they are.
    EXPECT_EQ(Committed("select WG_NAME,WG_SP_ID,WG_LAST,WG_PATTERNDAY from WORKGROUPS order by 1"),
              QStringList({"Смена А|1|31.03.2026 00:00:00|5", "Смена Б|1|31.03.2026 00:00:00|5"}));
    // Each generated row of the source is copied to the new group.
    EXPECT_EQ(
        Committed("select WG_NAME,WT_DAY,WT_TIME,WT_TYPE from W$ZENTROPS join WORKGROUPS on WG_ID=WT_WG_ID "
                  "where WG_NAME='Смена Б' order by 2"),
        QStringList({"Смена Б|02.03.2026 09:00:00|480|0", "Смена Б|03.03.2026 21:00:00|600|1"}));
    EXPECT_EQ(CurrentName(), "Смена Б");
    EXPECT_EQ(fTreeUpdates, 1);
}

TEST_F(WorkGroupsPageTest, DeleteRefusesGroupsWithPeopleAndDeletesTheSelectedOthers) {
    Group("А");
    const int busy = Group("Б");
    Group("В");
    Commit({QStringLiteral("insert into OWNER (OW_LASTNAME,OW_WG_ID) values ('Иванов',%1)").arg(busy)});
    // Selects А and Б. Б has a person.
    Toggle(0);
    Toggle(1);
    ASSERT_EQ(Page().Grid().SelCount(), 2);

    // One selected group with people refuses the whole delete, so А stays too.
    QTest::mouseClick(Button("DeleteButton"), Qt::LeftButton);
    EXPECT_EQ(fBox.Take(),
              QStringLiteral("|В базе данных есть люди, принадлежащие этой рабочей группе. Удаление "
                             "невозможно.\r\nЧтобы удалить эту рабочую группу, поместите людей, "
                             "входящих в эту группу в другую группу.|%1")
                  .arg(miError));
    EXPECT_EQ(Committed("select WG_NAME from WORKGROUPS order by 1"), QStringList({"А", "Б", "В"}));
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_EQ(fTreeUpdates, 1); // rebuilt in every case

    // Deleting exactly А and В shows that the refused delete left no selection behind.
    Toggle(0);
    Toggle(2);
    QTest::mouseClick(Button("DeleteButton"), Qt::LeftButton);
    // No message is shown this time.
    EXPECT_EQ(fBox.Take(), "<none>");
    EXPECT_EQ(Committed("select WG_NAME from WORKGROUPS"), QStringList({"Б"}));
    EXPECT_EQ(Lines(), QStringList({"Б|Офис|02.03.2026"}));
    EXPECT_EQ(fTreeUpdates, 2);

    // Without a selection the current group goes.
    Commit({"update OWNER set OW_WG_ID=NULL"});
    Page().Refresh();
    QTest::mouseClick(Button("DeleteButton"), Qt::LeftButton);
    EXPECT_TRUE(Committed("select WG_NAME from WORKGROUPS").isEmpty());
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(WorkGroupsPageTest, ButtonsFollowTheRowsAndTheSelection) {
    struct TCase {
        int groups;
        std::vector<int> selected;
        bool edit, remove;
    };
    const TCase cases[] = {
        {0, {}, false, false}, {2, {}, true, true}, {2, {1}, true, true}, {3, {0, 2}, false, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groups << " groups, " << c.selected.size() << " selected");
        // A fresh page loads each case's groups.
        fPage.reset();
        Commit({"delete from WORKGROUPS"});
        for (int i = 0; i < c.groups; ++i)
            Group(QStringLiteral("Группа %1").arg(i));
        for (const int line : c.selected)
            Toggle(line);
        EXPECT_TRUE(Button("AddButton")->isEnabled());
        EXPECT_EQ(Button("EditButton")->isEnabled(), c.edit);
        EXPECT_EQ(Button("AddCopyButton")->isEnabled(), c.edit);
        EXPECT_EQ(Button("DeleteButton")->isEnabled(), c.remove);
    }
    // The copy button's caption breaks over two lines.
    EXPECT_EQ(Button("AddCopyButton")->text(), "Добавить\nкопию");
}

TEST_F(WorkGroupsPageTest, TakenNameOpensTheDialogAgainWithTheInput) {
    Group("Склад");
    std::optional<TModalAnswer> second;
    QStringList shownAgain;
    WithDialog("AddButton", [&](TfmWorkGroupDialog& dialog) {
        SetName(dialog, QStringLiteral("Склад"));
        FindNamed<QComboBox>(dialog, QStringLiteral("PatternCombo"))->setCurrentIndex(1);
        Ok(dialog);
        // Armed from inside the first answer after OK, because the refusal opens the dialog again
        // as a new modal.
        second.emplace([&shownAgain](QDialog& again) {
            shownAgain << FindNamed<QLineEdit>(again, QStringLiteral("NameEdit"))->text()
                       << FindNamed<QComboBox>(again, QStringLiteral("PatternCombo"))->currentText();
            SetName(again, QStringLiteral("Склад 2"));
            Ok(again);
        });
    });
    ASSERT_TRUE(second && second->Answered());
    // The dialog comes back with the typed name and the chosen pattern.
    EXPECT_EQ(shownAgain, QStringList({"Склад", "Вахта"}));
    EXPECT_EQ(fBox.Texts(), QStringList({"Рабочая группа с таким именем уже существует, измените имя."}));
    // Only the second try is saved, with pattern 2.
    EXPECT_EQ(Committed("select WG_NAME,WG_SP_ID from WORKGROUPS order by 1"),
              QStringList({"Склад|1", "Склад 2|2"}));
    EXPECT_EQ(CurrentName(), "Склад 2");
}

TEST_F(WorkGroupsPageTest, DialogRefusesAnEmptyNameAndAsksAboutNoZones) {
    // The editor is opened directly, and the dialog is shown without the page's buttons.
    std::unique_ptr<TWorkGroupEditor> editor = Page().Groups().OpenEditor(emAdd);
    TfmWorkGroupDialog dialog(*editor, fConfirms);
    dialog.show();
    auto* zones = FindNamed<QListWidget>(dialog, QStringLiteral("ZoneList"));
    // A new group starts with every zone checked. Zone 0 is never enabled.
    EXPECT_EQ(ZoneStates(*zones),
              QStringList({"Вне контролируемой территории (Зона 0):-", "Проходная (Зона 1):1",
                           "Цех (Зона 2):1", "Склад (Зона 3):1"}));
    // The pop-up menu leaves zone 0 alone.
    const QList<QAction*> menu = zones->actions();
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[0]->text(), "Выделить все");
    // Inverting unchecks zones 1 to 3 and leaves zone 0 as it was.
    menu[2]->trigger(); // "Инвертировать выделение"
    EXPECT_EQ(ZoneStates(*zones),
              QStringList({"Вне контролируемой территории (Зона 0):-", "Проходная (Зона 1):0",
                           "Цех (Зона 2):0", "Склад (Зона 3):0"}));

    // An empty name is refused, the dialog stays open and the focus returns to the name.
    Ok(dialog);
    EXPECT_EQ(fBox.Texts(), QStringList({"Необходимо ввести название группы."}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), FindNamed<QLineEdit>(dialog, QStringLiteral("NameEdit")));

    SetName(dialog, QStringLiteral("Склад"));
    // The scripted box answers No to the question about no zones, so the dialog stays open.
    fBox.Answers = {mrNo};
    Ok(dialog);
    EXPECT_EQ(fBox.Texts().last(), "Вы не отметили ни одной рабочей зоны.\r\nПродолжить?");
    EXPECT_TRUE(dialog.isVisible());
    // Selecting all checks zones 1 to 3, and zone 0 stays disabled.
    menu[0]->trigger(); // "Выделить все"
    EXPECT_EQ(ZoneStates(*zones).first(), "Вне контролируемой территории (Зона 0):-");
    Ok(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Exactly two messages: the empty name and the zone question.
    EXPECT_EQ(fBox.Shown.size(), 2u);
}

TEST_F(WorkGroupsPageTest, EveryControlIsNamed) {
    Group("Склад");
    EXPECT_EQ(UnnamedControls(Page()), QStringList());
    // An editor for the first group, so the edit dialog is built with its fields.
    std::unique_ptr<TWorkGroupEditor> editor = Page().Groups().OpenEditor(emEdit, &Page().Groups().Rows()[0]);
    TfmWorkGroupDialog dialog(*editor, fConfirms);
    EXPECT_EQ(UnnamedControls(dialog), QStringList());
}

TEST_F(WorkGroupsPageTest, ChangeByAnotherWorkstationShowsTheConflictAndReloads) {
    const int id = Group("Цех");
    // The page is built before the rename, so it holds the old row.
    Page();
    WithDialog("EditButton", [this, id](TfmWorkGroupDialog& dialog) {
        // Meanwhile another workstation renames the same group.
        TFbDatabase other;
        fFile.Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        statement.SetSQL(QStringLiteral("update WORKGROUPS set WG_NAME='Цех 2' where WG_ID=%1").arg(id));
        statement.ExecQuery();
        transaction.Commit();

        SetName(dialog, QStringLiteral("Цех 1"));
        Ok(dialog);
    });
    // OK shows the conflict message and reloads. The other workstation's name stays, and the
    // dialog's name is not saved.
    EXPECT_EQ(fBox.Texts(), QStringList({UpdateConflictText()}));
    EXPECT_EQ(Lines(), QStringList({"Цех 2|Офис|02.03.2026"}));
    EXPECT_EQ(Committed("select WG_NAME from WORKGROUPS"), QStringList({"Цех 2"}));
    EXPECT_EQ(fTreeUpdates, 1);
}

TEST_F(WorkGroupsPageTest, PageNeedsAStatement) {
    TPageContext context;
    // A context without a statement gives no page and a message.
    EXPECT_EQ(OpenWorkGroupsPage(context, [] {}), nullptr);
    EXPECT_EQ(fBox.Texts(), QStringList({"Требуется IBSQL."}));
}

// An older database: no work group flags, no zones.
class OldWorkGroupsPageTest : public WorkGroupsPageTest {
protected:
    // Without work group flags, the page builds the dialog with neither the flag nor the zone
    // list.
    OldWorkGroupsPageTest() : WorkGroupsPageTest(TSchemaFeatures{.WorkGroupFlags = false}) {}
};

TEST_F(OldWorkGroupsPageTest, DialogHasNoFlagNorZonesAndStillSaves) {
    WithDialog("AddButton", [](TfmWorkGroupDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QCheckBox*>(), nullptr);
        EXPECT_EQ(dialog.findChild<QListWidget*>(), nullptr);
        EXPECT_EQ(UnnamedControls(dialog), QStringList());
        SetName(dialog, QStringLiteral("Бухгалтерия"));
        Ok(dialog);
    });
    EXPECT_TRUE(fBox.Shown.empty());
    // No pattern chosen is stored as NULL.
    EXPECT_EQ(Committed("select WG_NAME,WG_SP_ID from WORKGROUPS"), QStringList({"Бухгалтерия|NULL"}));
    // The start date defaults to today, and the pattern column stays empty.
    EXPECT_EQ(Lines(), QStringList({"Бухгалтерия||" + QDate::currentDate().toString("dd.MM.yyyy")}));
}

} // namespace
