// Statements against a real embedded database: types, NULLs, text, parameters, blobs, errors.
#include "dbfixture.h"

#include "fberror.h"

using StatementTest = DbTest;

TEST_F(StatementTest, ReadsEveryColumnTypeWithItsCodeAndNulls) {
    // One column per type; the first row fills all but the blob, the second has every column NULL.
    Ddl("CREATE TABLE TYPES (I INTEGER, S SMALLINT, D DOUBLE PRECISION, F FLOAT, N NUMERIC(9,2), "
        "V VARCHAR(20), C CHAR(4), T DATE, B BLOB SUB_TYPE 0)");
    TFbStatement q(fDatabase, &fTransaction);
    q.SetSQL("insert into TYPES values (:I, :S, :D, :F, :N, :V, :C, :T, NULL)");
    q.ParamByName("I").SetInteger(-2000000000);
    q.ParamByName("S").SetInteger(-7);
    q.ParamByName("D").SetDouble(2.5);
    q.ParamByName("F").SetDouble(0.25);
    q.ParamByName("N").SetDouble(12.34);
    q.ParamByName("V").SetString("abc");
    q.ParamByName("C").SetString("x");
    q.ParamByName("T").SetDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    q.ExecQuery();
    q.SetSQL("insert into TYPES (I) values (NULL)");
    q.ExecQuery();

    // Nulls last puts the filled row first, so the NULL row comes up on Next.
    q.SetSQL("select I, S, D, F, N, V, C, T, B from TYPES order by I nulls last");
    q.ExecQuery();
    ASSERT_FALSE(q.Eof());
    const int codes[] = {496, 500, 480, 482, 496, 448, 452, 510, 520};
    for (int i = 0; i < q.FieldCount(); ++i)
        EXPECT_EQ(q.Field(i).SqlType(), codes[i]) << i;
    EXPECT_EQ(q.Field(0).AsInteger(), -2000000000);
    EXPECT_EQ(q.FieldByName("s").AsInteger(), -7);
    EXPECT_DOUBLE_EQ(q.Field(2).AsDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.Field(3).AsDouble(), 0.25);
    EXPECT_DOUBLE_EQ(q.Field(4).AsDouble(), 12.34);
    // The NUMERIC(9,2) value comes back as text with its two decimal places.
    EXPECT_EQ(q.Field(4).AsString(), "12.34");
    EXPECT_EQ(q.Field(5).AsString(), "abc");
    // CHAR(4) comes back padded with spaces to four characters.
    EXPECT_EQ(q.Field(6).AsString(), "x   ");
    EXPECT_EQ(q.Field(7).AsDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    // MinuteOfDay counts whole minutes, so 23:59:58 gives 23 * 60 + 59 = 1439 and the seconds are
    // dropped.
    EXPECT_EQ(q.Field(7).AsTimestamp().MinuteOfDay(), 23 * 60 + 59);
    // Text form is day.month.year followed by the time with seconds.
    EXPECT_EQ(q.Field(7).AsString(), "31.12.2026 23:59:58");
    EXPECT_TRUE(q.Field(8).IsNull());
    EXPECT_FALSE(q.Field(0).IsNull());

    ASSERT_TRUE(q.Next());
    for (int i = 0; i < q.FieldCount(); ++i)
        EXPECT_TRUE(q.Field(i).IsNull()) << i;
    // A NULL field reads as 0, as a null QString and as an invalid date.
    EXPECT_EQ(q.Field(0).AsInteger(), 0);
    EXPECT_EQ(q.Field(5).AsString(), QString());
    EXPECT_FALSE(q.Field(7).AsDateTime().isValid());
    EXPECT_FALSE(q.Next());
    EXPECT_TRUE(q.Eof());
}

TEST_F(StatementTest, CyrillicTextRoundTripsThroughParametersAndLiterals) {
    Ddl("CREATE TABLE NAMES (ID INTEGER, NAME VARCHAR(60))");
    const QString name = QStringLiteral("Щукина Ёлка Юрьевна");
    TFbStatement q(fDatabase, &fTransaction);
    q.SetSQL("insert into NAMES values (1, :NAME)");
    q.ParamByName("NAME").SetString(name);
    q.ExecQuery();
    // The same kind of text is also put straight into the SQL, not only bound as a parameter.
    q.SetSQL(QStringLiteral("insert into NAMES values (2, 'Жук')"));
    q.ExecQuery();
    q.SetSQL("select NAME, UPPER(NAME) from NAMES where NAME = :NAME or NAME = :OTHER order by ID");
    q.ParamByName("NAME").SetString(name);
    q.ParamByName("OTHER").SetString(QStringLiteral("Жук"));
    q.ExecQuery();
    EXPECT_EQ(q.Field(0).AsString(), name);
    // The server's UPPER agrees with QString::toUpper for these letters.
    EXPECT_EQ(q.Field(1).AsString(), name.toUpper());
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Field(0).AsString(), QStringLiteral("Жук"));
    // AsRawText gives the bytes as the server holds them, without conversion to QString.
    EXPECT_EQ(q.Field(0).AsRawText(), std::string_view("\xC6\xF3\xEA"));
}

