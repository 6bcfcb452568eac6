#include "deviationlock.h"

#include "deviationfixture.h"
#include "persondeviations.h"

// Locking up to 01.03: "ending before" takes what ends at 00:00 of the day or earlier, "starting
// before" what starts before 00:00; rows already locked are neither counted nor written.
TEST_F(DeviationsTest, LockByDateAtTheBorderOfTheDay) {
    struct TCase {
        TLockByDateMode Mode;
        const char* Locked; // the rows locked afterwards, by name
        int Count;
    };
    const TCase cases[] = {
        {lbEndingBefore, "ended 28.02 23:00|ends 01.03 00:00|was locked", 2},
        {lbStartingBefore, "ended 28.02 23:00|ends 01.03 00:00|ends 01.03 00:01|was locked", 3},
    };
    const TDeviationOperator admin = Operator("ADMIN");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode == lbEndingBefore ? "ending before" : "starting before");
        CommitFromAnotherWorkstation("update OWNERDEVIATIONS set OD_LOCK='0'");
        CommitFromAnotherWorkstation("delete from OWNERDEVIATIONS");
        const std::pair<const char*, int> rows[] = {
            {"ended 28.02 23:00", StoredDeviation(fPerson, At(27, 2, 2027, 10), At(28, 2, 2027, 23))},
            {"ends 01.03 00:00", StoredDeviation(fPerson, At(28, 2, 2027, 23), At(1, 3, 2027))},
            {"ends 01.03 00:01", StoredDeviation(fOther, At(28, 2, 2027, 10), At(1, 3, 2027, 0, 1))},
            {"starts 01.03 00:00", StoredDeviation(fOther, At(1, 3, 2027), At(1, 3, 2027, 8))},
            {"was locked", StoredDeviation(fPerson, At(1, 2, 2027), At(2, 2, 2027), true)},
        };
        EXPECT_EQ(LockDeviationsByDate(fQ, admin, c.Mode, QDate(2027, 3, 1)), c.Count);

        QStringList locked;
        for (const auto& [name, id] : rows) {
            const QStringList state = Committed(
                QStringLiteral("select OD_LOCK, OD_EDITOR_ID from OWNERDEVIATIONS where OD_ID=%1").arg(id));
            ASSERT_EQ(state.size(), 1);
            if (state.front().startsWith("1"))
                locked << name;
            const bool writtenNow = state.front().startsWith("1") && qstrcmp(name, "was locked") != 0;
            EXPECT_EQ(state.front().section(u'|', 1), writtenNow ? QString::number(admin.OwnerID) : "NULL")
                << name;
        }
        EXPECT_EQ(locked.join(u'|'), c.Locked);
    }
    // Nothing left to lock.
    EXPECT_EQ(LockDeviationsByDate(fQ, admin, lbStartingBefore, QDate(2027, 3, 1)), 0);
}

// Another workstation changed a row the lock would take after the page's transaction began.
TEST_F(DeviationsTest, LockByDateMeetsAnUpdateConflict) {
    const int id = StoredDeviation(fPerson, At(1, 2, 2027), At(2, 2, 2027));
    CommitFromAnotherWorkstation(
        QStringLiteral("update OWNERDEVIATIONS set OD_WORKONLY=1 where OD_ID=%1").arg(id));
    EXPECT_EQ(LockDeviationsByDate(fQ, Operator("ADMIN"), lbEndingBefore, QDate(2027, 3, 1), CountedReload()),
              -1);
    EXPECT_EQ(fBox.Take(), "|" + UpdateConflictText() + "|" + QString::number(MsgBoxIcon(mbIconError)));
    EXPECT_EQ(fReloads, 1);
    EXPECT_EQ(CommittedDeviations("OD_LOCK='1'"), 0);
    // After the reload the lock goes through.
    EXPECT_EQ(LockDeviationsByDate(fQ, Operator("ADMIN"), lbEndingBefore, QDate(2027, 3, 1)), 1);
}
