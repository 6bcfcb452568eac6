// Work groups and their workplace zones: the dialog's checks, saving, copying and deleting, with
// and without the extended work group schema.
#include "test_patternfixture.h"

#include "confirms.h"
#include "updateconflict.h"
#include "workgrouplist.h"

namespace {

// A fixed "today": the editor gives it as the start date of a new group.
const QDate kToday(2026, 2, 10);

// Seeds two patterns, Офис with id 1 and Вахта with id 2 (type 'P', length 2), plus four zones.
// features lets the derived class build the older schema.
class WorkGroupTest : public TemplatesTest {
protected:
    explicit WorkGroupTest(const TSchemaFeatures& features = {}) : TemplatesTest(features) {
        Commit({"insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME) values (1,'Офис')",
                "insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME,SP_TYPE,SP_LENGTH) values (2,'Вахта','P',2)",
                "insert into ZONES (ZN_NUMBER,ZN_NAME) values (1,'Проходная')",
                "insert into ZONES (ZN_NUMBER,ZN_NAME) values (2,'Цех')",
                "insert into ZONES (ZN_NUMBER,ZN_NAME) values (3,'Склад')",
                "insert into ZONES (ZN_NUMBER,ZN_NAME) values (4,'Офис')"});
        RegisterProgramConfirms(fConfirms);
    }

    // A new group saved with whatever fill sets; its id.
    template <class Fill> int SaveNew(const QString& name, Fill fill) {
        // The new group is saved with the name and whatever fill sets. Save must return crDone,
        // and the id comes from the editor after the save.
        auto editor = fGroups.OpenEditor(emAdd, nullptr, kToday);
        editor->SetName(name);
        fill(*editor);
        EXPECT_EQ(fGroups.Save(*editor), crDone);
        return editor->GroupId();
    }
    const TWorkGroupRow& Row(int id) {
        // A missing id fails the check, and index is then clamped to 0 so the vector is not read
        // at -1.
        const int index = fGroups.IndexOfId(id);
        EXPECT_GE(index, 0);
        return fGroups.Rows()[static_cast<std::size_t>(std::max(index, 0))];
    }
    // Rows in W$WORKZONES are the zones a group does not work in, read committed and in number
    // order.
    QStringList ExcludedZones(int id) {
        return Committed(
            QStringLiteral("select WZ_ZN_NUMBER from W$WORKZONES where WZ_WG_ID=%1 order by 1").arg(id));
    }

