// Holiday reactions: the time fields, the action codes, saving and loading with the special
// schedules, and the reaction page.
#include "test_patternfixture.h"

#include "reactionlist.h"

namespace {

TEST(ReactionTime, FieldAcceptsATimeOfDayOnly) {
    const struct {
        const char* Text;
        int Minutes;
    } accepted[] = {{"08:30", 510}, {" 8:30", 510}, {"9:05", 545}, {" 0:00", 0}, {"23:59", 1439}};
    for (const auto& c : accepted)
        EXPECT_EQ(ReactionTimeFromText(QString::fromUtf8(c.Text)), c.Minutes) << c.Text;

    for (const char* refused : {"24:00", "25:10", "7:60", "7:", "", "  :  ", "ab:cd"})
        ExpectError<ETemplateError>([refused] { ReactionTimeFromText(QString::fromUtf8(refused)); },
                                    "Требуется ввести время.");
}

// Checks that enum order, the stored one-letter codes and the two capability queries stay in step:
// the item index picks the letter in codes, e.g. raCloseAt is stored as 'C'.
TEST(ReactionActions, ItemsAndStoredCodesCorrespond) {
    const char16_t codes[] = u"NHELCOVWI";
    for (int item = 0; item < kReactionActionCount; ++item) {
        const auto action = static_cast<TReactionAction>(item);
        EXPECT_EQ(ReactionActionCode(action), QChar(codes[item]));
        EXPECT_EQ(ReactionActionOfCode(codes[item]), action);
        // Items 2 to 5 carry a time of day and items from 6 on a special schedule; raCloseAt ('C')
        // uses a time and no schedule, which is why the next test stores none for it.
        EXPECT_EQ(ReactionActionUsesTime(action), item >= 2 && item <= 5) << item;
        EXPECT_EQ(ReactionActionUsesSchedule(action), item >= 6) << item;
    }
    // An unknown letter maps back to raNone instead of failing, which the loading test below
    // relies on.
    EXPECT_EQ(ReactionActionOfCode(u'X'), raNone);
    EXPECT_EQ(ReactionActionText(raCloseAt), "Закрытие в");
    EXPECT_EQ(ReactionActionText(raInsertSpecial), "ВСТАВИТЬ день с особым расписанием");
}

// Fixture giving a reaction list on TemplatesTest's statement fQ, so each save can be checked at
// once with Committed queries.
class ReactionTest : public TemplatesTest {
protected:
    // Ordered by day letter, then start, so comparisons do not depend on the order rows were
    // written.
    QStringList SpecialRows() {
        return Committed("select SDT_DAY,SDT_START,SDT_LENGTH,SDT_TYPE from W$SHORT_DAY_TIMES order by 1,2");
    }

