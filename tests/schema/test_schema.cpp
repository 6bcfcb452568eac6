// The access-control database built from the schema scripts: optional parts, operator login,
// structure procedures, the request queue and the constraints the program reacts to.
#include "fberror.h"
#include "fbevents.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "tempdatabase.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Runs the statement in a transaction of its own and reports whether the server accepted it; only
// EFbError is caught, other exceptions propagate.
bool Runs(TFbDatabase& database, const QString& sql) {
    TFbTransaction transaction(database);
    transaction.StartTransaction();
    TFbStatement q(database, &transaction);
    q.SetSQL(sql);
    try {
        q.ExecQuery();
        return true;
    } catch (const EFbError&) {
        return false;
    }
}

// One database with every part, shared by the tests of this file.
class SchemaTest : public ::testing::Test {
protected:
    // The file is created only if it does not exist yet, so repeated suite runs in one process
    // reuse it; nothing resets it between runs.
    static void SetUpTestSuite() {
        if (!sFile) {
            sFile = std::make_unique<TTempDatabase>();
            sFile->CreateSchema();
        }
    }
    // Each test gets its own attachment and transaction on the shared file.
    void SetUp() override {
        sFile->Attach(fDatabase);
        fTransaction.StartTransaction();
    }
    // Every call reuses the one statement, so reading a previous result after a new Sql call is
    // not possible; returning it lets parameters be set in the same expression.
    TFbStatement& Sql(const QString& sql) {
        fQuery.SetSQL(sql);
        return fQuery;
    }
    // Inserts an operator with grade 2, looks it up by the upper-cased login, and sets the
    // password through the procedure; all of this stays in fTransaction until the caller commits.
    int NewOperator(const QString& login, const QString& password, int rights) {
        Sql("insert into OPERATOR (OP_LOGIN, OP_NICKNAME, OP_RIGHTS, OP_GRADE) values (:L, :N, :R, 2)");
        fQuery.ParamByName("L").SetString(login);
        fQuery.ParamByName("N").SetString(QStringLiteral("Оператор ") + login);
        fQuery.ParamByName("R").SetInteger(rights);
        fQuery.ExecQuery();
        // Looking up by UPPER(:L) finds the row only if the stored login is in upper case.
        Sql("select OP_ID from OPERATOR where OP_LOGIN = UPPER(:L)").ParamByName("L").SetString(login);
        fQuery.ExecQuery();
        const int id = fQuery.Field(0).AsInteger();
        // The password is set by the procedure, not written into the row directly.
        Sql("execute procedure SET_OPERATOR_PASSWORD :ID, :PSW");
        fQuery.ParamByName("ID").SetInteger(id);
        fQuery.ParamByName("PSW").SetString(password);
        fQuery.ExecQuery();
        return id;
    }

    inline static std::unique_ptr<TTempDatabase> sFile; // goes, with its folder, at exit
    TFbDatabase fDatabase;
    // Declared after fDatabase so it is built on an already constructed database.
    TFbTransaction fTransaction{fDatabase};
    // Built after both members it refers to.
    TFbStatement fQuery{fDatabase, &fTransaction};
};

} // namespace

TEST(SchemaFeatures, EachOptionalPartAnswersItsProbeOnlyWhenBuilt) {
    // Five sets: all parts, none, and each one left out in turn.
    const TSchemaFeatures combinations[] = {
        {true, true, true}, {false, false, false}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const TSchemaFeatures& features : combinations) {
        TTempDatabase file;
        file.CreateSchema(features);
        TFbDatabase database;
        file.Attach(database);
        // The three flags print as digits, e.g. "101", to mark which set failed.
        SCOPED_TRACE(testing::Message() << features.Subdivisions << features.WorkGroupFlags << features.IntSys);
        EXPECT_EQ(Runs(database, "select SDV_ID from subdivisions"), features.Subdivisions);
        EXPECT_EQ(Runs(database, "select OW_SDV_ID from OWNER"), features.Subdivisions);
        EXPECT_EQ(Runs(database, "select WG_FLAGS from WORKGROUPS where WG_ID=1"), features.WorkGroupFlags);
        EXPECT_EQ(Runs(database, "select WZ_ZN_NUMBER from W$WORKZONES"), features.WorkGroupFlags);
        EXPECT_EQ(Runs(database, "SELECT SYS_ID\r\nFROM INT$SYS"), features.IntSys);
        // These four probes answer whatever parts are built.
        EXPECT_TRUE(Runs(database, "select DV_ID from deviations where DV_ID=1"));
        EXPECT_TRUE(Runs(database, "select EV_SYSTEM from EVENTS"));
        EXPECT_TRUE(Runs(database, "Select * from GET_RELATION"));
        EXPECT_TRUE(Runs(database, "select * from GET_IBNFIELDS(60)"));
    }
}

