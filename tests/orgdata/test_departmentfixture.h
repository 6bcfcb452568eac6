#pragma once

// An organisation small enough to read at a glance, in a real embedded database:
//
//   work sites (by name)   S (1), Администрация (0), "Склад  " (3, trailing blanks)
//   departments            A (10, in S) > B (11) > C (13);  A > Альфа (12)
//                          Охрана (20, no work site) > Пост (21)
//                          Приемка (30, in Склад)
//   people                 100 nowhere, 101 in S without department, 102 in B, 103 in C,
//                          104 in Пост without work site, 105 in Приемка, 106 in Администрация,
//                          107 in B but archived
//
// Expected index (rows in the order the statements give them):
//   0 root | 1 S | 2 Администрация | 3 Склад | 4 Охрана | 5 Пост | 6 A | 7 B | 8 Альфа | 9 C | 10 Приемка
// Latin names sort before Cyrillic ones in WIN1251, so Альфа follows B and C comes last of S.

#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "tempdatabase.h"
#include "typedlists.h"
#include "zentroperror.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace DepartmentRows {
enum : int { Root, S, Admin, Sklad, Okhrana, Post, A, B, Alfa, C, Priemka, Count };
}

// The OWNER relation's select-all statement as the metadata layer keeps it, line by line.
inline const QStringList kOwnerSelectAll{
    QStringLiteral("SELECT"), QStringLiteral("   OWNER.OW_ID "),
    QStringLiteral("FROM"),   QStringLiteral(" OWNER"),
    QStringLiteral("WHERE"),  QStringLiteral("OW_ARCHIVE=0"),
    QStringLiteral("AND"),    QStringLiteral("((OW_TYPE<>2) or (OW_TYPE is NULL))")};

inline std::vector<int> ToVector(const TIntegerList& list) {
    return std::vector<int>(list.begin(), list.end());
}

inline TBooleanList CheckedRows(int count, std::initializer_list<int> rows) {
    TBooleanList checked;
    checked.SetCount(count);
    for (const int row : rows)
        checked.Put(row, true);
    return checked;
}

// The message of the EZentropError that action raises; "<no error>" when it raises none.
template <typename Action> QString ErrorText(Action&& action) {
    try {
        action();
    } catch (const EZentropError& error) {
        return error.Message();
    }
    return QStringLiteral("<no error>");
}

// An attachment with a running transaction and a statement on it.
struct TDepartmentSession {
    explicit TDepartmentSession(const TTempDatabase& file) {
        file.Attach(Database);
        Transaction.StartTransaction();
    }
    TFbDatabase Database;
    TFbTransaction Transaction{Database};
    TFbStatement Statement{Database, &Transaction};
};

class DepartmentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (sFile)
            return;
        sFile = std::make_unique<TTempDatabase>(); // goes, with its folder, at exit
        sFile->CreateSchema();
        TFbDatabase database;
        sFile->Attach(database);
        for (
            const char* sql :
            {"insert into WORKSITE (WS_ID, WS_NAME) values (1, 'S')",
             "insert into WORKSITE (WS_ID, WS_NAME) values (0, 'Администрация')",
             "insert into WORKSITE (WS_ID, WS_NAME) values (3, 'Склад  ')",
             "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT, SDV_WS_ID) values (10, 'A', NULL, 1)",
             "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT, SDV_WS_ID) values (11, 'B', 10, 1)",
             "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT, SDV_WS_ID) values (12, 'Альфа', 10, 1)",
             "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT, SDV_WS_ID) values (13, 'C', 11, 1)",
             "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT, SDV_WS_ID) values (20, 'Охрана', NULL, "
             "NULL)",
             "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT, SDV_WS_ID) values (21, 'Пост', 20, "
             "NULL)",
             "insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_PARENT, SDV_WS_ID) values (30, 'Приемка', "
             "NULL, 3)",
             "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (100, 'Никто', NULL, NULL)",
             "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (101, 'Эс', 1, NULL)",
             "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (102, 'Бэ', 1, 11)",
             "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (103, 'Цэ', 1, 13)",
             "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (104, 'Постовой', NULL, 21)",
             "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (105, 'Кладовщик', 3, 30)",
             "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (106, 'Админ', 0, NULL)",
             "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID, OW_ARCHIVE) "
             "values (107, 'Архивный', 1, 11, 1)"})
            database.ExecuteImmediate(QString::fromUtf8(sql));
    }
    void SetUp() override {
        sFile->Attach(fDatabase);
        fTransaction.StartTransaction();
    }

    // A database without the department tables: work sites S (1) and T (2); people 200 without a
    // work site, 201 in S, 202 in T.
    static TTempDatabase& NoDepartmentsFile() {
        static TTempDatabase file = [] {
            TTempDatabase created;
            created.CreateSchema(TSchemaFeatures{.Subdivisions = false});
            TFbDatabase database;
            created.Attach(database);
            for (const char* sql :
                 {"insert into WORKSITE (WS_ID, WS_NAME) values (1, 'S')",
                  "insert into WORKSITE (WS_ID, WS_NAME) values (2, 'T')",
                  "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID) values (200, 'Нигде', NULL)",
                  "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID) values (201, 'Эс', 1)",
                  "insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID) values (202, 'Тэ', 2)"})
                database.ExecuteImmediate(QString::fromUtf8(sql));
            return created;
        }();
        return file;
    }

    inline static std::unique_ptr<TTempDatabase> sFile;
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
};