    TConfirms fConfirms;
    // true here and false in OldWorkGroupTest's list, whose schema has neither WG_FLAGS nor
    // W$WORKZONES.
    TWorkGroupList fGroups{&fQ, true};
};

TEST_F(WorkGroupTest, NewGroupWithoutPatternStartsTodayWithEveryZoneAWorkplace) {
    auto editor = fGroups.OpenEditor(emAdd, nullptr, kToday);
    EXPECT_EQ(editor->Caption(), "Настройка новой рабочей группы");
    EXPECT_EQ(editor->Start(), kToday);
    // Index 0 is "<нет расписания>", so the choices map in name order: 1 is Вахта (id 2) and 2 is
    // Офис (id 1).
    ASSERT_EQ(editor->PatternChoices().size(), 2u);
    EXPECT_EQ(editor->PatternChoices()[0].Name, "Вахта"); // name order
    EXPECT_EQ(editor->PatternIndex(), 0);                 // "<нет расписания>"

    const TWorkZoneList& zones = editor->Zones();
    // Four zones plus zone 0 at the front, which is disabled and unchecked.
    ASSERT_EQ(zones.Count(), 5);
    EXPECT_EQ(zones.Items()[0].Number, 0);
    EXPECT_FALSE(zones.Items()[0].Enabled());
    EXPECT_FALSE(zones.Items()[0].Checked);
    EXPECT_EQ(zones.Items()[2].Text, "Цех (Зона 2)");
    for (int i = 1; i < zones.Count(); ++i)
        EXPECT_TRUE(zones.Items()[static_cast<std::size_t>(i)].Checked) << i;

    editor->SetName("Бухгалтерия");
    ASSERT_EQ(fGroups.Save(*editor), crDone);
    EXPECT_EQ(Committed("select WG_NAME,WG_SP_ID,WG_START,WG_LAST,WG_PATTERNDAY,WG_FLAGS from WORKGROUPS"),
              QStringList({"Бухгалтерия|NULL|10.02.2026 00:00:00|NULL|NULL|0"}));
    // Every zone was checked, so nothing is excluded and no rows are written.
    EXPECT_EQ(CommittedCount("W$WORKZONES"), 0);
    const TWorkGroupRow& row = Row(editor->GroupId());
    EXPECT_FALSE(row.PatternId.has_value());
    EXPECT_TRUE(row.PatternName.isEmpty());
    EXPECT_EQ(row.Start, kToday);
}

TEST_F(WorkGroupTest, UncheckedZonesAreStoredAsExclusionsAndRewrittenOnEdit) {
    const int id = SaveNew("Цех", [](TWorkGroupEditor& editor) {
        // Index 2 is Офис, stored as WG_SP_ID 1. Ignoring intermediate intervals is stored as
        // WG_FLAGS 1.
        editor.SetPatternIndex(2); // "Офис"
        editor.SetIgnoreIntermediate(true);
        editor.Zones().SetChecked(1, false);
        editor.Zones().SetChecked(3, false);
        editor.Zones().SetChecked(0, true); // zone 0 is never a workplace
    });
    EXPECT_EQ(ExcludedZones(id), QStringList({"1", "3"}));
    EXPECT_EQ(Committed("select WG_SP_ID,WG_FLAGS from WORKGROUPS"), QStringList({"1|1"}));

    auto editor = fGroups.OpenEditor(emEdit, &Row(id), kToday);
    EXPECT_EQ(editor->Caption(), "Настройка рабочей группы");
    EXPECT_EQ(editor->PatternIndex(), 2);
    EXPECT_TRUE(editor->IgnoreIntermediate());
    QStringList checked;
    for (const TWorkZone& zone : editor->Zones().Items())
        checked << QStringLiteral("%1:%2").arg(zone.Number).arg(zone.Checked);
    // Zone 0 stays unchecked although the fill set it; the exclusions read back as unchecked
    // zones.
    EXPECT_EQ(checked, QStringList({"0:0", "1:0", "2:1", "3:0", "4:1"}));

    editor->Zones().SetChecked(1, true);
    editor->Zones().SetChecked(4, false);
    editor->SetPatternIndex(0);
    editor->SetIgnoreIntermediate(false);
    editor->SetStart(QDate(2026, 3, 1));
    ASSERT_EQ(fGroups.Save(*editor), crDone);
    // Saving rewrites the exclusions: zone 1 is checked again and zone 4 is dropped, giving {3,
    // 4}. Index 0 stores NULL and the flag returns to 0.
    EXPECT_EQ(ExcludedZones(id), QStringList({"3", "4"}));
    EXPECT_EQ(Committed("select WG_SP_ID,WG_START,WG_FLAGS from WORKGROUPS"),
              QStringList({"NULL|01.03.2026 00:00:00|0"}));
}

// Invert flips every zone but 0. Checking zone 2 then inverting leaves 1, 3 and 4 checked and 2
// unchecked. SelectAll skips zone 0 as well.
TEST_F(WorkGroupTest, ZoneMenuNeverChecksZoneZero) {
    TWorkZoneList zones;
    zones.Load(fQ, -1);
    zones.ClearSelection();
    EXPECT_FALSE(zones.AnyChecked());
    zones.SetChecked(2, true);
    zones.InvertSelection();
    QStringList checked;
    for (const TWorkZone& zone : zones.Items())
        checked << QString::number(zone.Checked);
    EXPECT_EQ(checked, QStringList({"0", "1", "0", "1", "1"}));
    zones.SelectAll();
    EXPECT_FALSE(zones.Items()[0].Checked);
    EXPECT_TRUE(zones.Items()[2].Checked);
}

TEST_F(WorkGroupTest, CopyTakesTheScheduleRowsTheGenerationStateAndTheZones) {
    const int source = SaveNew("Смена А", [](TWorkGroupEditor& editor) {
        // Index 1 is Вахта, which is pattern id 2.
        editor.SetPatternIndex(1);
        editor.Zones().SetChecked(2, false);
    });
    QStringList schedule;
    // 40 rows, two a day for 20 days from 01.01.2026, with lengths 480 to 519 and types
    // alternating 0 and 1.
    for (int i = 0; i < 40; ++i)
        schedule
            << QStringLiteral(
                   "insert into W$ZENTROPS (WT_WG_ID,WT_DAY,WT_TIME,WT_TYPE) values (%1,'%2 08:00',%3,%4)")
                   .arg(source)
                   .arg(QDate(2026, 1, 1).addDays(i / 2).toString("dd.MM.yyyy"))
                   .arg(480 + i)
                   .arg(i % 2);
    schedule << QStringLiteral("update WORKGROUPS set WG_LAST='20.01.2026', WG_PATTERNDAY=1 where WG_ID=%1")
                    .arg(source);
    Commit(schedule);
    // The rows and WG_LAST were written with plain SQL, so the list is read again before the copy
    // takes them from the row.
    fGroups.Load();

    auto editor = fGroups.OpenEditor(emAddCopy, &Row(source), kToday);
    EXPECT_EQ(editor->Caption(), "Настройка рабочей группы");
    editor->SetName("Смена Б");
    ASSERT_EQ(fGroups.Save(*editor), crDone);
    const int copy = editor->GroupId();
    ASSERT_NE(copy, source);

    const QString rows =
        QStringLiteral("select WT_DAY,WT_TIME,WT_TYPE from W$ZENTROPS where WT_WG_ID=%1 order by 1,2");
    EXPECT_EQ(Committed(rows.arg(copy)).size(), 40);
    EXPECT_EQ(Committed(rows.arg(copy)), Committed(rows.arg(source)));
    EXPECT_EQ(
        Committed(
            QStringLiteral("select WG_SP_ID,WG_LAST,WG_PATTERNDAY from WORKGROUPS where WG_ID=%1").arg(copy)),
        QStringList({"2|20.01.2026 00:00:00|1"}));
    EXPECT_EQ(ExcludedZones(copy), QStringList({"2"}));
}

// Deleting two groups at once is refused as a whole if either has people. The message shows once,
// neither group goes, and the clearing hook is not called.
TEST_F(WorkGroupTest, GroupWithPeopleIsNotDeleted) {
    const int busy = SaveNew("Охрана", [](TWorkGroupEditor&) {});
    const int idle = SaveNew("Резерв", [](TWorkGroupEditor& editor) { editor.Zones().SetChecked(1, false); });
    Commit({QStringLiteral("insert into OWNER (OW_LASTNAME,OW_WG_ID) values ('Иванов',%1)").arg(busy)});
    std::vector<int> cleared;
    // The hooks are a pair: a rename callback taking an id and a name, then a clearing callback
    // taking an id. Here the clearing callback throws, to show that Delete still finishes.
    fGroups.SetPeopleHooks({{}, [&cleared](int id) {
                                cleared.push_back(id);
                                throw EZentropError("the people list is gone"); // ignored
                            }});

    const int both[] = {busy, idle};
    EXPECT_EQ(fGroups.Delete(both), crRefused);
    EXPECT_EQ(fBox.Texts(),
              QStringList({"В базе данных есть люди, принадлежащие этой рабочей группе. Удаление "
                           "невозможно.\r\nЧтобы удалить эту рабочую группу, поместите людей, входящих "
                           "в эту группу в другую группу."}));
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconError | mbOK);
    EXPECT_EQ(CommittedCount("WORKGROUPS"), 2);
    EXPECT_TRUE(cleared.empty());