TEST_F(SchemaTest, XStartAppAcceptsTheOperatorAndRefusesAWrongPasswordReadably) {
    // Rights 2|4 = 6, which the RRIGHT check expects.
    const int id = NewOperator("kassir", "secret", 2 | 4);
    // Makes the operator durable while fTransaction stays open for the following statements.
    fTransaction.CommitRetaining();
    const QString start = "Select ROP_NICKNAME, RRIGHT, RGRADE, OP_ID\r\nfrom XSTART_APP(:LGN,:PSW,:ADDRESS)";
    Sql(start);
    fQuery.ParamByName("LGN").SetString("KASSIR");
    fQuery.ParamByName("PSW").SetString("secret");
    fQuery.ParamByName("ADDRESS").SetString("60:0:WORKSTATION");
    fQuery.ExecQuery();
    ASSERT_FALSE(fQuery.Eof());
    EXPECT_EQ(fQuery.FieldByName("ROP_NICKNAME").AsString(), QStringLiteral("Оператор kassir"));
    EXPECT_EQ(fQuery.FieldByName("RRIGHT").AsInteger(), 6);
    EXPECT_EQ(fQuery.FieldByName("RGRADE").AsInteger(), 2);
    EXPECT_EQ(fQuery.FieldByName("OP_ID").AsInteger(), id);

    // The password is kept only as a salted hash.
    Sql("select OP_PSW_HASH, OP_PSW_SALT from OPERATOR where OP_ID = :ID").ParamByName("ID").SetInteger(id);
    fQuery.ExecQuery();
    // The stored hash must not contain the password and the salt must be set.
    EXPECT_FALSE(fQuery.Field(0).AsString().contains("secret"));
    EXPECT_FALSE(fQuery.Field(1).AsString().isEmpty());

    for (const char* wrong : {"wrong", ""}) {
        Sql(start);
        fQuery.ParamByName("LGN").SetString("KASSIR");
        fQuery.ParamByName("PSW").SetString(wrong);
        fQuery.ParamByName("ADDRESS").SetString("60:0:WORKSTATION");
        try {
            fQuery.ExecQuery();
            // FAIL returns from the test rather than throwing, so the catch below only sees server
            // errors.
            FAIL() << "accepted password '" << wrong << "'";
        } catch (const EFbError& error) {
            EXPECT_EQ(error.ErrorCode(), EFbError::PsqlException);
            // The message begins with "exception " followed by the readable text the program
            // shows.
            EXPECT_TRUE(error.Message().startsWith("exception ")) << error.what();
            EXPECT_TRUE(error.Message().contains(QStringLiteral("Неверное имя пользователя или пароль")))
                << error.what();
        }
    }

    // Ending the session with the correct credentials answers 1.
    Sql("SELECT RVALUE FROM XSTOP_APP(:LGN,:PSW,:ADDRESS)");
    fQuery.ParamByName("LGN").SetString("KASSIR");
    fQuery.ParamByName("PSW").SetString("secret");
    fQuery.ParamByName("ADDRESS").SetString("60:0:WORKSTATION");
    fQuery.ExecQuery();
    ASSERT_FALSE(fQuery.Eof());
    EXPECT_EQ(fQuery.Field(0).AsInteger(), 1);
}

