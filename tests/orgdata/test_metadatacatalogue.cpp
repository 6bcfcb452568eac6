// The presentation catalogue: relation groups, relations, fields and their orderings, lookups,
// pages, modules and logical dependencies, loaded from a real database, and the process-wide
// OWNER relation.
#include "test_metadatafixture.h"

#include "metadataerror.h"

namespace {

using TCatalogueTest = TMetadataTest;

TEST_F(TCatalogueTest, GroupsRelationsAndFieldsOfTheSeededCatalogue) {
    TConnection connection(SchemaDatabase(true));
    const TLoadedCatalogue loaded = LoadCatalogue(connection);
    ASSERT_TRUE(loaded.Catalogue);
    const TIBNList& catalogue = *loaded.Catalogue;
    EXPECT_EQ(catalogue.FAppType, 60);

    ASSERT_EQ(catalogue.FRGList.size(), 2u);
    EXPECT_EQ(catalogue.FRGList[0]->FCaption, QStringLiteral("Главное"));
    EXPECT_EQ(catalogue.FRGList[1]->FCaption, QStringLiteral("Справочники"));
    EXPECT_EQ(catalogue.FRGList[1]->FIndex, 1);
    EXPECT_EQ(RelationIds(catalogue.FRGList[1]->FRelationList), (std::vector<int>{2, 3, 4, 5}));

    TRelation* owner = loaded.Relation(1);
    ASSERT_TRUE(owner);
    TMarkType* ownerTable = loaded.Table("OWNER");
    EXPECT_EQ(owner->FMarkType, ownerTable);
    EXPECT_EQ(ownerTable->GetRelation(0), owner);
    EXPECT_THROW(ownerTable->GetRelation(1), ERangeError);
    EXPECT_EQ(ownerTable->DefaultRelation(), owner);
    EXPECT_EQ(owner->FRGroup, catalogue.FRGList[0].get());
    EXPECT_EQ(owner->FName, QStringLiteral("OWNER"));
    EXPECT_EQ(owner->FCaption, QStringLiteral("Люди"));
    EXPECT_EQ(owner->FGenName, QStringLiteral("GEN_OW_ID"));
    EXPECT_EQ(owner->FGenField, QStringLiteral("OW_ID"));
    EXPECT_EQ(owner->FArcField, ownerTable->GetMark(QStringLiteral("OW_ARCHIVE")));
    EXPECT_TRUE(owner->FDefault);
    EXPECT_EQ(owner->FHelpTopic, 161);
    EXPECT_EQ(owner->FAllConditions, Lines({"((OWNER.OW_TYPE<>2) or (OWNER.OW_TYPE is NULL))"}));
    EXPECT_TRUE(owner->FOneConditions.isEmpty());
    EXPECT_EQ(owner->FForeignList, Lines({"OW_WG_ID, 2, 3, 1", "OW_JD_ID, 3, 4, 1", "OW_WS_ID, 4, 5, 1"}));
    EXPECT_TRUE(owner->FPrepared);
    EXPECT_EQ(loaded.Relation(2)->FArcField, nullptr);

    // Field groups and fields, linked both ways with the columns.
    QStringList groups;
    for (const auto& group : owner->FFGroupList)
        groups << group->FCaption;
    EXPECT_EQ(groups, Lines({"Основное", "Паспорт", "Адрес и телефоны"}));
    EXPECT_EQ(owner->GetDefaultGroup(), owner->FFGroupList[0].get());
    EXPECT_EQ(owner->GroupById(2)->FCaption, QStringLiteral("Паспорт"));
    EXPECT_EQ(owner->GroupById(99), nullptr);
    const TRField* ident2 = owner->FieldByName(QStringLiteral("ow_ident2"));
    ASSERT_TRUE(ident2);
    EXPECT_EQ(ident2->FFCaption, QStringLiteral("Табельный номер"));
    EXPECT_EQ(ident2->FFTabIndex, 11);
    EXPECT_TRUE(ident2->FFDefault);
    EXPECT_EQ(ident2->FKind, QStringLiteral("TEXT"));
    EXPECT_EQ(ident2->FRelation, owner);
    EXPECT_EQ(ident2->FFGroup, owner->GroupById(1));
    EXPECT_EQ(ident2->FMark, ownerTable->GetMark(QStringLiteral("OW_IDENT2")));
    EXPECT_EQ(ident2->FMark->FRField, ident2);
    EXPECT_EQ(owner->FieldOfMark(ident2->FMark), ident2);
    EXPECT_EQ(ownerTable->GetMark(QStringLiteral("OW_ARCHIVE"))->FRField, nullptr);
    EXPECT_EQ(owner->FieldByName(QStringLiteral("OW_ARCHIVE")), nullptr);
    const TRField* workGroup = owner->FieldByName(QStringLiteral("OW_WG_ID"));
    EXPECT_EQ(workGroup->FFieldType, 3);
    EXPECT_FALSE(workGroup->FFDefault);
    EXPECT_EQ(owner->FieldByName(QStringLiteral("OW_PASSPORTNO"))->FFGroup->FCaption,
              QStringLiteral("Паспорт"));
}

// Presentation order: relation fields by tab index; the table's columns unpresented first (the
// last of them first), then presented by tab index.
TEST_F(TCatalogueTest, FieldsAndColumnsInPresentationOrder) {
    TConnection connection(SchemaDatabase(true));
    const TLoadedCatalogue loaded = LoadCatalogue(connection);
    ASSERT_TRUE(loaded.Catalogue);
    const QStringList presented =
        Lines({"OW_LASTNAME", "OW_FIRSTNAME", "OW_MIDDLENAME", "OW_WS_ID", "OW_WG_ID", "OW_JD_ID", "OW_ID",
               "OW_SDV_ID", "OW_IDENT2", "OW_PASSPORTSER", "OW_PASSPORTNO", "OW_PASSPORTDESTRIBUTOR",
               "OW_PASSPORTADDRESS", "OW_ADDRESS", "OW_PHONEWORK", "OW_PHONEHOME", "OW_IDENT1"});
    EXPECT_EQ(FieldNames(loaded.Relation(1)->FFieldList), presented);
    const TMarkType* owner = loaded.Table("OWNER");
    EXPECT_EQ(MarkNames(owner->FMarkList), Lines({"OW_TYPE", "OW_REVDATE", "OW_ARCHIVE"}) + presented);
    EXPECT_EQ(MarkNames(owner->FSList), MarkNames(owner->FMarkList));
    // A table no relation presents keeps its own order.
    EXPECT_EQ(MarkNames(loaded.Table("OWNERSICKS")->FMarkList),
              Lines({"OS_OW_ID", "OS_YEAR", "OS_SICKFINISH"}));
}

// Equal tab indexes: the selection sorts exchange entries, and the lists keep the order that
// gives. Presented here, in column order: LASTNAME -2, FIRSTNAME -2, MIDDLENAME -1, IDENT1 3,
// IDENT2 3, PHONEHOME 1; OW_ID is not presented.
TEST_F(TCatalogueTest, EqualTabIndexesKeepTheOrderOfTheExchanges) {
    const auto file = NewSchemaDatabase(false);
    TConnection connection(*file);
    connection.Run({
        "delete from IBN$FIELDS where F_R_ID = 1 and F_FIELDNAME not in ('OW_LASTNAME', 'OW_FIRSTNAME', "
        "'OW_MIDDLENAME', 'OW_IDENT1', 'OW_IDENT2', 'OW_PHONEHOME')",
        "update IBN$FIELDS set F_TABINDEX = -2, F_DEFAULT = 'T' where F_FIELDNAME in ('OW_LASTNAME', "
        "'OW_FIRSTNAME')",
        "update IBN$FIELDS set F_TABINDEX = -1 where F_FIELDNAME = 'OW_MIDDLENAME'",
        "update IBN$FIELDS set F_TABINDEX = 3, F_DEFAULT = 'T' where F_FIELDNAME in ('OW_IDENT1', "
        "'OW_IDENT2')",
        "update IBN$FIELDS set F_TABINDEX = 1 where F_FIELDNAME = 'OW_PHONEHOME'",
        // No lookups: the referencing columns stay out of the list statement.
        "delete from IBN$APPRELATIONS where AD_R_ID in (2, 3, 4)",
    });
    const TLoadedCatalogue loaded = LoadCatalogue(connection);
    ASSERT_TRUE(loaded.Catalogue);
    const TRelation* owner = loaded.Relation(1);
    ASSERT_TRUE(owner);

    // Rows arrive as LASTNAME, FIRSTNAME, MIDDLENAME, IDENT2, IDENT1 (group 1), PHONEHOME (group 3).
    EXPECT_EQ(FieldNames(owner->FFieldList), Lines({"OW_MIDDLENAME", "OW_FIRSTNAME", "OW_LASTNAME",
                                                    "OW_PHONEHOME", "OW_IDENT1", "OW_IDENT2"}));
    EXPECT_EQ(MarkNames(loaded.Table("OWNER")->FMarkList),
              Lines({"OW_TYPE", "OW_REVDATE", "OW_ARCHIVE", "OW_PHONEWORK", "OW_ADDRESS",
                     "OW_PASSPORTADDRESS", "OW_PASSPORTDESTRIBUTOR", "OW_PASSPORTNO", "OW_PASSPORTSER",
                     "OW_JD_ID", "OW_WG_ID", "OW_WS_ID", "OW_ID", "OW_MIDDLENAME", "OW_FIRSTNAME",
                     "OW_LASTNAME", "OW_PHONEHOME", "OW_IDENT2", "OW_IDENT1"}));
    // The list statement puts negative tab indexes right after SELECT and sorts ascending.
    EXPECT_EQ(MarkNames(owner->FAllSelectedMarkList),
              Lines({"OW_LASTNAME", "OW_FIRSTNAME", "OW_MIDDLENAME", "OW_ID", "OW_PHONEHOME", "OW_IDENT2",
                     "OW_IDENT1"}));
    EXPECT_EQ(owner->FSelectAllSQL.mid(0, 3),
              Lines({"SELECT", "   OWNER.OW_LASTNAME,", "   OWNER.OW_FIRSTNAME,"}));
    EXPECT_EQ(LinesFrom(owner->FSelectAllSQL, QStringLiteral("FROM")),
              Lines({"FROM", " OWNER", "WHERE", "OW_ARCHIVE=0", "AND",
                     "((OWNER.OW_TYPE<>2) or (OWNER.OW_TYPE is NULL))"}));
}

TEST_F(TCatalogueTest, LookupsAndPagesOfTheSeededCatalogue) {
    TConnection connection(SchemaDatabase(true));
    const TLoadedCatalogue loaded = LoadCatalogue(connection);
    ASSERT_TRUE(loaded.Catalogue);
    // The foreign-key lines choose the lookups and their order; the department is not among them.
    const TRelation* owner = loaded.Relation(1);
    EXPECT_EQ(RelationIds(owner->FSubRelation), (std::vector<int>{2, 3, 4}));
    std::vector<int> orders;
    QStringList fields;
    for (const TSubRelation& lookup : owner->FSubRelation) {
        orders.push_back(lookup.Order);
        fields << lookup.Field->FName;
        EXPECT_EQ(lookup.Group, owner->GroupById(1));
    }
    EXPECT_EQ(orders, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(fields, Lines({"OW_WG_ID", "OW_JD_ID", "OW_WS_ID"}));

    // A lookup line keeps its group; its own table's reference to itself is not a lookup.
    const TRelation* departments = loaded.Relation(5);
    ASSERT_EQ(departments->FSubRelation.size(), 1u);
    EXPECT_EQ(departments->FSubRelation[0].Relation, loaded.Relation(4));
    EXPECT_EQ(departments->FSubRelation[0].Group, departments->GroupById(7));

    // Pages: the relations of the tables referencing the work sites.
    EXPECT_EQ(RelationIds(loaded.Relation(4)->FSuperRelation), (std::vector<int>{1, 5}));
    EXPECT_TRUE(owner->FSuperRelation.empty());
}

TEST(TRFieldTest, ShownByDefault) {
    struct TCase {
        bool Default;
        const char* Kind;
        int Flags;
        bool Shown;
    };
    const TCase cases[] = {
        {true, "TEXT", 0, true},   {true, "LOOKUP", 0, true}, {false, "TEXT", 0, false},
        {true, "FLAG", 0, false},  {true, "flag", 0, false},  {false, "FLAG", 2, true},
        {false, "TEXT", 1, false}, {false, "TEXT", 3, true},
    };
    for (const TCase& c : cases) {
        TRField field;
        field.FFDefault = c.Default;
        field.FKind = QString::fromLatin1(c.Kind);
        field.FFFlags = c.Flags;
        EXPECT_EQ(field.ShownByDefault(), c.Shown) << c.Default << ' ' << c.Kind << ' ' << c.Flags;
    }
}

// A catalogue with more of everything: relations for the tables that hold people (one of them
// never a page, one in a group without caption), a second OWNER relation that is not the default
// one and comes first, a relation of an unknown table, fields of unknown columns, page lines,
// modules and logical dependencies.
const std::initializer_list<const char*> kRichCatalogue = {
    "insert into IBN$RGROUPS (RG_ID, RG_GROUPINDEX, RG_CAPTION) values (2, 2, NULL)",
    "insert into IBN$RELATIONS (R_ID, R_NAME, R_CAPTION, R_FLAGS, R_DEFAULT) values (10, 'OWNERDEVIATIONS', "
    "'Отклонения', 0, 1)",
    "insert into IBN$RELATIONS (R_ID, R_NAME, R_CAPTION, R_ARC_FIELD, R_FLAGS, R_DEFAULT) values (11, "
    "'CARDS', 'Карты', 'CA_ARCHIVE', 0, 1)",
    "insert into IBN$RELATIONS (R_ID, R_NAME, R_CAPTION, R_FLAGS, R_DEFAULT) values (12, 'OPERATOR', "
    "'Операторы', 4, 1)",
    "insert into IBN$RELATIONS (R_ID, R_NAME, R_CAPTION, R_FLAGS, R_DEFAULT) values (13, 'OWNERSICKS', "
    "'Больничные', 0, 1)",
    "insert into IBN$RELATIONS (R_ID, R_NAME, R_CAPTION, R_FLAGS, R_DEFAULT) values (14, 'owner', 'Люди "
    "кратко', 0, 0)",
    "insert into IBN$RELATIONS (R_ID, R_NAME, R_CAPTION, R_FLAGS, R_DEFAULT) values (15, 'NO_SUCH_TABLE', "
    "'Нет', 0, 1)",
    "insert into IBN$APPRELATIONS (AD_APP_TYPE, AD_R_ID, AD_RG_ID, AD_TABINDEX) values (60, 10, 1, 10)",
    "insert into IBN$APPRELATIONS (AD_APP_TYPE, AD_R_ID, AD_RG_ID, AD_TABINDEX) values (60, 11, 1, 11)",
    "insert into IBN$APPRELATIONS (AD_APP_TYPE, AD_R_ID, AD_RG_ID, AD_TABINDEX) values (60, 12, 1, 12)",
    "insert into IBN$APPRELATIONS (AD_APP_TYPE, AD_R_ID, AD_RG_ID, AD_TABINDEX) values (60, 13, 2, 13)",
    "insert into IBN$APPRELATIONS (AD_APP_TYPE, AD_R_ID, AD_RG_ID, AD_TABINDEX) values (60, 14, 0, -1)",
    "insert into IBN$APPRELATIONS (AD_APP_TYPE, AD_R_ID, AD_RG_ID, AD_TABINDEX) values (60, 15, 1, 15)",
    "insert into IBN$FGROUPS (FG_ID, FG_R_ID, FG_GROUPINDEX, FG_CAPTION) values (10, 10, 0, NULL)",
    "insert into IBN$FIELDS values (40, 10, 10, 'OD_ID', 'Код', 0, 0, 'F', 1, 'KEY')",
    "insert into IBN$FIELDS values (41, 10, 10, 'OD_START', 'Начало', 0, 1, 'T', 2, 'DATE')",
    "insert into IBN$FIELDS values (42, 10, 10, 'NO_SUCH_COLUMN', 'Нет', 0, 2, 'T', 0, 'TEXT')",
    "insert into IBN$FIELDS values (43, 11, NULL, 'CA_ID', 'Код', 0, 0, 'F', 1, 'KEY')",
    "insert into IBN$FIELDS values (44, 11, NULL, 'CA_VALUE', 'Номер карты', 0, 1, 'T', 1, 'NUMBER')",
    "update IBN$RELATIONS set R_SUPRELATIONS = '11, 2' || ASCII_CHAR(13) || ASCII_CHAR(10) || ' 10 ,1' || "
    "ASCII_CHAR(10) || '99, 0' || ASCII_CHAR(10) || 'x, 3' || ASCII_CHAR(10) where R_ID = 1",
    "insert into IBN$MODULES (MDL_ID, MDL_R_ID, MDL_NAME, MDL_FLAGS, MDL_CAPTION, MDL_TYPE) "
    "values (1, 1, 'PersonCard', 5, 'Карточка', 2)",
    "insert into IBN$MODULES (MDL_ID, MDL_R_ID, MDL_NAME, MDL_FLAGS, MDL_CAPTION, MDL_TYPE) "
    "values (2, 15, 'Lost', 0, 'Нет', 0)",
    "insert into IBN$LOGICALDEPENDENCIES (LD_ID, LD_MASTER_RELATION, LD_SLAVE_RELATION, LD_MASTER_FIELD, "
    "LD_SLAVE_FIELD, LD_DEPEND_TYPE, LD_PAGES, LD_CONDITIONS, LD_SHOW_DEFAULT, LD_SHOW_LIST) "
    "values (1, 1, 10, 'OW_ID', 'OD_OW_ID', 1, 3, 'OD_LOCK = ''0''', 1, 0)",
    "insert into IBN$LOGICALDEPENDENCIES (LD_ID, LD_MASTER_RELATION, LD_SLAVE_RELATION, LD_MASTER_FIELD, "
    "LD_SLAVE_FIELD, LD_DEPEND_TYPE, LD_PAGES, LD_CONDITIONS, LD_SHOW_DEFAULT, LD_SHOW_LIST) "
    "values (2, 1, 10, 'OW_ID', 'NO_SUCH_COLUMN', 0, 0, NULL, 0, 0)",
};

class TRichCatalogueTest : public TMetadataTest {
protected:
    static void SetUpTestSuite() {
        fFile = NewSchemaDatabase(true).release();
        TConnection connection(*fFile);
        connection.Run(kRichCatalogue);
    }
    static void TearDownTestSuite() {
        delete fFile;
        fFile = nullptr;
    }
    static TTempDatabase* fFile;
};
TTempDatabase* TRichCatalogueTest::fFile = nullptr;

TEST_F(TRichCatalogueTest, UnknownTablesAndColumnsAreLeftOut) {
    TConnection connection(*fFile);
    const TLoadedCatalogue loaded = LoadCatalogue(connection);
    ASSERT_TRUE(loaded.Catalogue);
    EXPECT_EQ(loaded.Relation(15), nullptr);
    EXPECT_EQ(loaded.Catalogue->FRList.size(), 10u);
    ASSERT_EQ(loaded.Catalogue->FRGList.size(), 3u);
    EXPECT_EQ(loaded.Catalogue->FRGList[2]->FCaption, QStringLiteral("Прочее"));

    EXPECT_EQ(FieldNames(loaded.Relation(10)->FFieldList), Lines({"OD_ID", "OD_START"}));
    EXPECT_EQ(loaded.Relation(10)->GetDefaultGroup()->FCaption, QStringLiteral("Основное"));
    const TFGroup* cardGroup = loaded.Relation(11)->GetDefaultGroup();
    ASSERT_TRUE(cardGroup);
    EXPECT_EQ(cardGroup->FID, 0);
    EXPECT_EQ(cardGroup->FCaption, QStringLiteral("Основное"));
    EXPECT_EQ(cardGroup->FFieldList.size(), 2u);

    // Both OWNER relations belong to the table, the non-default one first; the first one's
    // fields present the columns.
    const TMarkType* owner = loaded.Table("OWNER");
    EXPECT_EQ(RelationIds(owner->FRelations), (std::vector<int>{14, 1}));
    EXPECT_EQ(owner->DefaultRelation(), loaded.Relation(1));
    EXPECT_EQ(owner->GetMark(QStringLiteral("OW_LASTNAME"))->FRField,
              loaded.Relation(1)->FieldByName(QStringLiteral("OW_LASTNAME")));
}

TEST_F(TRichCatalogueTest, LookupsPagesModulesAndDependencies) {
    TConnection connection(*fFile);
    const TLoadedCatalogue loaded = LoadCatalogue(connection);
    ASSERT_TRUE(loaded.Catalogue);

    // Without foreign-key lines a referenced table gives one lookup, its default relation.
    const TRelation* deviations = loaded.Relation(10);
    ASSERT_EQ(deviations->FSubRelation.size(), 1u);
    EXPECT_EQ(deviations->FSubRelation[0].Relation, loaded.Relation(1));
    EXPECT_EQ(deviations->FSubRelation[0].Field->FName, QStringLiteral("OD_OW_ID"));
    EXPECT_EQ(deviations->FSubRelation[0].Order, 0);
    EXPECT_EQ(deviations->FSubRelation[0].Group, deviations->GetDefaultGroup());

    // Pages: every pointing relation but the one flagged never to be a page, in reference order...
    EXPECT_EQ(RelationIds(loaded.Relation(14)->FSuperRelation), (std::vector<int>{11, 10, 13}));
    // ...or those the page lines list, by their order; unknown relations and unreadable lines are
    // skipped.
    const TRelation* owner = loaded.Relation(1);
    EXPECT_EQ(RelationIds(owner->FSuperRelation), (std::vector<int>{10, 11}));
    EXPECT_EQ(owner->FSuperRelation[0].Order, 1);
    EXPECT_EQ(owner->FSuperRelation[1].Order, 2);

    ASSERT_EQ(owner->FModuleList.size(), 1u);
    const TRModule& module = *owner->FModuleList[0];
    EXPECT_EQ(module.FRelation, owner);
    EXPECT_EQ(module.FID, 1);
    EXPECT_EQ(module.FName, QStringLiteral("PersonCard"));
    EXPECT_EQ(module.FCaption, QStringLiteral("Карточка"));
    EXPECT_EQ(module.FFlags, 5);
    EXPECT_EQ(module.FType, 2);

    ASSERT_EQ(owner->FLogicRelations.size(), 1u);
    const TLogicRelation& dependency = *owner->FLogicRelations[0];
    EXPECT_EQ(dependency.FMasterRelation, owner);
    EXPECT_EQ(dependency.FSlaveRelation, deviations);
    EXPECT_EQ(dependency.FMasterField->FName, QStringLiteral("OW_ID"));
    EXPECT_EQ(dependency.FSlaveField->FName, QStringLiteral("OD_OW_ID"));
    EXPECT_EQ(dependency.FDependType, 1);
    EXPECT_EQ(dependency.FPages, 3);
    EXPECT_EQ(dependency.FConditions, Lines({"OD_LOCK = '0'"}));
    EXPECT_TRUE(dependency.FShowDefault);
    EXPECT_FALSE(dependency.FShowList);
}

// A referenced table whose relation has an archive column is joined without its archived rows:
// inner join for a NOT NULL column, left outer join for a nullable one.
TEST_F(TRichCatalogueTest, ArchiveLookupJoinsInnerOnlyForNotNullColumns) {
    TConnection connection(*fFile);
    const TLoadedCatalogue loaded = LoadCatalogue(connection);
    ASSERT_TRUE(loaded.Catalogue);
    const TRelation* deviations = loaded.Relation(10);
    EXPECT_EQ(LinesFrom(deviations->FSelectAllSQL, QStringLiteral("FROM")),
              Lines({"FROM", " OWNERDEVIATIONS", "   INNER JOIN OWNER ON ",
                     "   (OWNERDEVIATIONS.OD_OW_ID=OWNER.OW_ID and OWNER.OW_ARCHIVE=0)", "WHERE", "1=1"}));
    const TRelation* cards = loaded.Relation(11);
    EXPECT_EQ(LinesFrom(cards->FSelectAllSQL, QStringLiteral("FROM")),
              Lines({"FROM", " CARDS", "   LEFT OUTER JOIN OWNER ON ",
                     "   (CARDS.CA_OW_ID=OWNER.OW_ID and OWNER.OW_ARCHIVE=0)", "WHERE", "CA_ARCHIVE=0"}));
    EXPECT_EQ(cards->FDeleteSQL, Lines({"UPDATE CARDS SET CA_ARCHIVE=1 WHERE  CA_ID=:CA_ID"}));
    EXPECT_EQ(deviations->FDeleteSQL, Lines({"DELETE FROM OWNERDEVIATIONS WHERE  OD_ID=:OD_ID"}));
    // OD_FINISH is NOT NULL and not presented: no row could be written.
    EXPECT_TRUE(deviations->FInsertSQL.isEmpty());
    EXPECT_TRUE(deviations->FUpdateSQL.isEmpty());

    // Both statements run.
    for (const TRelation* relation : {deviations, cards}) {
        connection.Statement.SetSQL(relation->FSelectAllSQL.join(QStringLiteral("\r\n")));
        EXPECT_NO_THROW(connection.Statement.ExecQuery()) << relation->FName.toStdString();
        connection.Statement.Close();
    }
}

TEST_F(TCatalogueTest, OwnerRelationIsLoadedOnceAndCached) {
    EXPECT_EQ(ErrorOf([] { GetOwnerRelation(nullptr); }), QStringLiteral("Требуется IBSQL"));

    TConnection connection(SchemaDatabase(true));
    TRelation* owner = GetOwnerRelation(&connection.Statement);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->FID, 1);
    EXPECT_EQ(owner->FMarkType->FName, QStringLiteral("OWNER"));
    EXPECT_TRUE(connection.Transaction.InTransaction());
    // Cached: no statement is needed any more, and the same relation comes back.
    EXPECT_EQ(GetOwnerRelation(&connection.Statement), owner);

    FreeMetadata();
    TTempDatabase empty;
    empty.CreateEmpty();
    TConnection other(empty);
    const QString error = ErrorOf([&] { GetOwnerRelation(&other.Statement); });
    EXPECT_TRUE(error.contains(QStringLiteral("GET_RELATION"))) << error.toStdString();
    // Nothing was cached by the failed load: the next call loads again.
    EXPECT_TRUE(GetOwnerRelation(&connection.Statement));
}

TEST_F(TCatalogueTest, CatalogueWithoutOwnerRelationGivesNone) {
    const auto file = NewSchemaDatabase(false);
    TConnection connection(*file);
    connection.Run({"delete from IBN$APPRELATIONS where AD_R_ID = 1"});
    EXPECT_EQ(GetOwnerRelation(&connection.Statement), nullptr);
    EXPECT_EQ(ErrorOf([&] { GetPeopleTable(&connection.Statement); }),
              QStringLiteral("Не найдены необходимые поля в Relation. Обратитесь к разработчикам."));
}

} // namespace
