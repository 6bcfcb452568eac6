// The structure of the database as the metadata layer loads it: tables, columns, primary keys
// and foreign keys, read from the structure procedures of a real database.
#include "test_metadatafixture.h"

#include "typelist.h"

namespace {

// Adds Load to the fixture, so the structure is read outside the process-wide cache and freed when
// the returned pointer goes.
class TMetadataStructureTest : public TMetadataTest {
protected:
    // A failed load returns nullptr with a message (see FailuresAreReportedAsMessages). The EXPECT
    // reports that message in the calling test.
    static std::unique_ptr<TTypeList> Load(TConnection& connection) {
        QString message;
        std::unique_ptr<TTypeList> list = TTypeList::Initialize(&connection.Transaction, message);
        EXPECT_EQ(message, QString());
        return list;
    }
};

TEST_F(TMetadataStructureTest, TablesAndColumnsComeInDatabaseOrder) {
    TConnection connection(SchemaDatabase(true));
    const auto list = Load(connection);
    ASSERT_TRUE(list);

    TMarkType* owner = list->GetMt(QStringLiteral("OWNER"));
    ASSERT_TRUE(owner);
    // Lookup by name ignores the surrounding spaces and the letter case.
    EXPECT_EQ(list->GetMt(QStringLiteral(" owner ")), owner);
    EXPECT_EQ(list->GetMt(owner->FID), owner);
    // FOrder is the table's index in FList.
    EXPECT_EQ(list->FList[static_cast<std::size_t>(owner->FOrder)].get(), owner);
    EXPECT_EQ(list->GetMt(QStringLiteral("NO_SUCH_TABLE")), nullptr);
    EXPECT_EQ(list->GetMt(0), nullptr);
    // ID 0 and an ID past the list's size give nullptr rather than throwing.
    EXPECT_EQ(list->GetMt(static_cast<int>(list->FList.size()) + 1), nullptr);

    // Column order of the table (the departments part adds OW_SDV_ID at the end).
    const QStringList columns = Lines({"OW_ID",
                                       "OW_LASTNAME",
                                       "OW_FIRSTNAME",
                                       "OW_MIDDLENAME",
                                       "OW_IDENT1",
                                       "OW_IDENT2",
                                       "OW_WS_ID",
                                       "OW_WG_ID",
                                       "OW_JD_ID",
                                       "OW_PASSPORTSER",
                                       "OW_PASSPORTNO",
                                       "OW_PASSPORTDESTRIBUTOR",
                                       "OW_PASSPORTADDRESS",
                                       "OW_ADDRESS",
                                       "OW_PHONEWORK",
                                       "OW_PHONEHOME",
                                       "OW_ARCHIVE",
                                       "OW_REVDATE",
                                       "OW_TYPE",
                                       "OW_SDV_ID"});
    // All three lists keep the database's column order. OW_SDV_ID is last, because the departments
    // part of the schema adds it.
    EXPECT_EQ(owner->FMNames, columns);
    EXPECT_EQ(MarkNames(owner->FMarkList), columns);
    EXPECT_EQ(MarkNames(owner->FSList), columns);

    // Column lookup by name also ignores letter case.
    TMark* lastName = owner->GetMark(QStringLiteral("ow_lastname"));
    ASSERT_TRUE(lastName);
    EXPECT_EQ(owner->GetMark(lastName->FID), lastName);
    EXPECT_EQ(lastName->FMT, owner);
    EXPECT_EQ(lastName->FMtID, owner->FID);
    // FMList spans the columns of every table. A column's FID minus one is its index there, so
    // column IDs are unique across tables.
    EXPECT_EQ(list->FMList[static_cast<std::size_t>(lastName->FID - 1)].get(), lastName);
    EXPECT_EQ(owner->GetMark(QStringLiteral("NO_SUCH_COLUMN")), nullptr);
    // A column ID of another table is not a column of this one.
    EXPECT_EQ(owner->GetMark(list->GetMt(QStringLiteral("CARDS"))->FMarkList.front()->FID), nullptr);
}

// The expected type, subtype, length and null-flag codes are compared as the structure procedures
// return them, not as names.
TEST_F(TMetadataStructureTest, ColumnsCarryTheirTypes) {
    TConnection connection(SchemaDatabase(true));
    const auto list = Load(connection);
    ASSERT_TRUE(list);
    struct TCase {
        const char* Table;
        const char* Field;
        int Type, SubType, CharLength, NullFlag;
        bool Blob;
    };
    // NullFlag 1 marks the required columns and must agree with NotNull(). Only the two
    // IBN$RELATIONS columns are blobs; they differ in subtype (1 and 0).
    const TCase cases[] = {
        {"OWNER", "OW_LASTNAME", 37, 0, 40, 0, false},
        {"OWNER", "OW_ARCHIVE", 7, 0, 0, 1, false},
        {"OWNER", "OW_ID", 8, 0, 0, 1, false},
        {"OWNER", "OW_REVDATE", 35, 0, 0, 0, false},
        {"CARDS", "CA_VALUE", 27, 0, 0, 1, false},
        {"W$SHEDULE_PATTERNS", "SP_TYPE", 14, 0, 1, 1, false},
        {"IBN$RELATIONS", "R_ALLCONDITIONS", 261, 1, 0, 0, true},
        {"IBN$RELATIONS", "R_ACTIVEICON", 261, 0, 0, 0, true},
    };
    for (const TCase& c : cases) {
        // Names the table and column in failure output. The ASSERTs inside the loop end the whole
        // test at the first missing table or column.
        SCOPED_TRACE(std::string(c.Table) + "." + c.Field);
        const TMarkType* table = list->GetMt(QString::fromLatin1(c.Table));
        ASSERT_TRUE(table);
        const TMark* mark = table->GetMark(QString::fromLatin1(c.Field));
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->FType, c.Type);
        EXPECT_EQ(mark->FSubType, c.SubType);
        EXPECT_EQ(mark->FChLength, c.CharLength);
        EXPECT_EQ(mark->FNullFlag, c.NullFlag);
        EXPECT_EQ(mark->NotNull(), c.NullFlag == 1);
        EXPECT_EQ(mark->FBlob, c.Blob);
    }
    // The column's source text is loaded as well.
    EXPECT_FALSE(
        list->GetMt(QStringLiteral("OWNER"))->GetMark(QStringLiteral("OW_LASTNAME"))->FSource.isEmpty());
}

