// Schedule patterns: the editor's length rules and reactions, saving and loading through the
// page's statement, and the page's failures.
#include "test_patternfixture.h"

#include "fberror.h"
#include "patternlist.h"
#include "patterntimes.h"
#include "updateconflict.h"

#include <QStringList>

namespace {

// "start-finish:type" of every interval, in list order.
QStringList Spans(const TMultiIntervalList& list) {
    // Writes each interval as start-finish:type, so a whole list can be compared in one
    // expectation.
    QStringList spans;
    for (const TPracticMinuteInterval& item : list.Items())
        spans << QStringLiteral("%1-%2:%3").arg(item.Start).arg(item.Finish).arg(item.IntervalType);
    return spans;
}

class PatternTest : public TemplatesTest {
protected:
    // Two reactions to choose from: "Короткая пятница" and "Выходной".
    void AddReactionChoices() {
        // Committed as another workstation would do it, which also restarts the page's transaction
        // so that the editor sees these rows. Choices are offered in name order, so id 2 is choice
        // 0 and id 1 is choice 1; the AddReaction calls below rely on this.
        Commit({"insert into W$SHORT_DAYS (SD_ID,SD_NAME,SD_BEFORE,SD_BEFORE_TIME) values (1,'Короткая "
                "пятница','E',60)",
                "insert into W$SHORT_DAYS (SD_ID,SD_NAME,SD_HOLIDAY) values (2,'Выходной','H')"});
    }

    // A new pattern named name, saved with whatever fill adds to it; its id.
    template <class Fill> int SaveNew(const QString& name, Fill fill) {
        // Save must return crDone, and the id is read from the editor after the save.
        auto editor = fPatterns.OpenEditor(emAdd);
        editor->SetName(name);
        fill(*editor);
        EXPECT_EQ(fPatterns.Save(*editor), crDone);
        return editor->PatternId();
    }

