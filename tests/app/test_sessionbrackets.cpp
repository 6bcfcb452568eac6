// Statement brackets and the fSession lock.
#include "sessionfixture.h"

#include <chrono>
#include <future>

using namespace std::chrono_literals;

namespace {

void Insert(TFbStatement& statement, int n) {
    statement.SetSQL(QStringLiteral("INSERT INTO SCRATCH (N) VALUES (%1)").arg(n));
    statement.ExecQuery();
}

} // namespace

// A connected fSession with uncommitted work on IBTS: row 1 inserted through IBS.
class SessionBracketTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_TRUE(fSession.ConnectFromIni());
        fSession.IBTS().StartTransaction();
        Insert(fIBS, 1);
    }
    // The rows IBS sees in its own transaction.
    int Seen() {
        fIBS.SetSQL("SELECT COUNT(*) FROM SCRATCH");
        fIBS.ExecQuery();
        return fIBS.Field(0).AsInteger();
    }

    TdmMaster fSession;
    TFbStatement& fIBS = fSession.IBS();
};

TEST_F(SessionBracketTest, SessionBracketCommitsBeforeAndAfter) {
    fSession.SessionBegin(fIBS);
    EXPECT_EQ(Scratch(), 1); // what was open before is committed first
    EXPECT_TRUE(fSession.IBTS().InTransaction());
    Insert(fIBS, 2);
    EXPECT_TRUE(fSession.SessionEnd(fIBS));
    EXPECT_FALSE(fSession.IBTS().InTransaction());
    EXPECT_EQ(Scratch(), 2);
}

TEST_F(SessionBracketTest, ReportBracketRollsBackBeforeAndAfter) {
    fSession.ReportBegin(fIBS);
    EXPECT_TRUE(fSession.IBTS().InTransaction());
    EXPECT_EQ(Seen(), 0); // the open work was thrown away
    Insert(fIBS, 2);
    fSession.ReportEnd(fIBS);
    EXPECT_FALSE(fSession.IBTS().InTransaction());
    EXPECT_EQ(Scratch(), 0);
}

TEST_F(SessionBracketTest, BracketHoldsTheSessionLockUntilItsEnd) {
    {
        TStatementBracket bracket(fSession, fIBS, TStatementBracket::bkReport);
        auto other = std::async(std::launch::async, [&] { return fSession.TestConnected(); });
        EXPECT_EQ(other.wait_for(200ms), std::future_status::timeout);
        // An End on another thread ends neither the lock it does not hold nor the transaction.
        std::async(std::launch::async, [&] { fSession.ReportEnd(fIBS); }).wait();
        EXPECT_EQ(other.wait_for(100ms), std::future_status::timeout);
        EXPECT_TRUE(fSession.IBTS().InTransaction());
        EXPECT_TRUE(fSession.TestConnected()); // the holder itself may take it again
        EXPECT_TRUE(bracket.End());
        ASSERT_EQ(other.wait_for(10s), std::future_status::ready);
        EXPECT_TRUE(other.get());
    }
    EXPECT_FALSE(fSession.SessionLock().HeldByCurrentThread());
}

TEST(SessionBrackets, BeginSwallowsErrorsAndKeepsTheLock) {
    TdmMaster session; // never connected: the transaction cannot start
    EXPECT_NO_THROW(session.SessionBegin(session.IBS()));
    EXPECT_TRUE(session.SessionLock().HeldByCurrentThread());
    EXPECT_TRUE(session.SessionEnd(session.IBS()));
    EXPECT_FALSE(session.SessionLock().HeldByCurrentThread());
}

TEST_F(SessionBracketTest, ReloadAfterConflictStartsAfreshAndRebuildsTheTree) {
    int rebuilt = 0;
    fSession.SetReloadCallback([&] { ++rebuilt; });
    fSession.ReloadAfterConflict(fIBS);
    EXPECT_EQ(rebuilt, 1);
    ASSERT_TRUE(fSession.IBTS().InTransaction());
    EXPECT_EQ(Seen(), 0);

    // Without an active transaction it just starts one.
    fSession.IBTS().Rollback();
    fSession.ReloadAfterConflict(fIBS);
    EXPECT_TRUE(fSession.IBTS().InTransaction());
    EXPECT_EQ(rebuilt, 2);
}

TEST(SessionLock, IsRecursiveAndOnlyItsHolderReleasesIt) {
    TSessionLock lock;
    lock.lock();
    ASSERT_TRUE(lock.try_lock());
    EXPECT_FALSE(std::async(std::launch::async, [&] { return lock.Release(); }).get());
    EXPECT_FALSE(std::async(std::launch::async, [&] { return lock.try_lock_for(20ms); }).get());
    EXPECT_TRUE(lock.Release());
    EXPECT_TRUE(lock.HeldByCurrentThread()); // taken twice, released once
    EXPECT_TRUE(lock.Release());
    EXPECT_FALSE(lock.Release());
    auto other = std::async(std::launch::async, [&] {
        const bool taken = lock.try_lock_for(1s);
        if (taken)
            lock.Release();
        return taken;
    });
    EXPECT_TRUE(other.get());
}