TEST_F(TMetadataStructureTest, PrimaryKeysInPositionOrder) {
    TConnection connection(SchemaDatabase(true));
    const auto list = Load(connection);
    ASSERT_TRUE(list);
    const TMarkType* sicks = list->GetMt(QStringLiteral("OWNERSICKS"));
    // Key columns are listed by key position (1, then 2), not by column order.
    EXPECT_EQ(MarkNames(sicks->FKeyList), Lines({"OS_OW_ID", "OS_YEAR"}));
    EXPECT_EQ(sicks->GetMark(QStringLiteral("OS_OW_ID"))->FKeyPosition, 1);
    EXPECT_EQ(sicks->GetMark(QStringLiteral("OS_YEAR"))->FKeyPosition, 2);
    // Position 0 means the column is not part of the key, and IsKey() agrees.
    EXPECT_EQ(sicks->GetMark(QStringLiteral("OS_SICKFINISH"))->FKeyPosition, 0);
    EXPECT_FALSE(sicks->GetMark(QStringLiteral("OS_SICKFINISH"))->IsKey());
    EXPECT_EQ(MarkNames(list->GetMt(QStringLiteral("OWNER"))->FKeyList), Lines({"OW_ID"}));
    // A table without a primary key gets an empty key list.
    EXPECT_TRUE(list->GetMt(QStringLiteral("W$PATTERN_TIMES"))->FKeyList.empty());
}