    TPatternList fPatterns{&fQ};
};

// The editor alone, without a database.
class PatternEditorTest : public testing::Test {
protected:
    // The scope installs this box for the whole test, so the editor's messages are recorded
    // instead of shown.
    TScriptedMessageBox fBox;
    TMessageBoxHostScope fScope{fBox};
};

TEST_F(PatternEditorTest, NewPatternSeedsEveryDayItGainsWithInterShiftIntervals) {
    TPatternEditor editor(emAdd);
    // A new pattern starts as one day with two type-1 intervals: its first hour and its last hour.
    EXPECT_EQ(Spans(editor.Intervals()), QStringList({"0-60:1", "1380-1440:1"}));

    editor.SetPeriodic(true); // two days
    editor.SetDayCount(3);
    EXPECT_EQ(editor.Intervals().MaxTime(), 3 * 1440);
    // Each day d gets d*1440 to d*1440+60 and (d+1)*1440-60 to (d+1)*1440, so three days give six
    // intervals.
    EXPECT_EQ(Spans(editor.Intervals()), QStringList({"0-60:1", "1380-1440:1", "1440-1500:1", "2820-2880:1",
                                                      "2880-2940:1", "4260-4320:1"}));

    // Growing again seeds the new day only: the repeated defaults of the others are dropped.
    editor.SetDayCount(4);
    // Six for the first three days plus two for the fourth.
    EXPECT_EQ(editor.Intervals().Count(), 8);
}

TEST_F(PatternEditorTest, CopiedPatternIsNotSeeded) {
    TPatternEditor editor(emAddCopy);
    editor.Intervals().Add(480, 1020, 0);
    editor.SetPeriodic(true);
    editor.SetDayCount(3);
    // A copy starts without the seeded intervals and gains none when days are added.
    EXPECT_EQ(Spans(editor.Intervals()), QStringList({"480-1020:0"}));
}

TEST_F(PatternEditorTest, ShorteningDropsTheIntervalsFromTheFirstThatNoLongerFits) {
    TPatternEditor editor(emEdit);
    editor.SetPeriodic(true);
    editor.SetDayCount(5);
    for (const TMinuteInterval interval :
         {TMinuteInterval{480, 1020}, {1920, 2460}, {3360, 3900}, {4260, 4400}, {4800, 5340}})
        editor.Intervals().Add(interval, 0, 0);

    // The new axis ends at 3 * 1440 = 4320. 4260-4400 runs past it, so it and every later interval
    // are dropped, even though it starts inside the third day.
    editor.SetDayCount(3);
    EXPECT_EQ(editor.Intervals().MaxTime(), 4320);
    EXPECT_EQ(Spans(editor.Intervals()), QStringList({"480-1020:0", "1920-2460:0", "3360-3900:0"}));
    // Day counts of 41 and 1 are refused with ERangeError.
    EXPECT_THROW(editor.SetDayCount(41), ERangeError);
    EXPECT_THROW(editor.SetDayCount(1), ERangeError);
}

TEST_F(PatternTest, SwitchingToOrdinaryKeepsTheFirstDayAndSavesLengthOne) {
    // Saved as periodic, with one interval on each of two days.
    const int id = SaveNew("Двухдневка", [](TPatternEditor& editor) {
        editor.SetPeriodic(true);
        editor.Intervals().Clear();
        editor.Intervals().Add(480, 1020, 0);
        editor.Intervals().Add(1920, 2460, 0);
    });
    auto editor = fPatterns.OpenEditor(emEdit, id);
    ASSERT_TRUE(editor->Periodic());
    editor->SetPeriodic(false);
    // Only the first day's interval is kept; 1920-2460 lies in the second day.
    EXPECT_EQ(Spans(editor->Intervals()), QStringList({"480-1020:0"}));
    ASSERT_EQ(fPatterns.Save(*editor), crDone);

    // An ordinary pattern is stored with type D and length 1. The interval is stored as start 480
    // and length 1020 - 480 = 540.
    EXPECT_EQ(Committed("select SP_NAME,SP_TYPE,SP_LENGTH from W$SHEDULE_PATTERNS"),
              QStringList({"Двухдневка|D|1"}));
    EXPECT_EQ(Committed("select PT_START_TIME,PT_LENGTH,PT_TYPE from W$PATTERN_TIMES"),
              QStringList({"480|540|0"}));
}

TEST_F(PatternTest, SaveAndLoadRoundTripKeepsIntervalsAcrossMidnightAndReactions) {
    AddReactionChoices();
    const int id = SaveNew("Ночная смена", [](TPatternEditor& editor) {
        editor.SetPeriodic(true);
        editor.Intervals().Clear();
        // 22:00 of the first day to 02:00 of the second, as the time fields give it.
        editor.Intervals().Add(PatternFieldToMinutes(0, u"22:00"), PatternFieldToMinutes(1, u"02:00"), 0);
        editor.Intervals().Add(1560, 1620, 1);
        // AddReaction takes the holiday type and the choice index: type 3 gets choice 0 (id 2) and
        // type 0 gets choice 1 (id 1).
        ASSERT_TRUE(editor.AddReaction(3, 0));
        ASSERT_TRUE(editor.AddReaction(0, 1));
    });

    EXPECT_EQ(Committed("select SP_NAME,SP_TYPE,SP_LENGTH from W$SHEDULE_PATTERNS"),
              QStringList({"Ночная смена|P|2"}));
    // Intervals are stored as start and length: 1560 - 1320 = 240.
    EXPECT_EQ(Committed("select PT_START_TIME,PT_LENGTH,PT_TYPE from W$PATTERN_TIMES order by 1"),
              QStringList({"1320|240|0", "1560|60|1"}));
    EXPECT_EQ(Committed("select SDSP_HOLIDAY,SDSP_SD_ID from W$SDSP order by 1"),
              QStringList({"0|1", "3|2"}));

    auto editor = fPatterns.OpenEditor(emEdit, id);
    EXPECT_EQ(editor->Caption(), "Настройка шаблона расписания");
    EXPECT_EQ(editor->Name(), "Ночная смена");
    EXPECT_TRUE(editor->Periodic());
    EXPECT_EQ(editor->DayCount(), 2);
    EXPECT_EQ(editor->Intervals().MaxTime(), 2880);
    EXPECT_EQ(Spans(editor->Intervals()), QStringList({"1320-1560:0", "1560-1620:1"}));
    ASSERT_EQ(editor->Reactions().size(), 2u);
    const TPatternReaction& weekend = editor->Reactions()[0]; // by holiday type
    EXPECT_EQ(weekend.HolidayType, 0);
    EXPECT_EQ(weekend.ReactionName, "Короткая пятница");
    EXPECT_EQ(weekend.ReactionId, 1);
    EXPECT_EQ(weekend.ChoiceIndex, 1); // the choices are in name order: "Выходной" first
    EXPECT_EQ(editor->Reactions()[1].ChoiceIndex, 0);
}

TEST_F(PatternTest, EditReplacesIntervalsAndReactionsAndCopyMakesANewPattern) {
    AddReactionChoices();
    const int id = SaveNew("Офис", [](TPatternEditor& editor) {
        editor.Intervals().Add(540, 1080, 0);
        ASSERT_TRUE(editor.AddReaction(0, 0));
        ASSERT_TRUE(editor.AddReaction(1, 1));
    });

    auto editor = fPatterns.OpenEditor(emEdit, id);
    editor->SetName("Офис 2");
    // IndexbyMinutes(600) finds 540-1080, the only interval that covers minute 600, which leaves
    // the two seeded defaults.
    editor->Intervals().Delete(editor->Intervals().IndexbyMinutes(600));
    const int first[] = {0};
    // Row 0 holds the type-0 reaction, so only type 1 with id 1 is left.
    editor->DeleteReactions(first);
    ASSERT_EQ(fPatterns.Save(*editor), crDone);
    EXPECT_EQ(editor->PatternId(), id);
    EXPECT_EQ(Committed("select SP_NAME from W$SHEDULE_PATTERNS"), QStringList({"Офис 2"}));
    EXPECT_EQ(Committed("select PT_START_TIME,PT_LENGTH from W$PATTERN_TIMES order by 1"),
              QStringList({"0|60", "1380|60"}));
    EXPECT_EQ(Committed("select SDSP_HOLIDAY,SDSP_SD_ID from W$SDSP"), QStringList({"1|1"}));

    // A copy loads the stored pattern but saves it as a new one, with its own id and the same two
    // intervals.
    auto copy = fPatterns.OpenEditor(emAddCopy, id);
    EXPECT_EQ(copy->Caption(), "Настройка нового шаблона расписания");
    copy->SetName("Офис 3");
    ASSERT_EQ(fPatterns.Save(*copy), crDone);
    EXPECT_NE(copy->PatternId(), id);
    EXPECT_EQ(
        Committed(
            QStringLiteral("select count(*) from W$PATTERN_TIMES where PT_SP_ID=%1").arg(copy->PatternId())),
        QStringList({"2"}));
    EXPECT_EQ(fPatterns.Count(), 2); // the page's rows were read again
    EXPECT_GE(fPatterns.IndexOfId(copy->PatternId()), 0);
}

TEST_F(PatternTest, PatternWithoutIntervalsOrReactionsStoresItsRowOnly) {
    // Clearing leaves no intervals, and no reactions were added, so only the pattern row is
    // written.
    SaveNew("Пустой", [](TPatternEditor& editor) { editor.Intervals().Clear(); });
    EXPECT_EQ(CommittedCount("W$SHEDULE_PATTERNS"), 1);
    EXPECT_EQ(CommittedCount("W$PATTERN_TIMES"), 0);
    EXPECT_EQ(CommittedCount("W$SDSP"), 0);
}

TEST_F(PatternTest, TakenNameIsRefusedAndTheInputIsKeptForTheNextTry) {
    SaveNew("Офис", [](TPatternEditor&) {});
    auto editor = fPatterns.OpenEditor(emAdd);
    editor->SetName("Офис");
    editor->Intervals().Add(540, 1080, 0);

    EXPECT_EQ(fPatterns.Save(*editor), crRefused);
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text, "Шаблон с таким именем уже существует, измените имя.");
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconError | mbOK);
    // The refused save wrote nothing, so the stored times are still the first pattern's two
    // defaults.
    EXPECT_EQ(CommittedCount("W$SHEDULE_PATTERNS"), 1);
    EXPECT_EQ(CommittedCount("W$PATTERN_TIMES"), 2); // the first pattern's defaults only

    editor->SetName("Офис-2");
    EXPECT_EQ(fPatterns.Save(*editor), crDone);
    // The editor kept its input through the refusal: 2 stored before, plus 2 seeded and 540-1080,
    // gives 5.
    EXPECT_EQ(CommittedCount("W$PATTERN_TIMES"), 5);
}

