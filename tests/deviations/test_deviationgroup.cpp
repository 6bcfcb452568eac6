/*
 * Tests entering one deviation for a whole group of people through the fixture's page statement.
 * EnterDeviationForGroup writes people in list order and stops at the first failing write. It
 * returns who was entered, who was not and the error text, and Report joins these into one
 * message. The operator's right and the input are checked before any write, so a refusal leaves
 * both lists empty. Results are read through Committed on a separate attachment, so only committed
 * rows count.
 */
#include "deviationgroup.h"

#include "deviationfixture.h"

#include <algorithm>

namespace {

// Ids keeps the order of the people, so comparisons also check the order of Entered and
// NotEntered.
std::vector<int> Ids(const std::vector<TGroupPerson>& people) {
    std::vector<int> ids;
    for (const TGroupPerson& person : people)
        ids.push_back(person.Id);
    return ids;
}

} // namespace

// Five people, the third of whom cannot get a deviation (the database has no such person): the
// first two are written and committed, the rest not; the report names both groups.
TEST_F(DeviationsTest, GroupEntryStopsAtTheFirstFailureAndKeepsWhatWasWritten) {
    const QStringList ids =
        Committed(QStringLiteral("select first 4 OW_ID from OWNER where OW_ARCHIVE=0 order by OW_ID"));
    ASSERT_EQ(ids.size(), 4);
    // The third person breaks the foreign key on OD_OW_ID. The two people after it are not
    // attempted and land in NotEntered together with it.
    const std::vector<TGroupPerson> people = {
        {ids[0].toInt(), "Первый П.П."},    {ids[1].toInt(), "Второй В.В."}, {999999, "Пропавший П.П."},
        {ids[2].toInt(), "Четвертый Ч.Ч."}, {ids[3].toInt(), "Пятый П.П."},
    };
    const TDeviationOperator kadry = Operator("KADRY");
    const TGroupEntryResult result =
        EnterDeviationForGroup(fQ, kadry, people, Input(2, At(1, 3, 2027, 9), At(5, 3, 2027, 18), true));

    EXPECT_EQ(Ids(result.Entered), (std::vector{people[0].Id, people[1].Id}));
    EXPECT_EQ(Ids(result.NotEntered), (std::vector{999999, people[3].Id, people[4].Id}));
    EXPECT_FALSE(result.Conflict);
    EXPECT_TRUE(result.Error.contains("FOREIGN KEY")) << result.Error.toStdString();
    EXPECT_EQ(result.Report(), result.Error + "\nОтклонение внесено для: Первый П.П., Второй В.В." +
                                   "\nОтклонение не внесено для: Пропавший П.П., Четвертый Ч.Ч., Пятый П.П.");
    // Both committed rows carry type 2, the span from 09:00 on 1 March to 18:00 on 5 March,
    // work-only 1 and the operator's OwnerID as creator.
    EXPECT_EQ(
        Committed("select OD_OW_ID, OD_DV_ID, OD_START, OD_FINISH, OD_WORKONLY, OD_CREATOR_ID "
                  "from OWNERDEVIATIONS order by OD_OW_ID"),
        (QStringList{
            ids[0] + "|2|01.03.2027 09:00:00|05.03.2027 18:00:00|1|" + QString::number(kadry.OwnerID),
            ids[1] + "|2|01.03.2027 09:00:00|05.03.2027 18:00:00|1|" + QString::number(kadry.OwnerID)}));

    // The statement's transaction goes on: the rest can be entered afterwards.
    const std::vector<TGroupPerson> rest = {people[3], people[4]};
    const TGroupEntryResult second =
        EnterDeviationForGroup(fQ, kadry, rest, Input(2, At(1, 3, 2027, 9), At(5, 3, 2027, 18)));
    EXPECT_EQ(Ids(second.Entered), Ids(rest));
    EXPECT_TRUE(second.NotEntered.empty());
    // With no failure, Report is empty.
    EXPECT_EQ(second.Report(), "");
    EXPECT_EQ(CommittedDeviations(), 4);
    // Neither call asked anything through a message box.
    EXPECT_TRUE(fBox.Shown.empty());
}

// Refusals come before anyone is written: without the right to enter deviations nothing happens at
// all; a non-employee and bad input are refused.
TEST_F(DeviationsTest, GroupEntryRefusalsWriteNothing) {
    const std::vector<TGroupPerson> people = {{fPerson, "А"}, {fOther, "Б"}};
    struct TCase {
        const char* Login;
        TDeviationInput Input;
        QString Refusal;
    };
    // BUH and VIEWER expect no exception yet both lists stay empty, so lacking the right quietly
    // enters nothing. VIEWER's start equals its finish and still raises nothing, so the right is
    // checked before the input. A non-employee, a finish not after the start, and type 0 each
    // raise EDeviationError with the text shown.
    const TCase cases[] = {
        {"BUH", Input(1, At(1, 3, 2027), At(2, 3, 2027)), "<none>"},
        {"VIEWER", Input(1, At(1, 3, 2027), At(1, 3, 2027)), "<none>"},
        {"OHRANA", Input(1, At(1, 3, 2027), At(2, 3, 2027)), NotAnEmployeeText()},
        {"TABEL", Input(1, At(2, 3, 2027), At(1, 3, 2027)), "Конец отклонения должен быть позже начала"},
        {"TABEL", Input(0, At(1, 3, 2027), At(2, 3, 2027)), "Необходимо выбрать тип отклонения"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Login);
        TGroupEntryResult result;
        EXPECT_EQ(Refusal([&] { result = EnterDeviationForGroup(fQ, Operator(c.Login), people, c.Input); }),
                  c.Refusal);
        EXPECT_TRUE(result.Entered.empty());
        EXPECT_TRUE(result.NotEntered.empty());
        EXPECT_EQ(result.Report(), "");
    }
    // No case left a committed deviation behind.
    EXPECT_EQ(CommittedDeviations(), 0);
}
