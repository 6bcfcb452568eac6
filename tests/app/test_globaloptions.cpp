// The global options: the settings file, the personnel-number column, the schema probes and the
// operator's person and rights, against real embedded databases.
#include "chinifile.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "globaloptions.h"
#include "ibnoperator.h"
#include "metadatacache.h"
#include "tempdatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An attachment with the main window's kind of statement: read-write, started.
struct TSession {
    // The database is attached before the transaction starts, and FreeMetadata runs here and again
    // in the destructor, so the state it clears does not carry from one temporary database to the
    // next.
    explicit TSession(const TTempDatabase& file) {
        file.Attach(Database);
        Transaction.StartTransaction();
        FreeMetadata();
    }
    ~TSession() {
        Statement.Close();
        FreeMetadata();
    }
    // A statement on its own committed transaction, for fixing up the test data.
    void Execute(const QString& sql) {
        // The change runs on a transaction of its own and is committed at once, so the session's
        // transaction, which the code under test is given through Statement, is never left holding
        // the fix-up as uncommitted work.
        TFbTransaction change(Database);
        change.StartTransaction();
        TFbStatement statement(Database, &change);
        statement.SetSQL(sql);
        statement.ExecQuery();
        change.Commit();
        // The session's snapshot starts again so that it sees the change.
        Statement.Close();
        Transaction.Commit();
        Transaction.StartTransaction();
    }
    // Runs a query on the session's own statement and reads the first column as an integer. The
    // statement is closed afterwards so that the next SetSQL on it starts clean.
    int Integer(const QString& sql) {
        Statement.SetSQL(sql);
        Statement.ExecQuery();
        const int value = Statement.Field(0).AsInteger();
        Statement.Close();
        return value;
    }

    // The declaration order matters because members are constructed in that order: Transaction
    // needs Database, and Statement needs both. Reordering them would hand references to objects
    // that are not yet constructed.
    TFbDatabase Database;
    TFbTransaction Transaction{Database};
    TFbStatement Statement{Database, &Transaction};
};

class GlobalOptionsTest : public ::testing::Test {
protected:
    // Each call opens the same Zentrop.ini path in the test's own directory. The file need not
    // exist yet, which the missing-file test relies on.
    TChINIFile Settings() { return TChINIFile(fDir.filePath("Zentrop.ini")); }

    // The directory is removed after each test, so every test starts without a Zentrop.ini.
    QTemporaryDir fDir;
};

// Built on first use and kept until the program exits, so every test that calls this shares one
// database. Tests that use it only read it and never call Execute on it.
TTempDatabase& SchemaOnly() {
    static TTempDatabase database = [] {
        TTempDatabase made;
        made.CreateSchema();
        return made;
    }();
    return database;
}

} // namespace