TEST_F(PatternTest, NameWithApostropheIsStoredAndFoundAgain) {
    const QString name = QStringLiteral("Смена д'Артаньяна");
    const int id = SaveNew(name, [](TPatternEditor&) {});
    EXPECT_EQ(Committed("select SP_NAME from W$SHEDULE_PATTERNS"), QStringList({name}));
    ASSERT_EQ(fPatterns.Rows().size(), 1u);
    EXPECT_EQ(fPatterns.Rows()[0].Name, name);

    auto editor = fPatterns.OpenEditor(emEdit, id);
    EXPECT_EQ(editor->Name(), name);
    // The quotes, parenthesis, semicolon and comment marker are stored as typed; the check reads
    // back exactly the editor's name.
    editor->SetName("О'Нил'); --");
    ASSERT_EQ(fPatterns.Save(*editor), crDone);
    EXPECT_EQ(Committed("select SP_NAME from W$SHEDULE_PATTERNS"), QStringList({editor->Name()}));
}

TEST_F(PatternTest, FailedSaveLeavesTheStoredPatternAsItWas) {
    AddReactionChoices();
    const int id = SaveNew("Офис", [](TPatternEditor& editor) { ASSERT_TRUE(editor.AddReaction(0, 0)); });
    const QStringList times = Committed("select PT_START_TIME from W$PATTERN_TIMES order by 1");

    auto editor = fPatterns.OpenEditor(emEdit, id);
    editor->SetName("Офис 2");
    editor->Intervals().Clear();
    ASSERT_TRUE(editor->AddReaction(5, 1));
    // Another workstation deletes the chosen reaction while the dialog is open.
    Commit({"delete from W$SHORT_DAYS where SD_ID=1"});

    // The foreign key error caused by the deleted reaction comes out of Save as an EFbError, not
    // as a result code.
    try {
        fPatterns.Save(*editor);
        ADD_FAILURE() << "the save went through";
    } catch (const EFbError& error) {
        EXPECT_EQ(error.ErrorCode(), EFbError::ForeignKey);
    }
    // The whole save was undone: the old name, the old intervals and the original type-0 reaction
    // with id 2 are all still stored.
    EXPECT_EQ(Committed("select SP_NAME from W$SHEDULE_PATTERNS"), QStringList({"Офис"}));
    EXPECT_EQ(Committed("select PT_START_TIME from W$PATTERN_TIMES order by 1"), times);
    EXPECT_EQ(Committed("select SDSP_HOLIDAY,SDSP_SD_ID from W$SDSP"), QStringList({"0|2"}));
    EXPECT_EQ(fPatterns.Rows()[0].Name, "Офис"); // the page's rows were read again
}

