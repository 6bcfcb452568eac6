// The start-up routine on databases it cannot use, and on databases that differ from the one it was
// built for but still serve: the connection error or a normal login, never a crash, and no file
// made or changed.
#include "dmmaster.h"
#include "foldersnapshot.h"
#include "loginandconnect.h"
#include "scriptedmessagebox.h"
#include "startupwindow.h"
#include "tempdatabase.h"
#include "uitesting.h"
#include "zazscramble.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class BadDatabaseLogin : public ::testing::Test {
protected:
    // The connection file: Location and Path as given.
    void PointAt(const QString& location, const QString& path) {
        const QString ini = fIniDir.filePath("ZAZ.ini");
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[ZAZ]\nPath=%1\nLocation=%2\n[LN]\nL=%3\nP=%4\n")
                       .arg(path, location, ZazScramble::Scramble(TTempDatabase::kUser),
                            ZazScramble::Scramble(TTempDatabase::kPassword))
                       .toUtf8());
        qputenv("ZAZ_INI", ini.toUtf8());
    }
    QString MakeFile(const QString& name, const QByteArray& bytes) {
        const QString path = fData.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Runs the start-up with the operator typing ADMIN/admin once; what the routine showed.
    bool LogIn(TdmMaster& session) {
        TLoginAndConnect login(session, [this](QWidget*, const QString& text, const QString&, TMsgBoxFlags) {
            fShown << text;
            return int(mrOK);
        });
        QTimer::singleShot(0, [&login] {
            login.Window()->LoginEdit()->setText("ADMIN");
            login.Window()->PasswordEdit()->setText("admin");
            QTest::keyClick(login.Window(), Qt::Key_Return);
        });
        return login.Run({});
    }

    QTemporaryDir fIniDir;
    QTemporaryDir fData;
    TScriptedMessageBox fBox;
    TMessageBoxHostScope fScope{fBox};
    QStringList fShown;
};

} // namespace

TEST_F(BadDatabaseLogin, UnusableDatabaseEndsWithTheConnectionErrorAndTouchesNoFile) {
    // A real database to cut short: the copies hold its first pages only.
    QByteArray real;
    {
        TTempDatabase source;
        source.CreateSchema();
        QFile file(source.Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        real = file.readAll();
    }
    const QString folder = fData.path();
    struct TCase {
        const char* Name;
        QString Location, Path;
        // The engine opens a copy whose first pages are intact; the operator's registration then
        // fails on the missing pages and the program ends with that error. The engine's attach
        // itself writes to the file's header, which no caller can prevent.
        bool Opens = false;
    };
    const TCase cases[] = {
        {"a text file", "LOCAL", MakeFile("text.fdb", "Это не база данных.\n")},
        {"zeros", "LOCAL", MakeFile("zeros.fdb", QByteArray(64 * 1024, '\0'))},
        {"an empty file", "LOCAL", MakeFile("empty.fdb", {})},
        {"the header page only", "LOCAL", MakeFile("header.fdb", real.left(1024))},
        {"half of a real database", "LOCAL", MakeFile("half.fdb", real.left(real.size() / 2)), true},
        {"a folder", "LOCAL", folder},
        {"no such file", "LOCAL", folder + "/missing.fdb"},
        {"no path at all", "LOCAL", ""},
        {"no host before the colon", "", folder + "/x.fdb"},
        {"a host with nothing after the colon", "localhost", ""},
        {"a port without a host", "LOCAL", "/3050:" + folder + "/x.fdb"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fShown.clear();
        fBox.Shown.clear();
        PointAt(c.Location, c.Path);
        const auto before = FolderSnapshot(folder);
        {
            TdmMaster session;
            EXPECT_FALSE(LogIn(session));
            EXPECT_TRUE(session.Operator().Lgn.isEmpty());
        }
        if (c.Opens) {
            EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
            ASSERT_EQ(fBox.Texts().size(), 1);
            EXPECT_TRUE(fBox.Texts()[0].startsWith(QStringLiteral("Ошибка регистрации старта программы.")));
            EXPECT_EQ(FolderSnapshot(folder).keys(), before.keys());
            continue;
        }
        EXPECT_EQ(fShown, QStringList{QStringLiteral("Ошибка соединения с базой данных.")});
        EXPECT_TRUE(fBox.Texts().isEmpty()) << fBox.Texts().join('\n').toStdString();
        EXPECT_EQ(FolderSnapshot(folder), before);
    }
}

// Databases that lack the optional parts of the schema, or carry more than this program knows,
// still let the operator in.
TEST_F(BadDatabaseLogin, DatabasesWithoutOptionalPartsOrWithNewerObjectsStillLogIn) {
    struct TCase {
        const char* Name;
        TSchemaFeatures Features;
        QStringList Extra; // statements run on the database before the login
    };
    const TCase cases[] = {
        {"without any optional part", {false, false, false}, {}},
        {"without subdivisions", {false, true, true}, {}},
        {"without work group flags", {true, false, true}, {}},
        {"with a table and columns of a newer version",
         {},
         {"CREATE TABLE FUTURE_THINGS (FT_ID INTEGER NOT NULL PRIMARY KEY, FT_NAME VARCHAR(100))",
          "ALTER TABLE OWNER ADD OW_FUTURE VARCHAR(200)", "ALTER TABLE WORKGROUPS ADD WG_FUTURE INTEGER"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fShown.clear();
        TTempDatabase database;
        TDemoOptions demo;
        demo.People = 5;
        demo.Days = 1;
        database.CreateDemo(demo, c.Features);
        if (!c.Extra.isEmpty()) {
            TFbDatabase attachment;
            database.Attach(attachment);
            for (const QString& sql : c.Extra)
                attachment.ExecuteImmediate(sql);
        }
        PointAt("LOCAL", database.Path());
        TdmMaster session;
        EXPECT_TRUE(LogIn(session));
        EXPECT_EQ(session.Operator().Lgn, "ADMIN");
        EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
    }
}