// Bit 2 grants viewing. Bits 4, 8 and 16 each add their own right plus viewing, and bit 64 grants
// locking by date alone. Bits 1, 32 and 128 grant nothing, so 1|32|128 gives the empty set. For
// example, 2|64 gives view plus lock-by-date.
TEST(OperatorRights, EachMaskBitGrantsItsRights) {
    struct TCase {
        int Right1;
        TOperatorRights Expected;
    };
    const TCase cases[] = {
        {0, {}},
        {2, orViewDeviations},
        {4, orViewDeviations | orEditDeviations},
        {8, orViewDeviations | orLockDeviations},
        {16, orViewDeviations | orUnlockDeviations},
        {64, orLockByDate},
        {2 | 64, orViewDeviations | orLockByDate},
        {1 | 32 | 128, {}},
        {4 | 8 | 16 | 64,
         orViewDeviations | orEditDeviations | orLockDeviations | orUnlockDeviations | orLockByDate},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(OperatorRightsFromMask(c.Right1), c.Expected) << "Right1 " << c.Right1;
}

// TabFieldName is preset to "X" and is still "X" after loading from an absent file. The loader
// leaves that field alone when its key is missing.
TEST_F(GlobalOptionsTest, MissingFileGivesTheInitialValues) {
    TGlobalOptions options;
    options.TabFieldName = "X";
    LoadOptionsFromIni(Settings(), options);
    EXPECT_EQ(options.RepAutoTime, 0);
    EXPECT_EQ(options.LatingType, ltEveryInterval);
    EXPECT_EQ(options.TabMethod, tmAutomatic);
    EXPECT_EQ(options.TabFieldName, "X");
    EXPECT_EQ(options.ShowPasses, 3);
    EXPECT_FALSE(options.NoOwnerRefresh);
    EXPECT_FALSE(options.MarkWorkDays);
    EXPECT_EQ(options.DepStringMode, 0);
    EXPECT_EQ(options.DepStringDivider, ".");
}

// Tracing the cases: ShowPasses 9 is out of range and falls back to 3, DepStringMode -1 falls back
// to 0, and an empty divider becomes ".". RepAutoTime 4 is kept as it stands, MarkWorkDays 5 reads
// as true, and LatingType 1 maps to ltWholeDay.
TEST_F(GlobalOptionsTest, ValuesOutOfRangeFallBackAndOddValuesAreKept) {
    TChINIFile settings = Settings();
    settings.WriteString("MAIN_OPTIONS", "RepAutoTime", "4");
    settings.WriteString("MAIN_OPTIONS", "ShowPasses", "9");
    settings.WriteString("MAIN_OPTIONS", "DepStringMode", "-1");
    settings.WriteString("MAIN_OPTIONS", "DepStringDivider", "");
    settings.WriteString("MAIN_OPTIONS", "LatingType", "1");
    settings.WriteString("MAIN_OPTIONS", "MarkWorkDays", "5");
    TGlobalOptions options;
    LoadOptionsFromIni(settings, options);
    EXPECT_EQ(options.RepAutoTime, 4);
    EXPECT_EQ(options.ShowPasses, 3);
    EXPECT_EQ(options.DepStringMode, 0);
    EXPECT_EQ(options.DepStringDivider, ".");
    EXPECT_EQ(options.LatingType, ltWholeDay);
    EXPECT_TRUE(options.MarkWorkDays);

    // Saving without the dialog keeps the preset 4 as it is.
    SaveOptionsToIni(settings, options);
    EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "RepAutoTime", ""), "4");
    EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "LatingType", ""), "1");
    // The file originally held an empty divider, but "." comes back because the save writes the
    // value the load substituted.
    EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "DepStringDivider", ""), ".");
}

// The personnel-number method of the file, what start-up makes of it on the demo catalogue (where
// OW_IDENT2 is the column captioned "Табельный номер" and OW_IDENT1 is not shown), and what is
// written back.
TEST_F(GlobalOptionsTest, PersonnelNumberMethodsReadConfirmAndWriteBack) {
    // TabName is nullptr when the key is absent from the file. Method and Field are what
    // InitGlobalOptions leaves in the options, Confirmed is its return value, and Written is the
    // TabMethod that SaveOptionsToIni writes back.
    struct TCase {
        const char* TabMethod;
        const char* TabName;
        TTabMethod Method;
        const char* Field;
        bool Confirmed;
        const char* Written;
    };
    // "1" selects OW_IDENT1, which is not confirmed because it is not shown. "0" selects
    // OW_IDENT2, which is confirmed. With "3" the named field is kept exactly as spelled, even
    // when it is unknown, and only ow_lastname is confirmed. "7" and "x" fall back to automatic
    // detection, which finds OW_IDENT2 and writes "2".
    const TCase cases[] = {
        {"1", nullptr, tmIdent1, "OW_IDENT1", false, "1"},
        {"0", nullptr, tmIdent2, "OW_IDENT2", true, "0"},
        {"3", "ow_lastname", tmNamed, "ow_lastname", true, "3"},
        {"3", "OW_ID", tmNamed, "OW_ID", false, "3"},
        {"3", "NO_SUCH_FIELD", tmNamed, "NO_SUCH_FIELD", false, "3"},
        {"7", nullptr, tmAutomatic, "OW_IDENT2", true, "2"},
        {"x", nullptr, tmAutomatic, "OW_IDENT2", true, "2"},
    };
    // One session on the shared demo database serves every case, because nothing here changes its
    // data.
    TSession session(SharedDemoDatabase());
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("TabMethod=") + c.TabMethod + " TabName=" + (c.TabName ? c.TabName : "-"));
        // A fresh directory per case keeps keys written by an earlier case out of the next one.
        QTemporaryDir dir;
        TChINIFile settings(dir.filePath("Zentrop.ini"));
        settings.WriteString("MAIN_OPTIONS", "TabMethod", c.TabMethod);
        if (c.TabName)
            settings.WriteString("MAIN_OPTIONS", "TabName", c.TabName);
        TGlobalOptions options;
        // The field name is cleared so that any value seen afterwards comes from the file or from
        // detection.
        options.TabFieldName = "";
        EXPECT_EQ(InitGlobalOptions(session.Statement, settings, TIBNOperator(), options), c.Confirmed);
        EXPECT_EQ(options.TabMethod, c.Method);
        EXPECT_EQ(options.TabFieldName, c.Field);

        SaveOptionsToIni(settings, options);
        EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "TabMethod", ""), c.Written);
        if (c.Method == tmNamed) {
            EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "TabName", ""), c.Field);
        }
    }
}

