#include "deviationscope.h"

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "metadatacache.h"
#include "peopletable.h"
#include "tempdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A small organisation: department A with A1 below it and A1a below that, department B beside it;
// two work sites; an archived person and a visitor, who are never listed.
class DeviationScopeTest : public testing::Test {
protected:
    DeviationScopeTest() {
        fFile.CreateSchema();
        fFile.Attach(fDb);
        fTransaction.StartTransaction();
        const char* const statements[] = {
            "insert into WORKSITE (WS_ID, WS_NAME) values (101, 'Площадка 1')",
            "insert into WORKSITE (WS_ID, WS_NAME) values (102, 'Площадка 2')",
            "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT) values (201, 'A', NULL)",
            "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT) values (202, 'A1', 201)",
            "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT) values (203, 'A1a', 202)",
            "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT) values (204, 'B', NULL)",
            "insert into OWNER (OW_ID, OW_LASTNAME, OW_SDV_ID, OW_WS_ID) values (301, 'Альфа', 201, 101)",
            "insert into OWNER (OW_ID, OW_LASTNAME, OW_SDV_ID, OW_WS_ID) values (302, 'Бета', 202, 101)",
            "insert into OWNER (OW_ID, OW_LASTNAME, OW_SDV_ID, OW_WS_ID) values (303, 'Гамма', 203, 102)",
            "insert into OWNER (OW_ID, OW_LASTNAME, OW_SDV_ID, OW_WS_ID) values (304, 'Дельта', 204, 102)",
            "insert into OWNER (OW_ID, OW_LASTNAME, OW_SDV_ID, OW_WS_ID) values (305, 'Эпсилон', NULL, 101)",
            "insert into OWNER (OW_ID, OW_LASTNAME, OW_SDV_ID, OW_WS_ID, OW_ARCHIVE) values (306, "
            "'Архивный', 202, 101, 1)",
            "insert into OWNER (OW_ID, OW_LASTNAME, OW_SDV_ID, OW_WS_ID, OW_TYPE) values (307, 'Гость', 201, "
            "101, 2)",
        };
        for (const char* sql : statements) {
            fQ.SetSQL(QString::fromUtf8(sql));
            fQ.ExecQuery();
        }
        fQ.Close();
        fTransaction.CommitRetaining();
        FreePeopleTable();
        FreeMetadata();
    }
    ~DeviationScopeTest() override {
        FreePeopleTable();
        FreeMetadata();
    }

    TTempDatabase fFile;
    TFbDatabase fDb;
    TFbTransaction fTransaction{fDb};
    TFbStatement fQ{fDb, &fTransaction};
};

} // namespace

// The department decides when the operator has one (its whole subtree), else the work site, else
// everybody is listed; the rows keep the table's order.
TEST_F(DeviationScopeTest, PeopleOfTheOperatorsScope) {
    struct TCase {
        int Subdivision;
        int Worksite;
        const char* People;
    };
    const TCase cases[] = {
        {201, -1, "Альфа,Бета,Гамма"},
        {202, 101, "Бета,Гамма"},
        {203, -1, "Гамма"},
        {204, 101, "Дельта"},
        {-1, 101, "Альфа,Бета,Эпсилон"},
        {-1, 102, "Гамма,Дельта"},
        {-1, -1, "Альфа,Бета,Гамма,Дельта,Эпсилон"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Subdivision) + "/" + std::to_string(c.Worksite));
        TDeviationOperator op;
        op.OwnerID = 301;
        op.SubdivisionID = c.Subdivision;
        op.WorksiteID = c.Worksite;
        const TDeviationPeople people = LoadDeviationPeople(fQ, op);
        ASSERT_TRUE(people.People);
        QStringList names;
        for (const int row : people.Rows)
            names << people.People->Columns(pcLastName).GetString(row).trimmed();
        EXPECT_TRUE(std::is_sorted(people.Rows.begin(), people.Rows.end()));
        names.sort();
        EXPECT_EQ(names.join(u','), c.People);
    }
    // The page's own table: the shared people table is not built for it.
    EXPECT_EQ(LoadedPeopleTable(), nullptr);
}