TEST_F(SchemaTest, StructureAndPresentationProceduresDescribeOwner) {
    QStringList ownerFields;
    Sql("Select * from GET_RELATION");
    // Field 0 is the relation name and field 1 the field name; both are trimmed so padding does
    // not break the comparison.
    for (fQuery.ExecQuery(); !fQuery.Eof(); fQuery.Next())
        if (fQuery.Field(0).AsString().trimmed() == "OWNER")
            ownerFields << fQuery.Field(1).AsString().trimmed();
    for (const char* field : {"OW_ID", "OW_LASTNAME", "OW_FIRSTNAME", "OW_MIDDLENAME", "OW_IDENT1", "OW_IDENT2",
                              "OW_WS_ID", "OW_WG_ID", "OW_JD_ID", "OW_SDV_ID", "OW_PASSPORTSER", "OW_PHONEHOME",
                              "OW_ARCHIVE", "OW_REVDATE", "OW_TYPE"})
        EXPECT_TRUE(ownerFields.contains(field)) << field;

    Sql("Select RELATION_NAME, FIELD_NAME, KEY_POSITION from GET_KEYS");
    bool ownerKey = false;
    // The flag is ORed over all rows, so OW_ID anywhere among OWNER's key fields counts.
    for (fQuery.ExecQuery(); !fQuery.Eof(); fQuery.Next())
        ownerKey |= fQuery.Field(0).AsString().trimmed() == "OWNER" && fQuery.Field(1).AsString().trimmed() == "OW_ID";
    EXPECT_TRUE(ownerKey);

    Sql("SELECT R_ID, R_CAPTION, F_ID, UPPER(F_FIELDNAME), F_CAPTION, F_FLAGS, F_TABINDEX, F_DEFAULT, FG_ID, "
        "FG_GROUPINDEX, FG_CAPTION, F_Type, F_FIELDKIND FROM GET_IBNFIELDS(:APP_TYPE)");
    // 60 is the same application type used in the addresses and in GET_IBNFIELDS above.
    fQuery.ParamByName("APP_TYPE").SetInteger(60);
    QString personnelNumberCaption;
    int rows = 0;
    for (fQuery.ExecQuery(); !fQuery.Eof(); fQuery.Next(), ++rows)
        if (fQuery.Field(3).AsString().trimmed() == "OW_IDENT2")
            personnelNumberCaption = fQuery.Field(4).AsString();
    // More than 19 presentation rows must come back for that type.
    EXPECT_GT(rows, 19);
    EXPECT_EQ(personnelNumberCaption, QStringLiteral("Табельный номер"));
}

TEST_F(SchemaTest, PostedRequestRaisesTheCallEventAndIsAcceptedOnce) {
    NewOperator("channel", "pw", 0);
    // The operator is committed before the requests that authenticate as it.
    fTransaction.Commit();
    fTransaction.StartTransaction();
    auto registerAddress = [&](const char* address) {
        Sql("Select RVALUE from ZAZ_REGISTRATION(NULL,NULL,:p1,:p2)");
        fQuery.ParamByName("p1").SetInteger(0);
        fQuery.ParamByName("p2").SetString(address);
        fQuery.ExecQuery();
        return fQuery.Field(0).AsInteger();
    };
    const int sender = registerAddress("60:0:HOST-A");
    const int receiver = registerAddress("60:0:HOST-B");
    EXPECT_GE(sender, 0);
    EXPECT_GE(receiver, 0);
    EXPECT_NE(sender, receiver);
    // Registering an address again answers the call number it already has.
    EXPECT_EQ(registerAddress("60:0:HOST-B"), receiver); // an address keeps its call number
    // Committed so the registrations are durable before the listener attaches.
    fTransaction.Commit();

    // The receiving workstation waits for "?" + its call number on its own attachment.
    TFbDatabase listener;
    // A separate attachment, as another workstation would have.
    sFile->Attach(listener);
    std::mutex mutex;
    std::condition_variable changed;
    int alerts = 0;
    std::uint32_t fired = 0;
    // The callback runs on another thread, so counters are changed only under the mutex and
    // waiters are woken.
    TFbEventWatcher watcher(listener, {QStringLiteral("?%1").arg(receiver)}, [&](std::uint32_t bits) {
        std::lock_guard lock(mutex);
        ++alerts;
        fired |= bits;
        changed.notify_all();
    });
    // The first callback after queueing is awaited before queueing again; only then is the watcher
    // ready for the real post.
    watcher.Queue();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return alerts >= 1; }));
    }
    watcher.Queue();

    // The length is given explicitly, because the bytes contain zeros that would otherwise end the
    // array early.
    const QByteArray frame("\x10\x00\x00\x00frame-bytes\x00\xff", 17);
    fTransaction.StartTransaction();
    // The blob is created in the same transaction as the request that uses it.
    const TFbBlobId blob = FbCreateBlob(fDatabase, fTransaction, frame);
    Sql("Select RVALUE from ZAZ_POSTREQUEST(:LGN,:PSW,:ADDRESS,:DATA)");
    fQuery.ParamByName("LGN").SetString("CHANNEL");
    fQuery.ParamByName("PSW").SetString("pw");
    fQuery.ParamByName("ADDRESS").SetString("60:0:HOST-B");
    fQuery.ParamByName("DATA").SetBlob(blob);
    fQuery.ExecQuery();
    EXPECT_GT(fQuery.Field(0).AsInteger(), 0);
    // Firebird delivers a posted event only when the posting transaction commits, so the wait
    // comes after Commit.
    fTransaction.Commit();
    {
        std::unique_lock lock(mutex);
        // Up to ten seconds for the callback to report a fired event.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return fired != 0; }));
    }

    fTransaction.StartTransaction();
    auto accept = [&] {
        Sql("Select RVALUE, RQ_DATA from ZAZ_ACCEPTREQUEST(:LGN,:PSW,:p1)");
        fQuery.ParamByName("LGN").SetString("CHANNEL");
        fQuery.ParamByName("PSW").SetString("pw");
        fQuery.ParamByName("p1").SetString("60:0:HOST-B");
        fQuery.ExecQuery();
    };
    // The first acceptance returns a positive result and the exact bytes that were posted.
    accept();
    ASSERT_FALSE(fQuery.Eof());
    EXPECT_GT(fQuery.Field(0).AsInteger(), 0);
    EXPECT_EQ(fQuery.Field(1).AsBlob(), frame);
    // Accepting again answers 0: the request has been handed out once already.
    accept();
    EXPECT_EQ(fQuery.Field(0).AsInteger(), 0);
}