// The save writes the file before it checks the column. So after the throw the file already holds
// method 3, the field name and ShowPasses 1.
TEST_F(GlobalOptionsTest, SaveChecksTheColumnAfterWritingTheFile) {
    TSession session(SchemaOnly());
    TChINIFile settings = Settings();
    TGlobalOptions options;
    options.TabMethod = tmNamed;
    options.TabFieldName = "OW_IDENT1";
    options.ShowPasses = 1;
    try {
        SaveGlobalOptions(session.Statement, settings, options);
        FAIL() << "OW_IDENT1 is not shown, so it may not be the personnel number";
    } catch (const EAppError& error) {
        EXPECT_EQ(error.Message(), "Указанное для использования в качестве табельного номера поле неверно");
    }
    EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "TabMethod", ""), "3");
    EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "TabName", ""), "OW_IDENT1");
    EXPECT_EQ(settings.ReadString("MAIN_OPTIONS", "ShowPasses", ""), "1");

    // With the automatic method and an empty name, the save detects the column and stores the
    // result back into the options.
    options.TabMethod = tmAutomatic;
    options.TabFieldName = "";
    SaveGlobalOptions(session.Statement, settings, options);
    EXPECT_EQ(options.TabFieldName, "OW_IDENT2");
}

// Detection prefers OW_IDENT1/OW_IDENT2 among the columns captioned "Табельный номер", takes
// another such column otherwise, and fails when no shown column carries the caption.
TEST_F(GlobalOptionsTest, DetectionFollowsTheCatalogueCaptions) {
    // This test uses a database of its own because Execute rewrites catalogue captions, and the
    // shared schema database must stay unchanged.
    TTempDatabase file;
    file.CreateSchema();
    TSession session(file);
    // Before each call, FreeMetadata runs and the statement is closed so that the new captions are
    // read afresh. On failure the result shows the name the lookup left behind, which proves the
    // start value survives.
    const auto detect = [&session](QString start) {
        FreeMetadata();
        session.Statement.Close();
        QString field = std::move(start);
        const bool found = DetectPersonnelNumberField(GetOwnerRelation(&session.Statement), field);
        return found ? field : QStringLiteral("<none:") + field + u'>';
    };
    // The caption is written in upper case, yet once OW_IDENT2 loses its caption OW_PHONEWORK is
    // found. So the caption match ignores letter case.
    session.Execute("update IBN$FIELDS set F_CAPTION='ТАБЕЛЬНЫЙ НОМЕР' where F_FIELDNAME='OW_PHONEWORK'");
    EXPECT_EQ(detect(""), "OW_IDENT2");

    session.Execute("update IBN$FIELDS set F_CAPTION='Другой номер' where F_FIELDNAME='OW_IDENT2'");
    EXPECT_EQ(detect(""), "OW_PHONEWORK");

    // With F_DEFAULT='F' and F_FLAGS=1 the column counts as not shown, so no shown column carries
    // the caption.
    session.Execute("update IBN$FIELDS set F_DEFAULT='F', F_FLAGS=1 where F_FIELDNAME='OW_PHONEWORK'");
    EXPECT_EQ(detect("KEPT"), "<none:KEPT>");

    TChINIFile settings = Settings();
    TGlobalOptions options;
    try {
        SaveGlobalOptions(session.Statement, settings, options);
        FAIL() << "no column carries the caption";
    } catch (const EAppError& error) {
        EXPECT_EQ(error.Message(),
                  "Не удается автоматически определить поле для использования в качестве табельного номера");
    }

    // Flag bit 2 shows a column that is not shown by default.
    session.Execute("update IBN$FIELDS set F_FLAGS=2 where F_FIELDNAME='OW_PHONEWORK'");
    EXPECT_EQ(detect(""), "OW_PHONEWORK");
}