    const int one[] = {idle};
    EXPECT_EQ(fGroups.Delete(one), crDone);
    // The hook gets the deleted id. Its exception neither undoes the delete nor reaches the
    // caller, and the group's zone exclusions go with it.
    EXPECT_EQ(cleared, std::vector<int>({idle}));
    EXPECT_EQ(Committed("select WG_NAME from WORKGROUPS"), QStringList({"Охрана"}));
    EXPECT_EQ(CommittedCount("W$WORKZONES"), 0);
    EXPECT_EQ(fGroups.Count(), 1);
}

// The apostrophe is stored intact. A name that is already taken stops the save before the rename
// hook runs.
TEST_F(WorkGroupTest, RenameReachesThePeopleListAndTakenNamesAreRefused) {
    const int first = SaveNew("О'Брайен", [](TWorkGroupEditor&) {});
    SaveNew("Склад", [](TWorkGroupEditor&) {});
    EXPECT_EQ(Committed("select WG_NAME from WORKGROUPS order by 1"), QStringList({"О'Брайен", "Склад"}));
    QStringList renamed;
    fGroups.SetPeopleHooks(
        {[&renamed](int id, const QString& name) { renamed << QString::number(id) + ':' + name; }, {}});

    auto editor = fGroups.OpenEditor(emEdit, &Row(first), kToday);
    EXPECT_EQ(editor->Name(), "О'Брайен");
    editor->SetName("Склад");
    EXPECT_EQ(fGroups.Save(*editor), crRefused);
    EXPECT_EQ(fBox.Texts(), QStringList({"Рабочая группа с таким именем уже существует, измените имя."}));
    EXPECT_TRUE(renamed.isEmpty());

    editor->SetName("О'Брайен и сыновья");
    ASSERT_EQ(fGroups.Save(*editor), crDone);
    EXPECT_EQ(renamed, QStringList({QString::number(first) + ":О'Брайен и сыновья"}));
    EXPECT_EQ(Row(first).Name, "О'Брайен и сыновья");
}