TEST_F(PatternTest, ReactionTypesAreUniqueWithinAPattern) {
    AddReactionChoices();
    TPatternEditor editor(emAdd);
    // Load reads the reaction choices committed above through the page's statement.
    editor.Load(fQ);
    ASSERT_TRUE(editor.HasReactionChoices());
    ASSERT_TRUE(editor.AddReaction(3, 0));
    ASSERT_TRUE(editor.AddReaction(0, 1));

    // Type 3 is already held by row 0, so the add is refused with a warning and returns false.
    EXPECT_FALSE(editor.AddReaction(3, 1));
    EXPECT_FALSE(editor.ReplaceReaction(1, 3, 1)); // row 0 has type 3 already
    ASSERT_EQ(fBox.Shown.size(), 2u);
    EXPECT_EQ(fBox.Shown[0].Text, "Реакция на праздник типа 3 уже существует.");
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconWarning | mbOK);
    EXPECT_EQ(editor.Reactions().size(), 2u);

    EXPECT_TRUE(editor.ReplaceReaction(0, 3, 1)); // its own type is no clash
    EXPECT_EQ(editor.Reactions()[0].ReactionName, "Короткая пятница");
    EXPECT_EQ(editor.Reactions()[0].ReactionId, 1);
    // Only two choices exist, so choice index 2 is out of range.
    EXPECT_THROW(editor.AddReaction(4, 2), ERangeError); // no third choice

    const int both[] = {0, 1};
    editor.DeleteReactions(both);
    EXPECT_TRUE(editor.Reactions().empty());
}

