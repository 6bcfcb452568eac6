// The SQL texts prepared for the OWNER relation of the seeded catalogue, line by line, and what
// they do on a real database.
#include "test_metadatafixture.h"

namespace {

using TRelationSqlTest = TMetadataTest;

// The four join lines shared by the list, single-row and lookup statements. Their order (WORKSITE,
// WORKGROUPS, JOBDEGREE, SUBDIVISIONS) differs from the column order (WG, JD, WS).
// DatabaseWithoutDepartments drops the SUBDIVISIONS join with removeLast, so it must stay the last
// line.
const QStringList kOwnerJoins = Lines({
    "   LEFT OUTER JOIN WORKSITE ON    (OWNER.OW_WS_ID=WORKSITE.WS_ID)",
    "   LEFT OUTER JOIN WORKGROUPS ON    (OWNER.OW_WG_ID=WORKGROUPS.WG_ID)",
    "   LEFT OUTER JOIN JOBDEGREE ON    (OWNER.OW_JD_ID=JOBDEGREE.JD_ID)",
    "   LEFT OUTER JOIN SUBDIVISIONS ON    (OWNER.OW_SDV_ID=SUBDIVISIONS.SDV_ID)",
});

// The 19 columns of the people list in the order of their sort keys: tab indexes of the own
// columns, lookup orders 3, 4 and 5 of WG_NAME, JD_NAME and WS_NAME.
const QStringList kOwnerColumns = Lines({
    "   OWNER.OW_LASTNAME,",
    "   OWNER.OW_FIRSTNAME,",
    "   OWNER.OW_MIDDLENAME,",
    "   WORKGROUPS.WG_NAME,",
    "   JOBDEGREE.JD_NAME,",
    "   WORKSITE.WS_NAME,",
    "   OWNER.OW_WS_ID,",
    "   OWNER.OW_WG_ID,",
    "   OWNER.OW_JD_ID,",
    "   OWNER.OW_ID,",
    "   OWNER.OW_SDV_ID,",
    "   OWNER.OW_IDENT2,",
    "   OWNER.OW_PASSPORTSER,",
    "   OWNER.OW_PASSPORTNO,",
    "   OWNER.OW_PASSPORTDESTRIBUTOR,",
    "   OWNER.OW_PASSPORTADDRESS,",
    "   OWNER.OW_ADDRESS,",
    "   OWNER.OW_PHONEWORK,",
    "   OWNER.OW_PHONEHOME,",
});

// The column lines with the last one's comma blanked.
QStringList Closed(QStringList columns) {
    // Takes the list by value, so the shared constants stay unchanged. It requires a non-empty
    // list whose last line ends in a comma: "   WORKSITE.WS_NAME," becomes "   WORKSITE.WS_NAME ",
    // the form the statements use before FROM.
    QString& last = columns.last();
    last.chop(1);
    last += u' ';
    return columns;
}

// Reads only, so it uses the shared database with departments. The statement is compared line by
// line, so every space and comma in the expected lines counts.
TEST_F(TRelationSqlTest, ListStatementOfOwner) {
    TConnection connection(SchemaDatabase(true));
    const TRelation* owner = GetOwnerRelation(&connection.Statement);
    ASSERT_TRUE(owner);
    // The WHERE part keeps rows with OW_ARCHIVE 0 whose OW_TYPE is other than 2 or is NULL.
    // WritingStatementsRunOnTheDatabase relies on both conditions.
    const QStringList expected =
        Lines({"SELECT"}) + Closed(kOwnerColumns) + Lines({"FROM", " OWNER"}) + kOwnerJoins +
        Lines({"WHERE", "OW_ARCHIVE=0", "AND", "((OWNER.OW_TYPE<>2) or (OWNER.OW_TYPE is NULL))"});
    EXPECT_EQ(owner->FSelectAllSQL, expected);
    EXPECT_EQ(MarkNames(owner->FAllSelectedMarkList),
              Lines({"OW_LASTNAME", "OW_FIRSTNAME", "OW_MIDDLENAME", "WG_NAME", "JD_NAME", "WS_NAME",
                     "OW_WS_ID", "OW_WG_ID", "OW_JD_ID", "OW_ID", "OW_SDV_ID", "OW_IDENT2", "OW_PASSPORTSER",
                     "OW_PASSPORTNO", "OW_PASSPORTDESTRIBUTOR", "OW_PASSPORTADDRESS", "OW_ADDRESS",
                     "OW_PHONEWORK", "OW_PHONEHOME"}));
    EXPECT_EQ(owner->GetAllSleectedMarkCount(), 19);
    // Index 3 is WG_NAME, and its FMT is the looked-up table WORKGROUPS, not OWNER.
    EXPECT_EQ(owner->GetAllSelectedMark(3)->FMT->FName, QStringLiteral("WORKGROUPS"));
    // With 19 selected marks, 19 is one past the end and -1 is before the start; both must throw
    // ERangeError rather than return nothing.
    EXPECT_THROW(owner->GetAllSelectedMark(19), ERangeError);
    EXPECT_THROW(owner->GetAllSelectedMark(-1), ERangeError);
    // The relations joined for the list carry catalogue IDs 2, 3 and 4.
    EXPECT_EQ(RelationIds(owner->FASubRelation), (std::vector<int>{2, 3, 4}));
}

TEST_F(TRelationSqlTest, SingleRowAndLookupStatementsOfOwner) {
    TConnection connection(SchemaDatabase(true));
    const TRelation* owner = GetOwnerRelation(&connection.Statement);
    ASSERT_TRUE(owner);
    // Every presented column: OW_IDENT1 (tab index 19, not selected into lists) comes last.
    const QStringList one = Lines({"SELECT"}) + kOwnerColumns +
                            Lines({"   OWNER.OW_IDENT1 ", "FROM", " OWNER"}) + kOwnerJoins +
                            Lines({"WHERE", "OWNER.OW_ID= :OW_ID"});
    // Unlike the list, OW_PHONEHOME keeps its comma here, because OW_IDENT1 follows and closes the
    // column lines. The key is bound through the :OW_ID parameter.
    EXPECT_EQ(owner->FSelectOneSQL, one);
    // 20 marks: the 19 list columns plus OW_IDENT1.
    EXPECT_EQ(owner->FOneSelectedMarkList.size(), 20u);
    EXPECT_EQ(owner->FOneSelectedMarkList.back()->FName, QStringLiteral("OW_IDENT1"));
    // The field group of each column: the lookups' group comes from their foreign-key lines.
    QStringList groups;
    // One group per selected mark, in the same order as FOneSelectedMarkList.
    for (const TFGroup* group : owner->FOneSelectedGroupList)
        groups << QString::number(group->FID);
    // Joined with spaces so one comparison covers all 20. The four passport columns are group 2;
    // OW_ADDRESS and the two phones are group 3; the rest, OW_IDENT1 included, are group 1.
    EXPECT_EQ(groups.join(u' '), QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 3 3 3 1"));
    EXPECT_EQ(RelationIds(owner->FOSubRelation), (std::vector<int>{2, 3, 4}));

    // The lookup columns only: OWNER's first column (in presentation order) is not its key.
    const QStringList super = Lines({"SELECT", "   WORKGROUPS.WG_NAME,", "   JOBDEGREE.JD_NAME,",
                                     "   WORKSITE.WS_NAME ", "FROM", " OWNER"}) +
                              kOwnerJoins;
    // Only the three lookup columns, the last one closed, followed by FROM and the same joins,
    // with no WHERE part.
    EXPECT_EQ(owner->FSuperSQL, super);
}

TEST_F(TRelationSqlTest, WritingStatementsOfOwner) {
    TConnection connection(SchemaDatabase(true));
    const TRelation* owner = GetOwnerRelation(&connection.Statement);
    ASSERT_TRUE(owner);
    // Presentation order; the archive column gets 0, OW_REVDATE and OW_TYPE are neither presented
    // nor required.
    EXPECT_EQ(
        owner->FInsertSQL,
        Lines(
            {"INSERT INTO OWNER",
             "    (OW_ARCHIVE, OW_LASTNAME, OW_FIRSTNAME, OW_MIDDLENAME, OW_WS_ID, OW_WG_ID, OW_JD_ID, "
             "OW_ID, "
             "OW_SDV_ID, OW_IDENT2, OW_PASSPORTSER, OW_PASSPORTNO, OW_PASSPORTDESTRIBUTOR, "
             "OW_PASSPORTADDRESS, "
             "OW_ADDRESS, OW_PHONEWORK, OW_PHONEHOME, OW_IDENT1)",
             "  VALUES ",
             "    (0, :OW_LASTNAME, :OW_FIRSTNAME, :OW_MIDDLENAME, :OW_WS_ID, :OW_WG_ID, :OW_JD_ID, :OW_ID, "
             ":OW_SDV_ID, :OW_IDENT2, :OW_PASSPORTSER, :OW_PASSPORTNO, :OW_PASSPORTDESTRIBUTOR, "
             ":OW_PASSPORTADDRESS, :OW_ADDRESS, :OW_PHONEWORK, :OW_PHONEHOME, :OW_IDENT1)"}));
    // OW_ID is set from :OW_ID while the row is found through :OW_IDW. The key's new value and the
    // value that locates the row are therefore separate parameters.
    EXPECT_EQ(owner->FUpdateSQL, Lines({"UPDATE OWNER SET ",
                                        " OW_LASTNAME=:OW_LASTNAME,",
                                        " OW_FIRSTNAME=:OW_FIRSTNAME,",
                                        " OW_MIDDLENAME=:OW_MIDDLENAME,",
                                        " OW_WS_ID=:OW_WS_ID,",
                                        " OW_WG_ID=:OW_WG_ID,",
                                        " OW_JD_ID=:OW_JD_ID,",
                                        " OW_ID=:OW_ID,",
                                        " OW_SDV_ID=:OW_SDV_ID,",
                                        " OW_IDENT2=:OW_IDENT2,",
                                        " OW_PASSPORTSER=:OW_PASSPORTSER,",
                                        " OW_PASSPORTNO=:OW_PASSPORTNO,",
                                        " OW_PASSPORTDESTRIBUTOR=:OW_PASSPORTDESTRIBUTOR,",
                                        " OW_PASSPORTADDRESS=:OW_PASSPORTADDRESS,",
                                        " OW_ADDRESS=:OW_ADDRESS,",
                                        " OW_PHONEWORK=:OW_PHONEWORK,",
                                        " OW_PHONEHOME=:OW_PHONEHOME,",
                                        " OW_IDENT1=:OW_IDENT1 ",
                                        "WHERE",
                                        " OW_ID=:OW_IDW"}));
    // Deleting archives the row instead of removing it; the list statement's OW_ARCHIVE=0
    // condition then hides it.
    EXPECT_EQ(owner->FDeleteSQL, Lines({"UPDATE OWNER SET OW_ARCHIVE=1 WHERE  OW_ID=:OW_ID"}));
}

// The texts are meant to be run: a person goes in, is changed, is archived, and the list
// statement follows.
TEST_F(TRelationSqlTest, WritingStatementsRunOnTheDatabase) {
    // A fresh database, because this test writes rows and the shared databases must stay
    // unchanged.
    const auto file = NewSchemaDatabase(true);
    TConnection connection(*file);
    const TRelation* owner = GetOwnerRelation(&connection.Statement);
    ASSERT_TRUE(owner);
    // One statement serves every step, so each SetSQL replaces the text that was prepared before
    // it.
    TFbStatement& q = connection.Statement;
    // Joins the lines with CRLF, then sets to NULL every parameter named after an OWNER column or
    // after a column plus 'W' (as OW_IDW). Every parameter the test does not set explicitly is
    // therefore NULL.
    const auto prepare = [&](const QStringList& lines) {
        q.SetSQL(lines.join(QStringLiteral("\r\n")));
        for (const TMark* mark : owner->FMarkType->FMarkList)
            for (const QString& name : {mark->FName, mark->FName + u'W'})
                if (q.HasParam(name))
                    q.ParamByName(name).SetNull();
    };
    // Runs the list statement on q and counts its rows. This replaces q's text, so it is only
    // called after the prepared statement has run.
    const auto listed = [&] {
        int count = 0;
        q.SetSQL(owner->FSelectAllSQL.join(QStringLiteral("\r\n")));
        for (q.ExecQuery(); !q.Eof(); q.Next())
            ++count;
        return count;
    };

    prepare(owner->FInsertSQL);
    // All other parameters stay NULL. The INSERT writes OW_ARCHIVE as a literal 0 and leaves
    // OW_TYPE NULL, so the new row passes the list's filter, and the count is 1 in the fresh
    // database.
    q.ParamByName(QStringLiteral("OW_ID")).SetInteger(500);
    q.ParamByName(QStringLiteral("OW_LASTNAME")).SetString(QStringLiteral("Петров"));
    q.ExecQuery();
    EXPECT_EQ(listed(), 1);

    prepare(owner->FUpdateSQL);
    q.ParamByName(QStringLiteral("OW_ID")).SetInteger(500);
    // Both the locating key and the new key are 500. Every other column, being NULL after prepare,
    // is written back as NULL.
    q.ParamByName(QStringLiteral("OW_IDW")).SetInteger(500);
    q.ParamByName(QStringLiteral("OW_LASTNAME")).SetString(QStringLiteral("Сидоров"));
    q.ExecQuery();
    // Reads the row back directly, not through the list statement.
    q.SetSQL(QStringLiteral("select OW_LASTNAME from OWNER where OW_ID = 500"));
    q.ExecQuery();
    EXPECT_EQ(q.Field(0).AsString(), QStringLiteral("Сидоров"));

    prepare(owner->FDeleteSQL);
    q.ParamByName(QStringLiteral("OW_ID")).SetInteger(500);
    q.ExecQuery();
    // The archived row drops out of the list.
    EXPECT_EQ(listed(), 0);
    // The row is still in the table, with OW_ARCHIVE set to 1.
    EXPECT_EQ(connection.Integer("select OW_ARCHIVE from OWNER where OW_ID = 500"), 1);
}

// Lookups with equal orders behind every own column: the selection sort's exchanges rotate them,
// WG, JD, WS becoming JD, WS, WG.
TEST_F(TRelationSqlTest, EqualSortKeysFollowTheExchanges) {
    // A fresh database, because the catalogue row of relation 1 is rewritten.
    const auto file = NewSchemaDatabase(true);
    TConnection connection(*file);
    // Three foreign-key lines separated by ASCII_CHAR(10). They differ only in their column and
    // their second value. Run commits, so the relation built next reads the changed row.
    connection.Run({"update IBN$RELATIONS set R_FOREIGNKEYS = 'OW_WG_ID, 2, 20, 1' || ASCII_CHAR(10) || "
                    "'OW_JD_ID, 3, 20, 1' || ASCII_CHAR(10) || 'OW_WS_ID, 4, 20, 1' where R_ID = 1"});
    const TRelation* owner = GetOwnerRelation(&connection.Statement);
    ASSERT_TRUE(owner);
    // All own columns now come first, in tab order, and the three lookups follow in the rotated
    // order JD_NAME, WS_NAME, WG_NAME.
    EXPECT_EQ(MarkNames(owner->FAllSelectedMarkList),
              Lines({"OW_LASTNAME", "OW_FIRSTNAME", "OW_MIDDLENAME", "OW_WS_ID", "OW_WG_ID", "OW_JD_ID",
                     "OW_ID", "OW_SDV_ID", "OW_IDENT2", "OW_PASSPORTSER", "OW_PASSPORTNO",
                     "OW_PASSPORTDESTRIBUTOR", "OW_PASSPORTADDRESS", "OW_ADDRESS", "OW_PHONEWORK",
                     "OW_PHONEHOME", "JD_NAME", "WS_NAME", "WG_NAME"}));
    EXPECT_EQ(owner->FSelectAllSQL.mid(16, 4), Lines({"   OWNER.OW_PHONEHOME,", "   JOBDEGREE.JD_NAME,",
                                                      "   WORKSITE.WS_NAME,", "   WORKGROUPS.WG_NAME "}));
}

// Uses the shared database built without the departments part.
TEST_F(TRelationSqlTest, DatabaseWithoutDepartments) {
    TConnection connection(SchemaDatabase(false));
    const TRelation* owner = GetOwnerRelation(&connection.Statement);
    ASSERT_TRUE(owner);
    // Removes the OW_SDV_ID column line and the SUBDIVISIONS join, the last of the joins.
    QStringList columns = kOwnerColumns;
    columns.removeAll(QStringLiteral("   OWNER.OW_SDV_ID,"));
    QStringList joins = kOwnerJoins;
    joins.removeLast();
    EXPECT_EQ(owner->FSelectAllSQL.mid(0, 19), Lines({"SELECT"}) + Closed(columns));
    EXPECT_EQ(owner->FSelectAllSQL.mid(19, 5), Lines({"FROM", " OWNER"}) + joins);
    EXPECT_EQ(owner->GetAllSleectedMarkCount(), 18);
}

} // namespace