TEST_F(SchemaTest, ConstraintsAnswerWithTheCodesTheProgramReactsTo) {
    // Sets up a pattern, a group on it, a person in that group and a holiday, then commits them so
    // the cases below conflict with committed rows.
    Sql("insert into W$SHEDULE_PATTERNS (SP_NAME, SP_TYPE, SP_LENGTH) values ('Офис', 'D', 7)");
    fQuery.ExecQuery();
    Sql("insert into WORKGROUPS (WG_NAME, WG_SP_ID, WG_START) "
        "select 'Бухгалтерия', SP_ID, '01.01.2026' from W$SHEDULE_PATTERNS where SP_NAME = 'Офис'");
    fQuery.ExecQuery();
    Sql("insert into OWNER (OW_LASTNAME, OW_WG_ID) select 'Петров', WG_ID from WORKGROUPS where WG_NAME = 'Бухгалтерия'");
    fQuery.ExecQuery();
    Sql("insert into W$HOLIDAYS (HD_DATE, HD_TYPE) values ('08.03.2026', 1)");
    fQuery.ExecQuery();
    fTransaction.CommitRetaining();

    struct Case {
        const char* sql;
        long code;
    };
    // Cases run in order: the second short-day insert conflicts with the first one, which must
    // succeed (code 0).
    const Case cases[] = {
        {"insert into W$SHEDULE_PATTERNS (SP_NAME, SP_TYPE, SP_LENGTH) values ('Офис', 'P', 2)", EFbError::UniqueKey},
        {"insert into WORKGROUPS (WG_NAME, WG_START) values ('Бухгалтерия', '01.01.2026')", EFbError::UniqueKey},
        {"insert into W$SHORT_DAYS (SD_NAME) values ('Сокращённый')", 0},
        {"insert into W$SHORT_DAYS (SD_NAME) values ('Сокращённый')", EFbError::UniqueKey},
        {"insert into W$HOLIDAYS (HD_DATE, HD_TYPE) values ('08.03.2026 10:00', 2)", EFbError::UniqueKey},
        {"delete from WORKGROUPS where WG_NAME = 'Бухгалтерия'", EFbError::ForeignKey},
    };
    // A refused statement leaves the transaction usable, so each case runs on in the same
    // transaction.
    for (const Case& c : cases) {
        Sql(QString::fromUtf8(c.sql));
        try {
            fQuery.ExecQuery();
            // Reaching this line means the server accepted the statement; that is right only for
            // code 0.
            EXPECT_EQ(c.code, 0) << c.sql;
        } catch (const EFbError& error) {
            EXPECT_EQ(error.ErrorCode(), c.code) << c.sql << ": " << error.what();
        }
    }
}

