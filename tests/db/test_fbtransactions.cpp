// Transactions of one and of two attachments.
#include "dbfixture.h"

#include "fberror.h"

class TransactionTest : public DbTest {
protected:
    // Count runs a one-row query in the given transaction on that transaction's own database and
    // returns the first field as an integer, so it suits count(*) queries, which give exactly one
    // row.
    int Count(TFbTransaction& transaction, const char* sql) {
        TFbStatement q(transaction.Database(), &transaction);
        q.SetSQL(sql);
        q.ExecQuery();
        return q.Field(0).AsInteger();
    }
};

TEST_F(TransactionTest, CommitRetainingKeepsTheTransactionAndRollbackDiscards) {
    Ddl("CREATE TABLE KEPT (N INTEGER)");
    Exec("insert into KEPT values (1)");
    // CommitRetaining makes row 1 durable but keeps the transaction open, so the rollback below
    // discards only row 2; the count of 1 after restarting checks that split.
    fTransaction.CommitRetaining();
    ASSERT_TRUE(fTransaction.InTransaction());
    Exec("insert into KEPT values (2)");
    fTransaction.Rollback();
    EXPECT_FALSE(fTransaction.InTransaction());

    fTransaction.StartTransaction();
    EXPECT_EQ(Count(fTransaction, "select count(*) from KEPT"), 1);
    Exec("insert into KEPT values (3)");
    // RollbackRetaining drops row 3 yet leaves the transaction running, so the same transaction
    // still counts one row.
    fTransaction.RollbackRetaining();
    EXPECT_TRUE(fTransaction.InTransaction());
    EXPECT_EQ(Count(fTransaction, "select count(*) from KEPT"), 1);
    fTransaction.Commit();
    // A second Commit on a transaction that has already ended must raise EFbError rather than be
    // ignored.
    EXPECT_THROW(fTransaction.Commit(), EFbError);
}

TEST_F(TransactionTest, ReadOnlyTransactionRefusesWritesBesideAReadWriteOne) {
    Ddl("CREATE TABLE READS (N INTEGER)");
    // The "read" option makes this a read-only transaction: its insert must fail, while the
    // fixture's read-write transaction beside it inserts and commits.
    TFbTransaction reader(fDatabase, {"read"});
    reader.StartTransaction();
    EXPECT_EQ(Count(reader, "select count(*) from READS"), 0);
    TFbStatement q(fDatabase, &reader);
    q.SetSQL("insert into READS values (1)");
    EXPECT_THROW(q.ExecQuery(), EFbError);
    Exec("insert into READS values (1)");
    fTransaction.Commit();
    // The reader is a snapshot: it goes on seeing the table as it was.
    EXPECT_EQ(Count(reader, "select count(*) from READS"), 0);
    reader.Commit();
}

TEST_F(TransactionTest, ConcurrentUpdateFromAnotherAttachmentIsAnUpdateConflict) {
    Ddl("CREATE TABLE SHARED (ID INTEGER, V INTEGER)");
    Exec("insert into SHARED values (1, 0)");
    fTransaction.Commit();
    fTransaction.StartTransaction();

    TFbDatabase other;
    sFile->Attach(other);
    // A second attachment to the same file stands for another user; "nowait" makes a conflicting
    // update fail at once instead of waiting.
    TFbTransaction otherTransaction(other, {"write", "concurrency", "nowait"});
    // Started before the fixture's update commits, this snapshot predates V = 1, so its own update
    // of that row is a conflict.
    otherTransaction.StartTransaction();

    Exec("update SHARED set V = 1 where ID = 1");
    fTransaction.Commit();

    TFbStatement q(other, &otherTransaction);
    q.SetSQL("update SHARED set V = 2 where ID = 1");
    try {
        q.ExecQuery();
        FAIL() << "the second update was accepted";
    } catch (const EFbError& error) {
        EXPECT_EQ(error.ErrorCode(), EFbError::UpdateConflict) << error.what();
    }
    otherTransaction.Rollback();
}

TEST_F(TransactionTest, DisconnectRollsBackWhatIsStillOpenAndPingTellsTheState) {
    Ddl("CREATE TABLE DROPPED (N INTEGER)");
    Exec("insert into DROPPED values (1)");
    EXPECT_TRUE(fDatabase.TestConnected());
    // Disconnecting with the transaction still open ends it, and the uncommitted row is lost:
    // after reattaching, the count is 0.
    fDatabase.Disconnect();
    EXPECT_FALSE(fTransaction.InTransaction());
    EXPECT_FALSE(fDatabase.TestConnected());
    sFile->Attach(fDatabase);
    fTransaction.StartTransaction();
    EXPECT_EQ(Count(fTransaction, "select count(*) from DROPPED"), 0);
}

TEST_F(TransactionTest, OpenCursorOutlivesItsTransactionAndAttachment) {
    Ddl("CREATE TABLE LEFT_OPEN (N INTEGER)");
    Exec("insert into LEFT_OPEN values (1)");
    Exec("insert into LEFT_OPEN values (2)");
    TFbStatement q(fDatabase, &fTransaction);
    q.SetSQL("select N from LEFT_OPEN order by N");
    q.ExecQuery();
    ASSERT_FALSE(q.Eof());
    fTransaction.Commit();
    EXPECT_THROW(q.Next(), EFbError); // the cursor ended with its transaction
    fTransaction.StartTransaction();
    q.ExecQuery(); // still prepared: runs again in the new transaction
    EXPECT_EQ(q.Field(0).AsInteger(), 1);
    fDatabase.Disconnect();
    // Leaving the statement with an open cursor on a broken attachment must not hang or crash.
}

TEST(Connection, AttachingAMissingFileFailsWithTheServerText) {
    TFbDatabase database;
    try {
        // The path does not exist, so Connect must throw; the error carries a nonzero code and a
        // non-empty message, and the object stays unconnected.
        database.Connect("/nonexistent/folder/x.fdb", "SYSDBA", "masterkey");
        FAIL();
    } catch (const EFbError& error) {
        EXPECT_NE(error.ErrorCode(), 0);
        EXPECT_FALSE(error.Message().isEmpty());
    }
    EXPECT_FALSE(database.Connected());
}