TEST_F(PatternTest, WithoutReactionsTheTabHasNothingToOffer) {
    TPatternEditor editor(emAdd);
    editor.Load(fQ);
    // No rows were committed to W$SHORT_DAYS, so there is no choice to offer.
    EXPECT_FALSE(editor.HasReactionChoices());
}

TEST_F(PatternTest, InformationLineNamesTheHolidaysOfTheType) {
    // Type 2 is inserted out of date order, and its line lists the dates sorted.
    Commit({"insert into W$HOLIDAYS (HD_DATE,HD_TYPE) values ('07.01.2026',2)",
            "insert into W$HOLIDAYS (HD_DATE,HD_TYPE) values ('01.01.2026',2)",
            "insert into W$HOLIDAYS (HD_DATE,HD_TYPE) values ('08.03.2026',1)"});
    TPatternEditor editor(emAdd);
    editor.Load(fQ);
    // Type 0 and a negative type give the same fixed text, and a type with no stored dates gets a
    // text of its own.
    const struct {
        int Type;
        const char* Line;
    } cases[] = {
        {0, "Праздник типа 0 - это суббота и воскресенье вместе."},
        {-1, "Праздник типа 0 - это суббота и воскресенье вместе."},
        {2, "Праздники типа 2: 01.01.2026, 07.01.2026."},
        {1, "Праздники типа 1: 08.03.2026."},
        {5, "Праздников типа 5 еще нет."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor.ReactionInformationLine(c.Type), QString::fromUtf8(c.Line)) << c.Type;
}

TEST_F(PatternEditorTest, EmptyNameKeepsTheDialogOpen) {
    TPatternEditor editor(emAdd);
    // The empty name is refused with a warning, and the dialog stays open.
    EXPECT_FALSE(editor.CheckCanClose());
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text, "Необходимо ввести название шаблона");
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconWarning | mbOK);
    editor.SetName("Офис");
    EXPECT_TRUE(editor.CheckCanClose());
    // A successful check shows no further message.
    EXPECT_EQ(fBox.Shown.size(), 1u);
}

TEST_F(PatternTest, PageListsPatternsWithTheirTypeAndDeletesThem) {
    const int ordinary = SaveNew("Офис", [](TPatternEditor&) {});
    const int periodic = SaveNew("Сутки через двое", [](TPatternEditor& editor) {
        editor.SetPeriodic(true);
        editor.SetDayCount(3);
    });
    const int third = SaveNew("Третий", [](TPatternEditor&) {});
    fPatterns.Load();
    ASSERT_EQ(fPatterns.Count(), 3);
    // IndexOfId gives the position of a pattern id among the page's rows.
    const TPatternListRow& row = fPatterns.Rows()[static_cast<std::size_t>(fPatterns.IndexOfId(periodic))];
    EXPECT_EQ(row.Name, "Сутки через двое");
    // TypeText turns the stored type into display text, and the length is the day count, 3.
    EXPECT_EQ(TPatternList::TypeText(row.Type), "Периодичное");
    EXPECT_EQ(row.Length, 3);
    EXPECT_EQ(TPatternList::TypeText(
                  fPatterns.Rows()[static_cast<std::size_t>(fPatterns.IndexOfId(ordinary))].Type),
              "Обычное");

    const int two[] = {ordinary, periodic};
    // Delete takes several ids at once and returns crDone for each batch.
    EXPECT_EQ(fPatterns.Delete(two), crDone);
    const int one[] = {third};
    EXPECT_EQ(fPatterns.Delete(one), crDone);
    EXPECT_EQ(fPatterns.Count(), 0);
    EXPECT_EQ(CommittedCount("W$SHEDULE_PATTERNS"), 0);
    EXPECT_EQ(CommittedCount("W$PATTERN_TIMES"), 0); // the intervals go with their pattern
}

TEST_F(PatternTest, PatternInUseIsNotDeletedAndThePageIsReadAgain) {
    const int id = SaveNew("Офис", [](TPatternEditor&) {});
    // A committed work group refers to the pattern, so the database refuses to delete it.
    Commit({QStringLiteral(
                "insert into WORKGROUPS (WG_NAME,WG_SP_ID,WG_START) values ('Бухгалтерия',%1,'01.01.2026')")
                .arg(id)});
    const int ids[] = {id};
    // The error is thrown, and the page still lists the pattern, which is still stored.
    EXPECT_THROW(fPatterns.Delete(ids), EFbError);
    EXPECT_EQ(fPatterns.Count(), 1);
    EXPECT_EQ(CommittedCount("W$SHEDULE_PATTERNS"), 1);
    // The page's transaction still works.
    EXPECT_GT(SaveNew("Второй", [](TPatternEditor&) {}), 0);
}