// The name is checked first with a warning. The zone question comes only when no zone is checked.
// It defaults to No and can be switched off.
TEST_F(WorkGroupTest, OkChecksTheNameThenAsksAboutZones) {
    auto editor = fGroups.OpenEditor(emAdd, nullptr, kToday);
    EXPECT_FALSE(editor->CheckCanClose(fConfirms));
    EXPECT_EQ(fBox.Texts(), QStringList({"Необходимо ввести название группы."}));
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconWarning | mbOK);

    editor->SetName("Склад");
    EXPECT_TRUE(editor->CheckCanClose(fConfirms)); // zones checked: nothing to ask
    EXPECT_EQ(fBox.Shown.size(), 1u);

    editor->Zones().ClearSelection();
    fBox.Answers = {mrNo, mrYes};
    // The answers are used in order: No keeps the dialog open, then Yes lets it close.
    EXPECT_FALSE(editor->CheckCanClose(fConfirms));
    EXPECT_TRUE(editor->CheckCanClose(fConfirms));
    ASSERT_EQ(fBox.Shown.size(), 3u);
    EXPECT_EQ(fBox.Shown[1].Text, "Вы не отметили ни одной рабочей зоны.\r\nПродолжить?");
    EXPECT_EQ(fBox.Shown[1].Flags, mbYesNo | mbIconWarning | mbDefButton2);
    EXPECT_TRUE(fBox.Shown[1].CanSwitchOff);

    // Once switched off, the question is not shown and its default Yes applies.
    fConfirms.SetNoConfirm(CONFIRM_WORKZONES, true); // switched off: the default answer, Yes
    EXPECT_TRUE(editor->CheckCanClose(fConfirms));
    EXPECT_EQ(fBox.Shown.size(), 3u);
}

