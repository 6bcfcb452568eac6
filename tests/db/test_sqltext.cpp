// Text handling that needs no server: named parameters, script splitting, the WIN1251 codec.
#include "sqlparams.h"
#include "sqlscript.h"
#include "win1251.h"

#include <gtest/gtest.h>

TEST(ParseNamedParams, RewritesNamesOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        const char* text;
        QStringList names;
    };
    // Each case gives the rewritten text and the names in order of appearance. Names come out
    // upper-cased (":id" gives "ID"), and a plain "?" yields an empty name. Colons inside string
    // literals, double-quoted identifiers, line comments and block comments are left untouched.
    const Case cases[] = {
        {"select * from T where A=:ID and B=:id", "select * from T where A=? and B=?", {"ID", "ID"}},
        {"insert into T values (:START, ?, :W$X)", "insert into T values (?, ?, ?)", {"START", "", "W$X"}},
        {"select ':NOT' from T where X=:P", "select ':NOT' from T where X=?", {"P"}},
        {"select 'it''s :NO' from T where X=:P", "select 'it''s :NO' from T where X=?", {"P"}},
        {"select \"A:B\" from T -- :C\nwhere X=:P", "select \"A:B\" from T -- :C\nwhere X=?", {"P"}},
        {"select /* :C */ 1 from T where X = :P", "select /* :C */ 1 from T where X = ?", {"P"}},
        {"select 1 from T where X=:P1 and Y=:P2", "select 1 from T where X=? and Y=?", {"P1", "P2"}},
        {"select '12:30' from T", "select '12:30' from T", {}},
    };
    for (const Case& c : cases) {
        const TParsedSql parsed = ParseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.Text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(parsed.Names, c.names) << c.sql;
    }
}

TEST(ParseNamedParams, LeavesPsqlVariablesAlone) {
    // In procedure, trigger and EXECUTE BLOCK bodies, ":name" is a PSQL variable, so the text
    // comes back unchanged and no names are collected.
    for (const char* sql : {"CREATE PROCEDURE P (A INTEGER) AS BEGIN X = :A; END",
                            "create or alter trigger T for X before insert as begin new.ID = :v; end",
                            "EXECUTE BLOCK AS DECLARE I INTEGER; BEGIN I = :I + 1; END"}) {
        const TParsedSql parsed = ParseNamedParams(QString::fromUtf8(sql));
        EXPECT_EQ(parsed.Text, QString::fromUtf8(sql));
        EXPECT_TRUE(parsed.Names.isEmpty());
    }
}

TEST(SplitSqlScript, HonoursTerminatorsLiteralsAndComments) {
    // Of this script only four statements come out. The leading comment, both COMMIT forms and the
    // SET TERM lines are dropped, and the terminator and trailing whitespace are trimmed off each
    // statement. A semicolon inside a literal or a comment does not split.
    const QString script = QStringLiteral(
        "-- leading comment; not a statement\n"
        "CREATE TABLE A (S VARCHAR(10) DEFAULT ';');\n"
        "/* block; comment */ INSERT INTO A VALUES ('x;y');\n"
        "COMMIT;\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS\nBEGIN\n  EXIT; -- inside\nEND^\n"
        "SET TERM ; ^\n"
        "commit work;\n"
        "DROP TABLE A;  \n");
    const QStringList statements = SplitSqlScript(script);
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QStringLiteral("CREATE TABLE A (S VARCHAR(10) DEFAULT ';')"));
    EXPECT_EQ(statements[1], QStringLiteral("INSERT INTO A VALUES ('x;y')"));
    // While "^" is the terminator, the "EXIT;" inside the procedure body does not end the
    // statement.
    EXPECT_TRUE(statements[2].startsWith(QStringLiteral("CREATE PROCEDURE P AS")));
    EXPECT_TRUE(statements[2].endsWith(QStringLiteral("END")));
    EXPECT_TRUE(statements[2].contains(QStringLiteral("EXIT;")));
    EXPECT_EQ(statements[3], QStringLiteral("DROP TABLE A"));
}

TEST(Win1251, RoundTripsCyrillicAndMarksWhatItCannotHold) {
    const QString text = QStringLiteral("Иванов Ёжик №5 «ok» – €");
    // The round trip requires every character of this mixed string to be encodable in the code
    // page.
    EXPECT_EQ(Win1251::Decode(Win1251::Encode(text).toStdString()), text);
    EXPECT_EQ(Win1251::Encode(QStringLiteral("АЯая")), QByteArray("\xC0\xDF\xE0\xFF"));
    // Characters the code page cannot hold each become one "?". Decoding the byte 0x98 is expected
    // to give "?" as well.
    EXPECT_EQ(Win1251::Encode(QStringLiteral("日本")), QByteArray("??"));
    EXPECT_EQ(Win1251::Decode("\x98"), QStringLiteral("?"));
}