TEST_F(PatternTest, ChangeByAnotherWorkstationEndsInTheMessageAndTheReload) {
    const int id = SaveNew("Офис", [](TPatternEditor&) {});
    // A page of its own, built with the counting reload step, so the test can see that the reload
    // ran once.
    TPatternList page(&fQ, CountedReload());
    page.Load();
    auto editor = page.OpenEditor(emEdit, id);
    editor->SetName("Офис (мой)");

    // The other workstation renames the same row on its own attachment and commits, so the page's
    // update of that row conflicts.
    CommitFromAnotherWorkstation(
        QStringLiteral("update W$SHEDULE_PATTERNS set SP_NAME='Офис (чужой)' where SP_ID=%1").arg(id));

    // The conflict comes back as crConflict with the conflict text in an error box. The reload
    // runs once and the rows are read again, so the other name is shown. Nothing of the editor's
    // change is stored: the pattern times are still the two seeded defaults.
    EXPECT_EQ(page.Save(*editor), crConflict);
    ASSERT_EQ(fBox.Shown.size(), 1u);
    EXPECT_EQ(fBox.Shown[0].Text, UpdateConflictText());
    EXPECT_EQ(fBox.Shown[0].Flags, mbIconError | mbOK);
    EXPECT_EQ(fReloads, 1);
    ASSERT_EQ(page.Count(), 1);
    EXPECT_EQ(page.Rows()[0].Name, "Офис (чужой)"); // read again after the reload
    EXPECT_EQ(Committed("select SP_NAME from W$SHEDULE_PATTERNS"), QStringList({"Офис (чужой)"}));
    EXPECT_EQ(CommittedCount("W$PATTERN_TIMES"), 2);
}

TEST(PatternTimes, FieldsShowTheTimeOfDayAndKeepTheDayBeside) {
    const struct {
        int Minute;
        int Day;
        const char* Text;
    } cases[] = {
        {0, 0, "00:00"}, {1439, 0, "23:59"}, {1440, 1, "00:00"}, {1500, 1, "01:00"}, {4319, 2, "23:59"}};
    for (const auto& c : cases) {
        // The day is the minute divided by 1440, and the text is the time within that day: 4319 is
        // day 2 and 4319 - 2880 = 1439 minutes, which is 23:59. Each field turns back into the
        // same minute.
        const TPatternTimeField field = PatternTimeToField(c.Minute);
        EXPECT_EQ(field.Day, c.Day) << c.Minute;
        EXPECT_EQ(field.Text, c.Text) << c.Minute;
        EXPECT_EQ(PatternFieldToMinutes(field.Day, field.Text), c.Minute);
    }
    // A minute part of 75 is not accepted and throws EConvertError.
    EXPECT_THROW(PatternFieldToMinutes(0, u"12:75"), EConvertError);
}

TEST(PatternTimes, SelectionShowsAnIntervalOrAGap) {
    TIntervalList list(1440, 5);
    list.Add(480, 1020, 0);
    // With inside set, index 0 shows the interval itself, and that interval can be changed.
    const TIntervalSelection interval = SelectionFields(list, 0, true);
    EXPECT_EQ(interval.Shown, (TMinuteInterval{480, 1020}));
    EXPECT_TRUE(interval.CanChange);
    // Without inside, index 1 shows the gap before element 1, here from 1020 to the axis end 1440,
    // and the gap cannot be changed.
    const TIntervalSelection gap = SelectionFields(list, 1, false);
    EXPECT_EQ(gap.Shown, (TMinuteInterval{1020, 1440}));
    EXPECT_FALSE(gap.CanChange);
    // Index -1 shows nothing.
    EXPECT_FALSE(SelectionFields(list, -1, false).Shown.has_value());
}

TEST(TemplatePages, PageWithoutStatementIsRefused) {
    try {
        // A page built without a statement is refused in its constructor.
        TPatternList list(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const ETemplateError& error) {
        EXPECT_EQ(error.Message(), "Требуется IBSQL");
    }
}

} // namespace