// The schema probes and the operator's person on databases with and without the optional parts.
TEST_F(GlobalOptionsTest, ProbesAndTheOperatorsPerson) {
    // {} is the default schema. The other two drop every optional part, or keep subdivisions and
    // IntSys without the work-group flags.
    const TSchemaFeatures variants[] = {
        {},
        {.Subdivisions = false, .WorkGroupFlags = false, .IntSys = false},
        {.Subdivisions = true, .WorkGroupFlags = false, .IntSys = true},
    };
    for (const TSchemaFeatures& features : variants) {
        SCOPED_TRACE(testing::Message() << "subdivisions " << features.Subdivisions << ", workgroup flags "
                                        << features.WorkGroupFlags << ", intsys " << features.IntSys);
        TTempDatabase file;
        file.CreateSchema(features);
        TSession session(file);
        // Owner 11 belongs to worksite 5, and to subdivision 7 when the schema has subdivisions.
        // Owner 12 has neither. Operators 101, 102 and 103 have owner 11, owner 12 and no owner;
        // 999 is never inserted.
        session.Execute("insert into WORKSITE (WS_ID, WS_NAME) values (5, 'Цех')");
        if (features.Subdivisions) {
            session.Execute("insert into SUBDIVISIONS (SDV_ID, SDV_NAME, SDV_WS_ID) values (7, 'Участок', 5)");
            session.Execute("insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID, OW_SDV_ID) values (11, 'Иванов', 5, 7)");
        } else {
            session.Execute("insert into OWNER (OW_ID, OW_LASTNAME, OW_WS_ID) values (11, 'Иванов', 5)");
        }
        session.Execute("insert into OWNER (OW_ID, OW_LASTNAME) values (12, 'Петров')");
        session.Execute("insert into OPERATOR (OP_ID, OP_LOGIN, OP_OW_ID) values (101, 'WITHPERSON', 11)");
        session.Execute("insert into OPERATOR (OP_ID, OP_LOGIN, OP_OW_ID) values (102, 'NOUNIT', 12)");
        session.Execute("insert into OPERATOR (OP_ID, OP_LOGIN) values (103, 'NOPERSON')");

        struct TOperatorCase {
            int ID;
            int Owner, Worksite, Subdivision;
        };
        // -1 marks a missing value. An operator with no person, or one not in the table, gets -1
        // everywhere.
        const TOperatorCase operators[] = {
            {101, 11, 5, features.Subdivisions ? 7 : -1},
            {102, 12, -1, -1},
            {103, -1, -1, -1},
            {999, -1, -1, -1},
        };
        for (const TOperatorCase& o : operators) {
            SCOPED_TRACE(o.ID);
            TGlobalOptions options;
            TIBNOperator op;
            op.ID = o.ID;
            // Mask 4 grants edit plus view, as in the rights table above.
            op.Right1 = 4;
            TChINIFile settings = Settings();
            InitGlobalOptions(session.Statement, settings, op, options);
            EXPECT_EQ(options.HasSubdivisions, features.Subdivisions);
            EXPECT_EQ(options.HasWorkGroupFlags, features.WorkGroupFlags);
            EXPECT_TRUE(options.HasDeviations);
            EXPECT_EQ(options.OperatorOwnerID, o.Owner);
            EXPECT_EQ(options.OperatorWorksiteID, o.Worksite);
            EXPECT_EQ(options.OperatorSubdivisionID, o.Subdivision);
            EXPECT_EQ(options.OperatorRights, orViewDeviations | orEditDeviations);
        }
        EXPECT_EQ(ProbeIntSysPresent(session.Statement), features.IntSys);
        // A failed probe leaves the transaction usable.
        EXPECT_EQ(session.Integer("select count(*) from OWNER"), 2);
    }
}