TEST_F(WorkGroupTest, ChangeByAnotherWorkstationEndsInTheMessageAndTheReload) {
    const int id = SaveNew("Цех", [](TWorkGroupEditor&) {});
    // A second list on the same query whose reloads the fixture counts in fReloads.
    TWorkGroupList page(&fQ, true, CountedReload());
    page.Load();
    auto editor = page.OpenEditor(emEdit, &page.Rows()[0], kToday);
    editor->SetName("Цех 1");
    editor->Zones().SetChecked(1, false);

    // A committed change from outside the test's transaction makes the editor's copy of the row
    // out of date.
    CommitFromAnotherWorkstation(
        QStringLiteral("update WORKGROUPS set WG_LAST='31.01.2026', WG_PATTERNDAY=3 where WG_ID=%1").arg(id));

    EXPECT_EQ(page.Save(*editor), crConflict);
    EXPECT_EQ(fBox.Texts(), QStringList({UpdateConflictText()}));
    EXPECT_EQ(fReloads, 1);
    ASSERT_EQ(page.Count(), 1);
    EXPECT_EQ(page.Rows()[0].Name, "Цех");
    // After the conflict the page reloads: the name is back to "Цех", the other change is read in,
    // and the unchecked zone was never written.
    EXPECT_EQ(page.Rows()[0].PatternDay, 3); // the other workstation's change, read again
    EXPECT_EQ(CommittedCount("W$WORKZONES"), 0);
}

// An older database: no WG_FLAGS, no W$WORKZONES.
class OldWorkGroupTest : public WorkGroupTest {
protected:
    // The older schema is requested through the features flag WorkGroupFlags = false.
    OldWorkGroupTest() : WorkGroupTest(TSchemaFeatures{.WorkGroupFlags = false}) {}

    TWorkGroupList fOldGroups{&fQ, false};
};

TEST_F(OldWorkGroupTest, GroupsAreAddedEditedAndCopiedWithoutFlagsOrZones) {
    auto editor = fOldGroups.OpenEditor(emAdd, nullptr, kToday);
    EXPECT_FALSE(editor->HasWorkGroupFlags());
    EXPECT_EQ(editor->Zones().Count(), 0);
    editor->SetName("Бухгалтерия");
    editor->SetPatternIndex(2);
    // There is no zone list to tick: the dialog closes without the zone question.
    EXPECT_TRUE(editor->CheckCanClose(fConfirms));
    EXPECT_TRUE(fBox.Shown.empty());
    ASSERT_EQ(fOldGroups.Save(*editor), crDone);
    const int id = editor->GroupId();

    ASSERT_EQ(fOldGroups.Count(), 1);
    const TWorkGroupRow& row = fOldGroups.Rows()[0];
    EXPECT_EQ(row.PatternName, "Офис");
    EXPECT_EQ(row.Flags, 0);

    auto edited = fOldGroups.OpenEditor(emEdit, &row, kToday);
    edited->SetName("Бухгалтерия 2");
    ASSERT_EQ(fOldGroups.Save(*edited), crDone);
    auto copy = fOldGroups.OpenEditor(emAddCopy, &fOldGroups.Rows()[0], kToday);
    copy->SetName("Бухгалтерия 3");
    ASSERT_EQ(fOldGroups.Save(*copy), crDone);

    // Index 2 still means Офис here, so both the edited group and its copy keep WG_SP_ID 1.
    EXPECT_EQ(Committed("select WG_ID,WG_NAME,WG_SP_ID from WORKGROUPS order by 2"),
              QStringList({QStringLiteral("%1|Бухгалтерия 2|1").arg(id),
                           QStringLiteral("%1|Бухгалтерия 3|1").arg(copy->GroupId())}));
}

} // namespace
