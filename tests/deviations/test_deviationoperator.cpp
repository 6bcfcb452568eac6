#include "deviationfixture.h"
#include "deviationlock.h"
#include "persondeviations.h"

namespace {

// A marker in the case table for the not-an-employee refusal, whose real text has two lines and is
// read from NotAnEmployeeText().
const char* const kNotEmployee = "<not an employee>";

QString Expected(const char* text) {
    if (!text)
        return QStringLiteral("<none>");
    return qstrcmp(text, kNotEmployee) == 0 ? NotAnEmployeeText() : QString::fromUtf8(text);
}

} // namespace

// Every demo operator against every write: which go through and which are refused with which text;
// the buttons the operator gets on one unlocked row.
TEST_F(DeviationsTest, DemoOperatorsWriteWithTheirRightsOnly) {
    struct TCase {
        const char* Login;
        const char* Add;    // refusal text, nullptr when written
        const char* Lock;   // of an unlocked row
        const char* Unlock; // of a locked row
        const char* LockByDate;
        // The order is Add, Replace, Delete, Lock, Unlock. Unlock is false for every login because
        // the current row is unlocked and alone.
        TDeviationButtons Buttons; // on one unlocked row, current and selected
    };
    const char* const noEdit = "У Вас нет прав на ввод отклонений.";
    const char* const noLock = "У Вас нет прав на блокировку отклонений.";
    const char* const noUnlock = "У Вас нет прав на разблокировку отклонений.";
    const char* const noByDate = "У Вас нет прав на блокировку по времени.";
    // BUH may not add but may lock, so Lock is its only button. OHRANA is refused everything with
    // the not-an-employee text, although it holds the edit right.
    const TCase cases[] = {
        {"ADMIN", nullptr, nullptr, nullptr, nullptr, {true, true, true, true, false}},
        {"KADRY", nullptr, nullptr, nullptr, noByDate, {true, true, true, true, false}},
        {"TABEL", nullptr, noLock, noUnlock, noByDate, {true, true, true, false, false}},
        {"BUH", noEdit, nullptr, noUnlock, nullptr, {false, false, false, true, false}},
        {"VIEWER", noEdit, noLock, noUnlock, noByDate, {}},
        {"OHRANA", kNotEmployee, kNotEmployee, kNotEmployee, kNotEmployee, {}},
    };
    const TDeviationInput input = Input(2, At(1, 3, 2027, 8), At(2, 3, 2027, 17));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Login);
        // Fresh rows on each pass, so an earlier login's lock or unlock does not change what the
        // next login finds.
        const int unlocked = StoredDeviation(fPerson, At(1, 2, 2027), At(2, 2, 2027));
        const int locked = StoredDeviation(fPerson, At(3, 2, 2027), At(4, 2, 2027), true);
        const TDeviationOperator op = Operator(c.Login);
        TPersonDeviations deviations(fQ, fPerson, op);
        deviations.Load();
        // Kept so the Add check can expect one more row when it goes through and none when it is
        // refused.
        const int before = deviations.Count();

        EXPECT_EQ(deviations.Buttons(deviations.IndexOfId(unlocked), 1), c.Buttons);
        EXPECT_EQ(Refusal([&] { EXPECT_TRUE(deviations.Add(input)); }), Expected(c.Add));
        EXPECT_EQ(deviations.Count(), before + (c.Add ? 0 : 1));
        EXPECT_EQ(Refusal([&] { EXPECT_TRUE(deviations.Lock(std::vector{unlocked})); }), Expected(c.Lock));
        EXPECT_EQ(deviations.Rows()[deviations.IndexOfId(unlocked)].Locked, c.Lock == nullptr);
        EXPECT_EQ(Refusal([&] { EXPECT_TRUE(deviations.Unlock(std::vector{locked})); }), Expected(c.Unlock));
        EXPECT_EQ(deviations.Rows()[deviations.IndexOfId(locked)].Locked, c.Unlock != nullptr);
        // Nothing ends before 01.01.2000, so a permitted lock by date counts 0 rows; only the
        // right check is under test here.
        EXPECT_EQ(
            Refusal([&] { EXPECT_EQ(LockDeviationsByDate(fQ, op, lbEndingBefore, QDate(2000, 1, 1)), 0); }),
            Expected(c.LockByDate));
    }
    // Refusals reach the operator through Refusal, so no message box was opened.
    EXPECT_TRUE(fBox.Shown.empty());
}