TEST_F(StatementTest, BindsRepeatedNamesPositionsAndConvertsTypes) {
    Ddl("CREATE TABLE SPANS (ID INTEGER, A DATE, B DATE)");
    TFbStatement q(fDatabase, &fTransaction);
    q.SetSQL("insert into SPANS values (?, :START, :START)");
    // The positional marker takes one slot and the repeated :START takes two.
    ASSERT_EQ(q.ParamCount(), 3); // positions: the repeated name takes two
    q.Param(0).SetString("42"); // the server converts text to the column's type
    // Name lookup ignores letter case, and setting the name fills both of its positions, which the
    // select below confirms by matching A and B.
    q.ParamByName("start").SetDate(QDate(2026, 2, 28));
    q.ExecQuery();
    q.SetSQL("select ID, A, B from SPANS where ID = :ID and A = :START and B = :START");
    q.ParamByName("ID").SetInteger(42);
    // Text bound to a DATE comparison is converted by the server.
    q.ParamByName("START").SetString("28.02.2026");
    q.ExecQuery();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).AsString(), "42");
    EXPECT_EQ(q.Field(2).AsDate(), QDate(2026, 2, 28));
    EXPECT_THROW(q.ParamByName("MISSING"), EFbError);
    // A longer text than the last one needs a wider format; the statement adapts.
    q.ParamByName("START").SetString("28.02.2026 00:00:00.0000");
    // The longer text still equals the stored date, since its time is midnight.
    q.ExecQuery();
    EXPECT_FALSE(q.Eof());
}

TEST_F(StatementTest, OneStatementServesManyTextsAndProcedures) {
    Ddl("CREATE TABLE SEQ (N INTEGER)");
    Ddl("CREATE PROCEDURE DOUBLED (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = X * 2; SUSPEND; END");
    TFbStatement q(fDatabase, &fTransaction);
    q.SetSQL("insert into SEQ values (:N)");
    // Re-executes the prepared insert a hundred times; the select then checks 1 + 2 + … + 100 =
    // 5050.
    for (int n = 1; n <= 100; ++n) {
        q.ParamByName("N").SetInteger(n);
        q.ExecQuery();
    }
    q.SetSQL("select count(*), sum(N) from SEQ");
    q.ExecQuery();
    EXPECT_EQ(q.Field(0).AsInteger(), 100);
    EXPECT_EQ(q.Field(1).AsInteger(), 5050);
    // An executed procedure returns one row, so Eof is false at first and Next then finds no more.
    q.SetSQL("execute procedure DOUBLED :X");
    q.ParamByName("X").SetInteger(21);
    q.ExecQuery();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("Y").AsInteger(), 42);
    EXPECT_FALSE(q.Next());
    // The same procedure can be read as a selectable source: 5 * 2 = 10.
    q.SetSQL("select Y from DOUBLED(5)");
    q.ExecQuery();
    EXPECT_EQ(q.Field(0).AsInteger(), 10);
}

TEST_F(StatementTest, BlobsRoundTripWholeAndAcrossSegments) {
    Ddl("CREATE TABLE DOCS (ID INTEGER, DATA BLOB SUB_TYPE 0)");
    QByteArray bytes(100000, '\0');
    // The cast to char wraps i * 7 modulo 256, so the contents keep changing through the whole
    // 100000 bytes.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    // The blob is written first within the transaction, then bound to the insert by its id.
    const TFbBlobId id = FbCreateBlob(fDatabase, fTransaction, bytes);
    TFbStatement q(fDatabase, &fTransaction);
    q.SetSQL("insert into DOCS values (1, :DATA)");
    q.ParamByName("DATA").SetBlob(id);
    q.ExecQuery();
    q.SetSQL("select DATA from DOCS where ID = 1");
    q.ExecQuery();
    EXPECT_EQ(q.Field(0).AsBlob(), bytes);
}

TEST_F(StatementTest, ServerErrorsCarryTheirPrimaryCodeAndText) {
    Ddl("CREATE TABLE PARENTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20) UNIQUE)");
    Ddl("CREATE TABLE CHILDREN (ID INTEGER, PARENT_ID INTEGER REFERENCES PARENTS(ID))");
    Ddl("CREATE EXCEPTION E_LOCKED 'Запись заблокирована'");
    Ddl("CREATE PROCEDURE REFUSE AS BEGIN EXCEPTION E_LOCKED; END");
    Exec("insert into PARENTS values (1, 'a')");
    Exec("insert into CHILDREN values (1, 1)");
    struct Case {
        const char* sql;
        long code;
    };
    // The duplicate 'a' breaks the UNIQUE name, deleting parent 1 and inserting a child of the
    // absent 99 both break the reference, and REFUSE raises the user exception.
    const Case cases[] = {
        {"insert into PARENTS values (2, 'a')", EFbError::UniqueKey},
        {"delete from PARENTS where ID = 1", EFbError::ForeignKey},
        {"insert into CHILDREN values (2, 99)", EFbError::ForeignKey},
        {"execute procedure REFUSE", EFbError::PsqlException},
    };
    for (const Case& c : cases) {
        try {
            // Each case runs in the same transaction, so a failed statement has to leave it usable
            // for the next.
            Exec(c.sql);
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const EFbError& error) {
            EXPECT_EQ(error.ErrorCode(), c.code) << c.sql << ": " << error.what();
        }
    }
    try {
        Exec("execute procedure REFUSE");
    } catch (const EFbError& error) {
        // The message splits on CRLF into the error kind, the exception's name and its text.
        const QStringList lines = error.Message().split("\r\n");
        ASSERT_GE(lines.size(), 3) << error.what();
        EXPECT_TRUE(lines[0].startsWith("exception ")) << error.what();
        EXPECT_EQ(lines[1], "E_LOCKED");
        EXPECT_EQ(lines[2], QStringLiteral("Запись заблокирована"));
    }
    EXPECT_THROW(Exec("select NOPE from PARENTS"), EFbError);
}