    TReactionList fReactions{&fQ};
};

// Each day is stored as an action code plus a time column, and intervals go to a separate table
// keyed by day letter.
TEST_F(ReactionTest, ActionsTimesAndSpecialSchedulesAreStoredAndReadBack) {
    auto editor = fReactions.OpenEditor(emAdd);
    EXPECT_EQ(editor->Caption(), "Настройка новой реакции на праздник");
    editor->SetName("Сокращенный день");
    TReactionDay& before = editor->Day(rdBefore);
    before.Action = raCloseAt;
    before.Time = ReactionTimeFromText(u"15:00");
    before.Schedule().Add(600, 700, 0); // kept in memory, not stored: "Закрытие в" uses none
    TReactionDay& holiday = editor->Day(rdHoliday);
    holiday.Action = raSpecial;
    holiday.Time = 300; // not stored: "Использовать особое расписание" uses no time
    holiday.Schedule().Add(540, 780, 0);
    holiday.Schedule().Add(780, 840, 1);
    editor->Day(rdAfter).Action = raStartLater;
    editor->Day(rdAfter).Time = 60;
    ASSERT_EQ(fReactions.Save(*editor), crDone);

    // Times are written only for actions that use one: before keeps 15*60=900 and after keeps 60,
    // while the holiday's 300 is stored as 0 because raSpecial ('W') takes no time.
    EXPECT_EQ(
        Committed("select SD_NAME,SD_BEFORE,SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,SD_HOLIDAY,SD_HOLIDAY_TIME "
                  "from W$SHORT_DAYS"),
        QStringList({"Сокращенный день|C|900|L|60|W|0"}));
    // Intervals are stored as start and length: 540-780 becomes 540|240 and 780-840 becomes
    // 780|60; the before day's 600-700 is absent because its action uses no schedule.
    EXPECT_EQ(SpecialRows(), QStringList({"H|540|240|0", "H|780|60|1"}));
    ASSERT_EQ(fReactions.Count(), 1);
    EXPECT_EQ(fReactions.IndexOfId(editor->ReactionId()), 0);

    // Reading back rebuilds each end as start plus length (540+240=780), and the before day's
    // schedule comes back empty.
    auto loaded = fReactions.OpenEditor(emEdit, editor->ReactionId());
    EXPECT_EQ(loaded->Caption(), "Настройка реакции на праздник");
    EXPECT_EQ(loaded->Name(), "Сокращенный день");
    EXPECT_EQ(loaded->Day(rdBefore).Action, raCloseAt);
    EXPECT_EQ(loaded->Day(rdBefore).Time, 900);
    EXPECT_EQ(loaded->Day(rdBefore).Schedule().Count(), 0);
    EXPECT_EQ(loaded->Day(rdAfter).Action, raStartLater);
    EXPECT_EQ(loaded->Day(rdHoliday).Action, raSpecial);
    ASSERT_EQ(loaded->Day(rdHoliday).Schedule().Count(), 2);
    EXPECT_EQ(loaded->Day(rdHoliday).Schedule().GetInterval(0), (TMinuteInterval{540, 780}));
    EXPECT_EQ(loaded->Day(rdHoliday).Schedule().GetIntervalType(1), 1);
}

TEST_F(ReactionTest, EditRewritesTheSpecialSchedulesInDayOrder) {
    auto editor = fReactions.OpenEditor(emAdd);
    editor->SetName("Особый");
    editor->Day(rdHoliday).Action = raSpecial;
    editor->Day(rdHoliday).Schedule().Add(540, 780, 0);
    ASSERT_EQ(fReactions.Save(*editor), crDone);

    auto edited = fReactions.OpenEditor(emEdit, editor->ReactionId());
    // Switching the holiday to raDayOff drops its stored interval; the new rows for before (B) and
    // after (A) replace it.
    edited->Day(rdHoliday).Action = raDayOff; // its schedule is no longer stored
    edited->Day(rdBefore).Action = raInsertSpecial;
    edited->Day(rdBefore).Schedule().Add(0, 60, 1);
    edited->Day(rdAfter).Action = raSpecialIfWork;
    edited->Day(rdAfter).Schedule().Add(600, 900, 0);
    ASSERT_EQ(fReactions.Save(*edited), crDone);

    EXPECT_EQ(Committed("select SD_BEFORE,SD_AFTER,SD_HOLIDAY from W$SHORT_DAYS"), QStringList({"I|V|H"}));
    // Ordering the day letters descending puts B ahead of A, and the holiday's 540 row is gone.
    EXPECT_EQ(Committed("select SDT_DAY,SDT_START from W$SHORT_DAY_TIMES order by 1 desc"),
              QStringList({"B|0", "A|600"}));
}

TEST_F(ReactionTest, UnknownStoredCodeShowsAsNone) {
    // A row written outside the editor, with a code no action has.
    Commit({"insert into W$SHORT_DAYS (SD_ID,SD_NAME,SD_BEFORE,SD_BEFORE_TIME) values (7,'Старая','X',30)"});
    auto editor = fReactions.OpenEditor(emEdit, 7);
    EXPECT_EQ(editor->Day(rdBefore).Action, raNone);
    EXPECT_EQ(editor->Day(rdBefore).Time, 30); // shown in the time fields all the same
}

// 1440 minutes is a whole day, one past the largest time the field accepts; Save raises the
// time-field error before anything is written.
TEST_F(ReactionTest, TimeOfADayOrMoreIsNotSaved) {
    auto editor = fReactions.OpenEditor(emAdd);
    editor->SetName("Поздно");
    editor->Day(rdAfter).Action = raOpenAt;
    editor->Day(rdAfter).Time = 1440;
    ExpectError<ETemplateError>([&] { fReactions.Save(*editor); }, "Требуется ввести время.");
    EXPECT_EQ(CommittedCount("W$SHORT_DAYS"), 0);
}

TEST_F(ReactionTest, TakenNameIsRefusedAndApostrophesAreKept) {
    const QString name = QStringLiteral("Д'Артаньян");
    auto first = fReactions.OpenEditor(emAdd);
    first->SetName(name);
    ASSERT_EQ(fReactions.Save(*first), crDone);
    // The apostrophe is read back unchanged from the stored name.
    EXPECT_EQ(Committed("select SD_NAME from W$SHORT_DAYS"), QStringList({name}));

    // An emAddCopy editor starts from the source reaction's values, name included, so saving it
    // unchanged ends in crRefused with a message and no new row; after renaming, it is inserted
    // under a new id.
    auto copy = fReactions.OpenEditor(emAddCopy, first->ReactionId());
    EXPECT_EQ(copy->Name(), name);
    copy->Day(rdHoliday).Action = raDayOff;
    EXPECT_EQ(fReactions.Save(*copy), crRefused);
    EXPECT_EQ(fBox.Texts(), QStringList({"Реакция с таким именем уже существует, измените имя."}));
    EXPECT_EQ(CommittedCount("W$SHORT_DAYS"), 1);

    copy->SetName(name + " 2");
    ASSERT_EQ(fReactions.Save(*copy), crDone);
    EXPECT_NE(copy->ReactionId(), first->ReactionId());
    EXPECT_EQ(fReactions.Count(), 2);
}

// With no name, CheckCanClose returns false after a warning box with an OK button; no database is
// used here.
TEST(ReactionEditor, EmptyNameKeepsTheDialogOpen) {
    TScriptedMessageBox box;
    TMessageBoxHostScope scope(box);
    TReactionEditor editor(emAdd);
    EXPECT_FALSE(editor.CheckCanClose());
    EXPECT_EQ(box.Texts(), QStringList({"Требуется ввести название реакции"}));
    EXPECT_EQ(box.Shown[0].Flags, mbIconWarning | mbOK);
}

// Reaction 1 owns the one special-schedule row and the pattern binding in W$SDSP, so deleting ids
// 1 and 3 must remove those as well and leave only reaction 2.
TEST_F(ReactionTest, DeletedReactionsTakeTheirSchedulesAndPatternBindingsAlong) {
    Commit({"insert into W$SHORT_DAYS (SD_ID,SD_NAME,SD_HOLIDAY) values (1,'Первая','W')",
            "insert into W$SHORT_DAYS (SD_ID,SD_NAME) values (2,'Вторая')",
            "insert into W$SHORT_DAYS (SD_ID,SD_NAME) values (3,'Третья')",
            "insert into W$SHORT_DAY_TIMES (SDT_SD_ID,SDT_DAY,SDT_START,SDT_LENGTH) values (1,'H',540,240)",
            "insert into W$SHEDULE_PATTERNS (SP_ID,SP_NAME) values (1,'Офис')",
            "insert into W$SDSP (SDSP_SP_ID,SDSP_HOLIDAY,SDSP_SD_ID) values (1,0,1)"});
    // Load rereads the rows committed straight into the tables above.
    fReactions.Load();
    ASSERT_EQ(fReactions.Count(), 3);
    EXPECT_EQ(fReactions.Rows()[0].Name, "Вторая"); // name order

    const int ids[] = {1, 3};
    EXPECT_EQ(fReactions.Delete(ids), crDone);
    EXPECT_EQ(Committed("select SD_NAME from W$SHORT_DAYS"), QStringList({"Вторая"}));
    EXPECT_EQ(CommittedCount("W$SHORT_DAY_TIMES"), 0);
    EXPECT_EQ(CommittedCount("W$SDSP"), 0);
    EXPECT_EQ(fReactions.Count(), 1);
}

} // namespace