TEST_F(TMetadataStructureTest, ForeignKeysLinkBothEndsWithTheirRuleLetters) {
    TConnection connection(SchemaDatabase(true));
    const auto list = Load(connection);
    ASSERT_TRUE(list);
    struct TCase {
        const char *Table, *Field, *TargetTable, *TargetField;
        char Update, Delete;
    };
    // The expected update and delete rule letters are compared as characters. The trailing
    // comments name the case each row covers; the last row is a key that refers to its own table.
    const TCase cases[] = {
        {"OWNERSICKS", "OS_OW_ID", "OWNER", "OW_ID", 'C', 'C'},
        {"CARDS", "CA_OW_ID", "OWNER", "OW_ID", 'C', 'S'},                  // ON DELETE SET NULL
        {"OWNER", "OW_WG_ID", "WORKGROUPS", "WG_ID", 'C', 'R'},             // no delete action
        {"SUBDIVISIONS", "SDV_PARENT", "SUBDIVISIONS", "SDV_ID", 'R', 'R'}, // refers to its own table
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Table) + "." + c.Field);
        const TMark* from = list->GetMt(QString::fromLatin1(c.Table))->GetMark(QString::fromLatin1(c.Field));
        const TMark* to =
            list->GetMt(QString::fromLatin1(c.TargetTable))->GetMark(QString::fromLatin1(c.TargetField));
        ASSERT_TRUE(from && to);
        // Each tested column has exactly one outgoing link. It is of type mrReferences, points at
        // the target column and carries both rule letters.
        ASSERT_EQ(from->FMList.size(), 1u);
        const TMarkRelation& forward = from->FMList.front();
        EXPECT_EQ(forward.RType, mrReferences);
        EXPECT_EQ(forward.RMark, to);
        EXPECT_EQ(forward.URule, QChar::fromLatin1(c.Update));
        EXPECT_EQ(forward.DRule, QChar::fromLatin1(c.Delete));
        // The target may be referenced from several columns (OW_ID has four), so the back-link is
        // found by its RMark.
        const auto back = std::find_if(to->FSList.begin(), to->FSList.end(),
                                       [from](const TMarkRelation& link) { return link.RMark == from; });
        ASSERT_NE(back, to->FSList.end());
        // The back-link is of type mrReferencedBy and repeats the forward link's rules.
        EXPECT_EQ(back->RType, mrReferencedBy);
        EXPECT_EQ(back->URule, forward.URule);
        EXPECT_EQ(back->DRule, forward.DRule);
    }
    // OW_ID is referenced from every table that holds a person.
    QStringList referencing;
    // Collects every back-link of OW_ID as table.column and sorts them, because the link order is
    // not asserted.
    for (const TMarkRelation& link :
         list->GetMt(QStringLiteral("OWNER"))->GetMark(QStringLiteral("OW_ID"))->FSList)
        referencing << link.RMark->FMT->FName + u'.' + link.RMark->FName;
    referencing.sort();
    EXPECT_EQ(referencing, Lines({"CARDS.CA_OW_ID", "OPERATOR.OP_OW_ID", "OWNERDEVIATIONS.OD_OW_ID",
                                  "OWNERSICKS.OS_OW_ID"}));

    // Each referenced table is recorded once by the referencing table.
    QStringList tables;
    // A table's FRelationList holds the tables its foreign keys refer to. SUBDIVISIONS lists
    // itself through SDV_PARENT, and each table appears only once.
    for (const TMarkType* table : list->GetMt(QStringLiteral("SUBDIVISIONS"))->FRelationList)
        tables << table->FName;
    tables.sort();
    EXPECT_EQ(tables, Lines({"SUBDIVISIONS", "WORKSITE"}));
    // OWNER refers to four tables.
    EXPECT_EQ(list->GetMt(QStringLiteral("OWNER"))->FRelationList.size(), 4u);
}

TEST_F(TMetadataStructureTest, FailuresAreReportedAsMessages) {
    QString message;
    // A null transaction and a transaction on a detached database both give nullptr and the same
    // message, without throwing.
    EXPECT_EQ(TTypeList::Initialize(nullptr, message), nullptr);
    EXPECT_EQ(message, QStringLiteral("Не установлено соединение с базой"));

    TFbDatabase detached;
    TFbTransaction transaction(detached);
    message.clear();
    EXPECT_EQ(TTypeList::Initialize(&transaction, message), nullptr);
    EXPECT_EQ(message, QStringLiteral("Не установлено соединение с базой"));

    // A database without the structure procedures: the server's text comes back.
    TTempDatabase empty;
    // An empty database lacks the structure procedures. The message then names GET_RELATION, and
    // the transaction is left active.
    empty.CreateEmpty();
    TConnection connection(empty);
    message.clear();
    EXPECT_EQ(TTypeList::Initialize(&connection.Transaction, message), nullptr);
    EXPECT_TRUE(message.contains(QStringLiteral("GET_RELATION"))) << message.toStdString();
    EXPECT_TRUE(connection.Transaction.InTransaction());
}

// Loading commits what the transaction holds first and leaves it as active as it found it: its
// owner goes on using it.
TEST_F(TMetadataStructureTest, TransactionIsCommittedFirstAndLeftAsFound) {
    // A fresh database without departments, because the test inserts a row.
    const auto file = NewSchemaDatabase(false);
    TConnection connection(*file);
    // The insert stays uncommitted until Load runs.
    connection.Statement.SetSQL(
        QStringLiteral("insert into W$HOLIDAYS (HD_DATE, HD_TYPE) values ('01.01.2030', 1)"));
    connection.Statement.ExecQuery();
    EXPECT_TRUE(Load(connection));
    ASSERT_TRUE(connection.Transaction.InTransaction());
    // Load committed the insert, so this rollback does not remove it, and the count is 1. The
    // transaction is restarted so that Integer runs inside one.
    connection.Transaction.Rollback();
    connection.Transaction.StartTransaction();
    EXPECT_EQ(connection.Integer("select count(*) from W$HOLIDAYS"), 1);

    // With the transaction committed and inactive, Load leaves it inactive.
    connection.Transaction.Commit();
    EXPECT_TRUE(Load(connection));
    EXPECT_FALSE(connection.Transaction.InTransaction());
}

} // namespace
