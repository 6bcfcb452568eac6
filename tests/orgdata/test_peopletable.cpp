// QueryToTable and the people table, on real databases with a handful of people.
#include "test_metadatafixture.h"

#include "querytotable.h"

#include <QDateTime>

#include <set>

namespace {

// Work site, job, work group and department 1; people:
//   1 complete, 2 without last name (OW_TYPE NULL), 3 archived, 4 visitor (OW_TYPE 2),
//   5 contractor (OW_TYPE 1). The people table lists 1, 2 and 5.
void AddPeople(TConnection& connection, bool withDepartments) {
    // Dates are written day first. Person 3 is archived with a revision date, and persons 2, 4 and
    // 5 cover the OW_TYPE values NULL, 2 and 1.
    connection.Run({
        "insert into WORKSITE (WS_ID, WS_NAME) values (1, 'Завод')",
        "insert into JOBDEGREE (JD_ID, JD_NAME) values (1, 'Токарь')",
        "insert into WORKGROUPS (WG_ID, WG_NAME, WG_START) values (1, 'Смена А', '01.01.2026')",
        "insert into OWNER (OW_ID, OW_LASTNAME, OW_FIRSTNAME, OW_MIDDLENAME, OW_IDENT1, OW_IDENT2, OW_WS_ID, "
        "OW_WG_ID, OW_JD_ID, OW_PASSPORTSER, OW_PASSPORTNO, OW_PASSPORTDESTRIBUTOR, OW_PASSPORTADDRESS, "
        "OW_ADDRESS, "
        "OW_PHONEWORK, OW_PHONEHOME, OW_TYPE) values (1, 'Иванов', 'Иван', 'Иванович', 'X1', '000101', 1, 1, "
        "1, "
        "'4501', '123456', 'ОВД', 'ул. Ленина, 1', 'ул. Мира, 2', '21-10', '555-01-01', 0)",
        "insert into OWNER (OW_ID, OW_LASTNAME, OW_FIRSTNAME, OW_IDENT2, OW_TYPE) "
        "values (2, NULL, 'Безфамильный', '000102', NULL)",
        "insert into OWNER (OW_ID, OW_LASTNAME, OW_ARCHIVE, OW_REVDATE) values (3, 'Уволенный', 1, "
        "'01.01.2026')",
        "insert into OWNER (OW_ID, OW_LASTNAME, OW_TYPE) values (4, 'Посетитель', 2)",
        "insert into OWNER (OW_ID, OW_LASTNAME, OW_TYPE) values (5, 'Подрядчик', 1)",
    });
    // Only the department variant links person 1 to subdivision 1, "Цех 1".
    if (withDepartments)
        connection.Run({
            "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT, SDV_WS_ID) values (1, 'Цех 1', NULL, 1)",
            "update OWNER set OW_SDV_ID = 1 where OW_ID = 1",
        });
}

TTempDatabase& PeopleDatabase(bool withDepartments) {
    // One database per variant, index 1 with departments. Each is created and filled on first use,
    // then kept for the rest of the process, so a test that adds rows must remove them again.
    static std::unique_ptr<TTempDatabase> files[2];
    std::unique_ptr<TTempDatabase>& file = files[withDepartments ? 1 : 0];
    if (!file) {
        file = NewSchemaDatabase(withDepartments);
        TConnection connection(*file);
        AddPeople(connection, withDepartments);
    }
    return *file;
}

std::set<int> OwnerIds(const TPhisicalTable& table) {
    std::set<int> ids;
    // The reference dynamic_cast throws std::bad_cast if the owner-id column is not an integer
    // column. A set ignores row order.
    const auto& column = dynamic_cast<const TIntegerColumn&>(table.Columns(pcOwnerID));
    for (int row = 0; row < table.RowCount(); ++row)
        ids.insert(column.GetInteger(row));
    return ids;
}

int RowOf(const TPhisicalTable& table, int ownerId) {
    const auto& column = dynamic_cast<const TIntegerColumn&>(table.Columns(pcOwnerID));
    return column.IndexOfInteger(ownerId);
}

QStringList ColumnNames(const TPhisicalTable& table) {
    QStringList names;
    for (int i = 0; i < table.ColumnCount(); ++i)
        names << table.Columns(i).Name;
    return names;
}

std::vector<int> HiddenColumns(const TPhisicalTable& table) {
    std::vector<int> hidden;
    for (int i = 0; i < table.ColumnCount(); ++i)
        if (!table.Columns(i).Visible())
            hidden.push_back(i);
    return hidden;
}

// Captions in column order. Indexes 6..9 keep their raw field names, and these are exactly the
// columns the tests expect hidden.
const QStringList kCaptions = Lines(
    {"Фамилия", "Имя", "Отчество", "Рабочая группа", "Должность", "Подразделение", "OW_WS_ID", "OW_WG_ID",
     "OW_JD_ID", "OW_ID", "Субподразделение", "Табельный номер", "Серия паспорта", "Номер паспорта",
     "Паспорт выдан", "Адрес по прописке", "Адрес проживания", "Телефон рабочий", "Телефон домашний"});

using TQueryToTableTest = TMetadataTest;

TEST_F(TQueryToTableTest, ColumnsTypedBySqlType) {
    TConnection connection(PeopleDatabase(true));
    // SMALLINT and INTEGER become integer columns; DOUBLE, FLOAT and NUMERIC become double
    // columns; TIMESTAMP becomes a date-time column; CHAR, VARCHAR, a NULL VARCHAR and the
    // R_ALLCONDITIONS column all become string columns.
    const auto table = QueryToTable(
        connection.Statement,
        QStringLiteral(
            "select cast(5 as smallint) as S, cast(70000 as integer) as I, cast(1.5 as double precision) as "
            "D, "
            "cast(2.5 as float) as F, cast('ab  ' as char(6)) as C, cast(' x  ' as varchar(5)) as V, "
            "cast('01.02.2026 10:20:30' as timestamp) as T, cast(12.34 as numeric(9,2)) as N, "
            "cast(null as varchar(5)) as E, R_ALLCONDITIONS as B from IBN$RELATIONS where R_ID = 1"));
    ASSERT_EQ(table->ColumnCount(), 10);
    ASSERT_EQ(table->RowCount(), 1);
    EXPECT_EQ(ColumnNames(*table), Lines({"S", "I", "D", "F", "C", "V", "T", "N", "E", "B"}));
    const TColumnType types[] = {ctInteger, ctInteger,  ctDouble, ctDouble, ctString,
                                 ctString,  ctDateTime, ctDouble, ctString, ctString};
    for (int i = 0; i < table->ColumnCount(); ++i)
        EXPECT_EQ(table->Columns(i).ColType(), types[i]) << i;
    EXPECT_NE(dynamic_cast<const TDateTimeColumn*>(&table->Columns(6)), nullptr);

    EXPECT_EQ(table->Columns(0).GetData(0), QVariant(5));
    EXPECT_EQ(table->Columns(1).GetData(0), QVariant(70000));
    EXPECT_EQ(table->Columns(2).GetData(0), QVariant(1.5));
    EXPECT_EQ(table->Columns(3).GetData(0), QVariant(2.5));
    // CHAR(6) pads "ab" with spaces that are cut off, while VARCHAR keeps its leading space.
    EXPECT_EQ(table->Columns(4).GetString(0), QStringLiteral("ab")); // CHAR padding goes
    EXPECT_EQ(table->Columns(5).GetString(0), QStringLiteral(" x")); // right-trimmed only
    // '01.02.2026' is read day first, giving 1 February.
    EXPECT_EQ(table->Columns(6).GetData(0).toDateTime(), QDateTime(QDate(2026, 2, 1), QTime(10, 20, 30)));
    // A fixed-point number keeps its fraction.
    EXPECT_DOUBLE_EQ(table->Columns(7).GetData(0).toDouble(), 12.34);
    EXPECT_TRUE(table->Columns(8).IsNull(0));
    // A blob is not read: its column holds empty cells.
    EXPECT_EQ(table->Columns(9).GetString(0), QString());
}

TEST_F(TQueryToTableTest, NullsAreNullCellsAndRowsKeepTheirOrder) {
    TConnection connection(PeopleDatabase(true));
    const auto table = QueryToTable(
        connection.Statement,
        QStringLiteral("select OW_LASTNAME, OW_ID, OW_WG_ID, OW_REVDATE from OWNER order by OW_ID desc"));
    // Rows arrive as the statement orders them, OW_ID descending: row 0 is person 5, row 3 is
    // person 2 and row 4 is person 1.
    ASSERT_EQ(table->RowCount(), 5);
    EXPECT_EQ(table->Columns(1).GetData(0), QVariant(5));
    EXPECT_EQ(table->Columns(1).GetData(4), QVariant(1));
    const int row = 3; // OW_ID 2: no last name
    EXPECT_EQ(table->Columns(1).GetData(row), QVariant(2));
    // A NULL is reported both by IsNull and as a null QVariant.
    EXPECT_TRUE(table->Columns(0).IsNull(row));
    EXPECT_TRUE(table->Columns(0).GetData(row).isNull());
    EXPECT_TRUE(table->Columns(2).IsNull(row));
    EXPECT_TRUE(table->Columns(2).GetData(row).isNull());
    EXPECT_TRUE(table->Columns(3).GetData(row).isNull());
    // Row 2 is person 3, the only one with OW_REVDATE set.
    EXPECT_FALSE(table->Columns(3).IsNull(2)); // the archived person's date
    EXPECT_EQ(table->Columns(0).GetString(4), QStringLiteral("Иванов"));
}

TEST_F(TQueryToTableTest, EmptyResultGivesColumnsWithoutRows) {
    TConnection connection(PeopleDatabase(true));
    const auto table =
        QueryToTable(connection.Statement, QStringLiteral("select OW_ID, OW_LASTNAME from OWNER where 1=0"));
    EXPECT_EQ(table->ColumnCount(), 2);
    EXPECT_EQ(table->RowCount(), 0);
    // An empty result still carries the statement's column names.
    EXPECT_EQ(ColumnNames(*table), Lines({"OW_ID", "OW_LASTNAME"}));
}

using TPeopleTableTest = TMetadataTest;

TEST_F(TPeopleTableTest, ActivePeopleWithCaptionsAndFixedPositions) {
    TConnection connection(PeopleDatabase(true));
    TPhisicalTable* table = GetPeopleTable(&connection.Statement);
    ASSERT_TRUE(table);
    EXPECT_EQ(ColumnNames(*table), kCaptions);
    // The four id columns are hidden, while the department column at index 10 is shown.
    EXPECT_EQ(HiddenColumns(*table), (std::vector<int>{6, 7, 8, 9}));
    // Archived person 3 and visitor 4 are left out. Person 2, whose OW_TYPE is NULL, and
    // contractor 5 are kept.
    EXPECT_EQ(OwnerIds(*table), (std::set<int>{1, 2, 5}));

    const int full = RowOf(*table, 1);
    const QStringList texts =
        Lines({"Иванов", "Иван", "Иванович", "Смена А", "Токарь", "Завод", "1", "1", "1", "1", "Цех 1",
               "000101", "4501", "123456", "ОВД", "ул. Ленина, 1", "ул. Мира, 2", "21-10", "555-01-01"});
    // The hidden id columns also have text: "1" for each of person 1's references.
    for (int i = 0; i < pcPeopleColumnCount; ++i)
        EXPECT_EQ(table->Columns(i).GetString(full), texts[i]) << i;
    EXPECT_EQ(table->Columns(pcLastName).GetString(full), QStringLiteral("Иванов"));
    EXPECT_EQ(table->Columns(pcPersonnelNumber).GetString(full), QStringLiteral("000101"));
    EXPECT_EQ(table->Columns(pcDepartment).GetString(full), QStringLiteral("Цех 1"));

    const int nameless = RowOf(*table, 2);
    EXPECT_TRUE(table->Columns(pcLastName).IsNull(nameless));
    EXPECT_TRUE(table->Columns(pcLastName).GetData(nameless).isNull());
    EXPECT_EQ(table->Columns(1).GetString(nameless), QStringLiteral("Безфамильный"));
    EXPECT_TRUE(table->Columns(3).IsNull(nameless));

    // Cached: the same table, even without a statement.
    EXPECT_EQ(GetPeopleTable(&connection.Statement), table);
    // Once the table is cached, a null statement is accepted and the same pointer comes back.
    EXPECT_EQ(GetPeopleTable(nullptr), table);
    EXPECT_TRUE(connection.Transaction.InTransaction());
}

TEST_F(TPeopleTableTest, FilteredTablesAreFreshAndOwnedByTheCaller) {
    TConnection connection(PeopleDatabase(true));
    struct TCase {
        const char* Field;
        const char* Values;
        std::set<int> Ids;
    };
    // The filter adds to the fixed conditions, so asking for 3 and 4 still gives no rows. An empty
    // field means no filter at all.
    const TCase cases[] = {
        {"OWNER.OW_ID", "1,5", {1, 5}},
        {"OW_TYPE", "1", {5}},
        {"OWNER.OW_ID", "3,4", {}}, // archived and visitors stay out
        {"", "", {1, 2, 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " in " + c.Values);
        // Each call returns a new table owned by the caller; it has the same captions and hidden
        // columns as the cached one.
        const std::unique_ptr<TPhisicalTable> table = GetPeopleTableWhere(
            &connection.Statement, QString::fromLatin1(c.Field), QString::fromLatin1(c.Values));
        ASSERT_TRUE(table);
        EXPECT_EQ(OwnerIds(*table), c.Ids);
        EXPECT_EQ(ColumnNames(*table), kCaptions);
        EXPECT_EQ(HiddenColumns(*table), (std::vector<int>{6, 7, 8, 9}));
    }
    // The filtered reads leave the cached table as it was.
    EXPECT_EQ(OwnerIds(*GetPeopleTable(&connection.Statement)), (std::set<int>{1, 2, 5}));
    // A null statement is refused even with an empty filter.
    EXPECT_EQ(ErrorOf([] { GetPeopleTableWhere(nullptr, {}, {}); }), QStringLiteral("Требуется IBSQL"));
}

TEST_F(TPeopleTableTest, RefreshReadsTheDatabaseAgain) {
    TConnection connection(PeopleDatabase(true));
    // At the start of this test no people table is cached, so the null statement is refused.
    EXPECT_EQ(ErrorOf([] { GetPeopleTable(nullptr); }), QStringLiteral("Требуется IBSQL"));
    ASSERT_EQ(GetPeopleTable(&connection.Statement)->RowCount(), 3);
    connection.Run({"insert into OWNER (OW_ID, OW_LASTNAME) values (6, 'Новиков')"});
    // The cached table does not see person 6 until RefreshPeopleTable reads the database again;
    // the refreshed table then becomes the cached one.
    EXPECT_EQ(GetPeopleTable(&connection.Statement)->RowCount(), 3);
    const TPhisicalTable* refreshed = RefreshPeopleTable(&connection.Statement);
    EXPECT_EQ(OwnerIds(*refreshed), (std::set<int>{1, 2, 5, 6}));
    EXPECT_EQ(GetPeopleTable(nullptr), refreshed);
    EXPECT_TRUE(GetOwnerRelation(&connection.Statement));
    // The database is shared across tests, so the added person is removed again.
    connection.Run({"delete from OWNER where OW_ID = 6"});
}

// Without departments the department column stays in its place, empty and hidden.
TEST_F(TPeopleTableTest, DatabaseWithoutDepartments) {
    TConnection connection(PeopleDatabase(false));
    TPhisicalTable* table = GetPeopleTable(&connection.Statement);
    ASSERT_TRUE(table);
    EXPECT_EQ(GetOwnerRelation(&connection.Statement)->GetAllSleectedMarkCount(), 18);
    EXPECT_EQ(ColumnNames(*table), kCaptions);
    // Column 10, the department, joins the hidden columns and holds NULL. Column 5 still shows the
    // work site.
    EXPECT_EQ(HiddenColumns(*table), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(OwnerIds(*table), (std::set<int>{1, 2, 5}));
    const int full = RowOf(*table, 1);
    EXPECT_TRUE(table->Columns(pcDepartment).IsNull(full));
    EXPECT_EQ(table->Columns(pcPersonnelNumber).GetString(full), QStringLiteral("000101"));
    EXPECT_EQ(table->Columns(5).GetString(full), QStringLiteral("Завод"));
    EXPECT_EQ(table->Columns(pcPeopleColumnCount - 1).GetString(full), QStringLiteral("555-01-01"));
    // Filtering works on this variant too.
    EXPECT_EQ(OwnerIds(*GetPeopleTableWhere(&connection.Statement, QStringLiteral("OWNER.OW_ID"),
                                            QStringLiteral("2"))),
              (std::set<int>{2}));
}

TEST_F(TPeopleTableTest, FixedSelectText) {
    const QString with = PeopleSelectSQL(true);
    const QString without = PeopleSelectSQL(false);
    // 26 lines: "SELECT", 19 column lines and 6 lines from FROM to WHERE.
    const QStringList lines = with.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0], QStringLiteral("SELECT"));
    EXPECT_EQ(lines[1], QStringLiteral("OWNER.OW_LASTNAME,"));
    EXPECT_EQ(lines[11], QStringLiteral("SUBDIVISIONS.sdv_name,"));
    EXPECT_EQ(lines[19], QStringLiteral("OWNER.OW_PHONEHOME"));
    EXPECT_EQ(lines.mid(20),
              Lines({"FROM OWNER", "LEFT OUTER JOIN WORKSITE ON     (OWNER.OW_WS_ID=WORKSITE.WS_ID)",
                     "LEFT OUTER JOIN WORKGROUPS ON   (OWNER.OW_WG_ID=WORKGROUPS.WG_ID)",
                     "LEFT OUTER JOIN JOBDEGREE ON    (OWNER.OW_JD_ID=JOBDEGREE.JD_ID)",
                     "left outer join SUBDIVISIONS on (OWNER.OW_SDV_ID=SUBDIVISIONS.SDV_ID)",
                     "WHERE OW_ARCHIVE=0 AND ((OWNER.OW_TYPE<>2) or (OWNER.OW_TYPE is NULL))"}));
    EXPECT_FALSE(without.contains(QStringLiteral("SUBDIVISIONS")));
    // Without departments the join is dropped and a typed NULL named SDV_NAME stands in its column
    // line, so the count and positions of columns do not change.
    EXPECT_TRUE(without.contains(QStringLiteral("\r\nCAST(NULL AS VARCHAR(60)) AS SDV_NAME,\r\n")));
}

// A catalogue whose list statement no longer matches the fixed SELECT is refused with the first
// column that differs, instead of showing wrong columns.
TEST_F(TPeopleTableTest, CatalogueThatDoesNotLineUpIsRefused) {
    // A database of its own, because each case edits the catalogue of relations and fields.
    const auto file = NewSchemaDatabase(true);
    TConnection connection(*file);
    struct TCase {
        const char* Change;
        const char* Undo;
        const char* Column;
    };
    const TCase cases[] = {
        {"update IBN$RELATIONS set R_FOREIGNKEYS = 'OW_WG_ID, 2, 20, 1' || ASCII_CHAR(10) || 'OW_JD_ID, 3, "
         "20, 1' || "
         "ASCII_CHAR(10) || 'OW_WS_ID, 4, 20, 1' where R_ID = 1",
         "update IBN$RELATIONS set R_FOREIGNKEYS = 'OW_WG_ID, 2, 3, 1' || ASCII_CHAR(10) || 'OW_JD_ID, 3, 4, "
         "1' || "
         "ASCII_CHAR(10) || 'OW_WS_ID, 4, 5, 1' where R_ID = 1",
         "столбец 4: ожидалось WG_NAME, найдено OW_WS_ID"},
        {"update IBN$FIELDS set F_DEFAULT = 'T' where F_ID = 17",
         "update IBN$FIELDS set F_DEFAULT = 'F' where F_ID = 17",
         "столбец 20: ожидалось —, найдено OW_IDENT1"},
        {"update IBN$FIELDS set F_DEFAULT = 'F' where F_ID = 16",
         "update IBN$FIELDS set F_DEFAULT = 'T' where F_ID = 16",
         "столбец 19: ожидалось OW_PHONEHOME, найдено —"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Change);
        connection.Run({c.Change});
        const QString expected =
            QStringLiteral("Описание таблицы людей в базе данных не совпадает с ожидаемым (%1). Обратитесь к "
                           "разработчикам.")
                .arg(QString::fromUtf8(c.Column));
        // Both the cached and the filtered entry points must refuse with the same text.
        EXPECT_EQ(ErrorOf([&] { GetPeopleTable(&connection.Statement); }), expected);
        EXPECT_EQ(ErrorOf([&] { GetPeopleTableWhere(&connection.Statement, {}, {}); }), expected);
        // The metadata is freed so that the next case reads the catalogue again.
        FreeMetadata();
        connection.Run({c.Undo});
    }
    // With every change undone the table reads again; it has no rows because this database holds
    // no people.
    EXPECT_EQ(GetPeopleTable(&connection.Statement)->RowCount(), 0);
}

} // namespace