// The operator of a login: the person the account is linked to, that person's work site and
// department, the rights of the mask; logins compared as the database stores them (upper case).
TEST_F(DeviationsTest, LoadsTheOperatorOfALogin) {
    const QStringList stored = Committed("select OW_ID, OW_WS_ID, OW_SDV_ID from OPERATOR join OWNER on "
                                         "(OW_ID=OP_OW_ID) where OP_LOGIN='KADRY'");
    ASSERT_EQ(stored.size(), 1);
    const QStringList place = stored.front().split(u'|');
    // A NULL work site or department maps to -1, the operator's value for "none".
    const auto orMinusOne = [](const QString& field) { return field == "NULL" ? -1 : field.toInt(); };

    // The login is given in lower case and still found.
    const TDeviationOperator op = Operator("kadry");
    EXPECT_EQ(op.OwnerID, place[0].toInt());
    EXPECT_EQ(op.WorksiteID, orMinusOne(place[1]));
    EXPECT_EQ(op.SubdivisionID, orMinusOne(place[2]));
    EXPECT_NE(op.SubdivisionID, -1);
    // KADRY holds no lock-by-date right, which matches its refusal in the test above.
    EXPECT_EQ(op.Rights, orViewDeviations | orEditDeviations | orLockDeviations | orUnlockDeviations);

    // Without departments the department is not asked for.
    EXPECT_EQ(LoadDeviationOperator(fQ, "KADRY", false).SubdivisionID, -1);

    const TDeviationOperator guard = Operator("OHRANA");
    EXPECT_FALSE(guard.IsEmployee());
    EXPECT_EQ(guard.WorksiteID, -1);
    EXPECT_EQ(guard.SubdivisionID, -1);
    // Not being an employee outweighs holding the right, as the refusal texts of OHRANA show.
    EXPECT_TRUE(guard.Can(orEditDeviations));
}

TEST_F(DeviationsTest, UnknownArchivedAndStrangeLoginsAreNotFound) {
    // Archiving TABEL is committed elsewhere, so the page's transaction is restarted to see it.
    CommitFromAnotherWorkstation("update OPERATOR set OP_ARCHIVE=1 where OP_LOGIN='TABEL'");
    RestartPageTransaction();
    for (const char* login : {"NOBODY", "TABEL", "", "ADMIN' or '1'='1"}) {
        SCOPED_TRACE(login);
        EXPECT_EQ(Refusal([&] { Operator(login); }), QStringLiteral("Оператор %1 не найден.").arg(login));
    }
}

// FromOptions copies the session's person, site and department; the rights are whatever
// OperatorRightsFromMask made of the mask.
TEST(DeviationOperator, FromOptionsTakesTheSessionValues) {
    TGlobalOptions options;
    options.OperatorOwnerID = 12;
    options.OperatorWorksiteID = 3;
    options.OperatorSubdivisionID = 7;
    options.OperatorRights = OperatorRightsFromMask(8 | 64);
    const TDeviationOperator op = TDeviationOperator::FromOptions(options);
    EXPECT_EQ(op.OwnerID, 12);
    EXPECT_EQ(op.WorksiteID, 3);
    EXPECT_EQ(op.SubdivisionID, 7);
    EXPECT_EQ(op.Rights, orViewDeviations | orLockDeviations | orLockByDate);
}

// The employee check comes before the right, and an employee is refused with the missing right.
TEST(DeviationOperator, RefusalTexts) {
    const QStringList lines = NotAnEmployeeText().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Оператор не являющийся сотрудником не может работать с отклонениями.");
    EXPECT_FALSE(lines[1].isEmpty());

    // A default operator is no employee, so even with every right both checks give the
    // not-an-employee text.
    TDeviationOperator nobody;
    nobody.Rights = OperatorRightsFromMask(0xFF);
    EXPECT_EQ(Refusal([&] { RequireRight(nobody, orViewDeviations); }), NotAnEmployeeText());
    EXPECT_EQ(Refusal([&] { RequireEmployee(nobody); }), NotAnEmployeeText());

    TDeviationOperator employee;
    // OwnerID 5 makes an employee who holds no rights.
    employee.OwnerID = 5;
    const std::pair<TOperatorRight, const char*> rights[] = {
        {orViewDeviations, "У Вас нет прав на просмотр отклонений."},
        {orEditDeviations, "У Вас нет прав на ввод отклонений."},
        {orLockDeviations, "У Вас нет прав на блокировку отклонений."},
        {orUnlockDeviations, "У Вас нет прав на разблокировку отклонений."},
        {orLockByDate, "У Вас нет прав на блокировку по времени."},
    };
    // Each right is refused with its own text while it is missing, and passes when it is the only
    // right held.
    for (const auto& [right, text] : rights) {
        EXPECT_EQ(Refusal([&] { RequireRight(employee, right); }), text);
        TDeviationOperator allowed = employee;
        allowed.Rights = right;
        EXPECT_EQ(Refusal([&] { RequireRight(allowed, right); }), "<none>");
    }
}