TEST_F(SchemaTest, LockedDeviationCanOnlyBeUnlockedAndDatesAreKeptByTriggers) {
    // A person without group or site is enough for a deviation.
    Sql("insert into OWNER (OW_LASTNAME) values ('Сидорова')");
    fQuery.ExecQuery();
    Sql("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH,OD_CREATOR_ID,OD_WORKONLY) "
        "select max(OW_ID), 1, '02.03.2026', '06.03.2026', NULL, 0 from OWNER where OW_LASTNAME = 'Сидорова'");
    fQuery.ExecQuery();
    Sql("select max(OD_ID) from OWNERDEVIATIONS");
    fQuery.ExecQuery();
    const int id = fQuery.Field(0).AsInteger();
    Sql(QStringLiteral("select OD_CREATE_DATE, OD_EDIT_DATE, OD_LOCK from OWNERDEVIATIONS where OD_ID = %1").arg(id));
    fQuery.ExecQuery();
    // Triggers have set the creation date, left the edit date empty and the lock at '0'.
    EXPECT_FALSE(fQuery.Field(0).IsNull());
    EXPECT_TRUE(fQuery.Field(1).IsNull());
    EXPECT_EQ(fQuery.Field(2).AsString(), "0");

    auto run = [&](const QString& sql) {
        Sql(sql);
        fQuery.ExecQuery();
    };
    // Locks the row with the same statement form the program sends, including the quoted ID in the
    // IN list.
    run(QStringLiteral("update OWNERDEVIATIONS set OD_LOCK='1',OD_EDITOR_ID=NULL where (OD_LOCK ='0')and(OD_ID in ('%1'))").arg(id));
    for (const QString& sql : {QStringLiteral("update OWNERDEVIATIONS set OD_DV_ID=2 where OD_ID=%1").arg(id),
                               QStringLiteral("delete from OWNERDEVIATIONS where OD_ID in ('%1')").arg(id)}) {
        try {
            run(sql);
            // FAIL returns from the test instead of throwing.
            FAIL() << "a locked deviation was changed: " << sql.toStdString();
        } catch (const EFbError& error) {
            EXPECT_EQ(error.ErrorCode(), EFbError::PsqlException);
            // Both the change and the delete are refused with the readable locked-deviation
            // message.
            EXPECT_TRUE(error.Message().contains(QStringLiteral("Заблокированное отклонение"))) << error.what();
        }
    }
    // Unlocking is the one change a locked row accepts; after it the type change goes through.
    run(QStringLiteral("update OWNERDEVIATIONS set OD_LOCK='0',OD_EDITOR_ID=NULL where (OD_LOCK <>'0')and(OD_ID in ('%1'))").arg(id));
    run(QStringLiteral("update OWNERDEVIATIONS set OD_DV_ID=2 where OD_ID=%1").arg(id));
    Sql(QStringLiteral("select OD_DV_ID, OD_EDIT_DATE from OWNERDEVIATIONS where OD_ID = %1").arg(id));
    fQuery.ExecQuery();
    EXPECT_EQ(fQuery.Field(0).AsInteger(), 2);
    // The update has made the trigger set the edit date.
    EXPECT_FALSE(fQuery.Field(1).IsNull());
}

TEST_F(SchemaTest, DepartmentTreeIsKeptInSdvtreeByTriggers) {
    // A root is inserted with a NULL parent; a child takes its parent's ID by name.
    auto add = [&](const QString& name, const QString& parent) {
        Sql(parent.isEmpty() ? QStringLiteral("insert into SUBDIVISIONS (SDV_NAME, SDV_PARENT) values (:N, NULL)")
                             : QStringLiteral("insert into SUBDIVISIONS (SDV_NAME, SDV_PARENT) "
                                              "select :N, SDV_ID from SUBDIVISIONS where SDV_NAME = :P"));
        fQuery.ParamByName("N").SetString(name);
        if (!parent.isEmpty())
            fQuery.ParamByName("P").SetString(parent);
        fQuery.ExecQuery();
    };
    add("S", "");
    add("A", "S");
    add("B", "A");
    // B lies below A and S: one row per ancestor, itself included at level 0.
    Sql("select m.SDV_NAME, t.MINORLEVEL from SDVTREE t join SUBDIVISIONS m on m.SDV_ID = t.MAJORID "
        "join SUBDIVISIONS s on s.SDV_ID = t.MINORID where s.SDV_NAME = 'B' order by t.MINORLEVEL");
    QStringList chain;
    for (fQuery.ExecQuery(); !fQuery.Eof(); fQuery.Next())
        chain << QStringLiteral("%1:%2").arg(fQuery.Field(0).AsString()).arg(fQuery.Field(1).AsInteger());
    // The tree holds one row per ancestor of B, ordered by distance: itself at 0, A at 1, S at 2.
    EXPECT_EQ(chain, (QStringList{"B:0", "A:1", "S:2"}));
    // A root is its own parent, as the department statements expect.
    Sql("select count(*) from SUBDIVISIONS where SDV_NAME = 'S' and SDV_ID = SDV_PARENT");
    fQuery.ExecQuery();
    EXPECT_EQ(fQuery.Field(0).AsInteger(), 1);
}
