#pragma once

// The small organisation of test_departmentfixture.h with what the people picker searches for:
//
//   more people    108 Иванов (in A), 109 иванов (in Склад), 110 Иванов (nowhere),
//                  111 Гость, a visitor (OW_TYPE 2), whom the people table leaves out
//   personnel no.  101 "0101", 102 "0102", 103 "ab-1", 104 "AB-1"
//   cards          family 12 code 345 -> 102; 777 -> 104 (blocked: still his); 888 -> 105 but
//                  archived; 999 -> 106 but lost (state 2); 555 -> nobody; 444 -> 111, the
//                  visitor; 333 -> 107, the archived person
//
// The people table is the process-wide one (GetPeopleTable); each test sees it through a view of
// its own.

#include "test_departmentfixture.h"

#include "metadatacache.h"
#include "peoplesearch.h"
#include "peopletable.h"
#include "table.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

class PeopleSearchTest : public DepartmentTest {
protected:
    static void SetUpTestSuite() {
        DepartmentTest::SetUpTestSuite();
        if (sPeopleAdded)
            return;
        sPeopleAdded = true;
        TFbDatabase database;
        sFile->Attach(database);
        for (const char* sql :
             {"insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (108, 'Иванов', 1, 10)",
              "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (109, 'иванов', 3, NULL)",
              "insert into OWNER (OW_ID, OW_LASTNAME) values (110, 'Иванов')",
              "insert into OWNER (OW_ID, OW_LASTNAME, OW_TYPE) values (111, 'Гость', 2)",
              "update OWNER set OW_IDENT2 = '0101' where OW_ID = 101",
              "update OWNER set OW_IDENT2 = '0102' where OW_ID = 102",
              "update OWNER set OW_IDENT2 = 'ab-1' where OW_ID = 103",
              "update OWNER set OW_IDENT2 = 'AB-1' where OW_ID = 104",
              "insert into CARDS (CA_VALUE, CA_OW_ID) values (786777, 102)",
              "insert into CARDS (CA_VALUE, CA_OW_ID, CA_STATE) values (777, 104, 1)",
              "insert into CARDS (CA_VALUE, CA_OW_ID, CA_ARCHIVE) values (888, 105, 1)",
              "insert into CARDS (CA_VALUE, CA_OW_ID, CA_STATE) values (999, 106, 2)",
              "insert into CARDS (CA_VALUE, CA_OW_ID) values (555, NULL)",
              "insert into CARDS (CA_VALUE, CA_OW_ID) values (444, 111)",
              "insert into CARDS (CA_VALUE, CA_OW_ID) values (333, 107)"})
            database.ExecuteImmediate(QString::fromUtf8(sql));
    }
    static void TearDownTestSuite() {
        FreePeopleTable();
        FreeMetadata();
    }

    void SetUp() override {
        DepartmentTest::SetUp();
        fPeople = GetPeopleTable(&fStatement);
        fView.SetData(fPeople);
    }

    // The view rows of the persons, in the order given.
    std::vector<int> Rows(std::initializer_list<int> ids) const {
        std::vector<int> rows;
        for (const int id : ids)
            rows.push_back(PersonViewRow(fView, id));
        return rows;
    }
    // The same, top to bottom.
    std::vector<int> SortedRows(std::initializer_list<int> ids) const {
        std::vector<int> rows = Rows(ids);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    inline static bool sPeopleAdded = false;
    TPhisicalTable* fPeople = nullptr;
    TTable fView;
};
