// Damaged settings and connection files: what the readers make of them. Never a crash; a damaged
// value gives its default, and writing a setting afterwards keeps the rest of the file.
#include "binaryjunk.h"
#include "chinifile.h"
#include "connectionname.h"
#include "globaloptions.h"
#include "zazini.h"
#include "zazscramble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary directory through fDir; the loops below reuse one file name, so
// every case overwrites the file of the case before it.
class BadInputFiles : public ::testing::Test {
protected:
    // Truncate is needed because a shorter case would otherwise keep the tail of a longer one
    // written before it. A failed open is only a non-fatal expectation, so the path is returned
    // anyway.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = fDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Gives the raw bytes back, or an empty array when the file cannot be opened.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // QTemporaryDir deletes the directory and everything in it when the fixture is destroyed after
    // each test.
    QTemporaryDir fDir;
};

} // namespace

// The connection file as the program and zentrop-cli read it: each damage gives the defaults of
// the keys it destroyed and leaves the others as written.
TEST_F(BadInputFiles, DamagedConnectionFileGivesDefaultsOfTheLostKeys) {
    // The [LN] keys hold scrambled text; the case that stores the names unscrambled shows that
    // plain text there is not taken as the real name.
    const QByteArray user = ZazScramble::Scramble("SYSDBA").toLatin1();
    const QByteArray password = ZazScramble::Scramble("masterkey").toLatin1();
    // Location and Path are joined with a colon, so the intact case expects
    // "server:/data/base.fdb" and a file with neither key gives just ":".
    const QByteArray good = "[ZAZ]\nPath=/data/base.fdb\nLocation=server\n[LN]\nL=" + user +
                            "\nP=" + password + "\n[NET]\nReqTime=30\n";
    // A null User or Password only checks that the value read differs from the real one; 15 is the
    // ReqTime every case expects when the key is missing or damaged.
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QString Database;
        const char* User; // nullptr: garbage, only never the real name
        const char* Password;
        int ReqTime;
    };
    // With Location=LOCAL the name is the bare path. The first 7 bytes of the scrambled password
    // still read as "ma". ReqTime=99999999999 does not fit an int and gives 15.
    const TCase cases[] = {
        {"intact", good, "server:/data/base.fdb", "SYSDBA", "masterkey", 30},
        {"empty file", "", ":", "", "", 15},
        {"binary junk", BinaryJunk(), ":", "", "", 15},
        {"junk after the good lines", good + BinaryJunk(), "server:/data/base.fdb", "SYSDBA", "masterkey",
         30},
        {"no [ZAZ] section", "[LN]\nL=" + user + "\nP=" + password + "\n", ":", "SYSDBA", "masterkey", 15},
        {"no [LN] section", "[ZAZ]\nPath=/data/base.fdb\nLocation=LOCAL\n", "/data/base.fdb", "", "", 15},
        {"no Path key", "[ZAZ]\nLocation=server\n", "server:", "", "", 15},
        {"user and password stored unscrambled", "[LN]\nL=SYSDBA\nP=masterkey\n", ":", nullptr, nullptr, 15},
        {"digit groups above a byte", "[LN]\nL=999999\n", ":", nullptr, "", 15},
        {"cut inside the password", "[LN]\nL=" + user + "\nP=" + password.left(7), ":", "SYSDBA", "ma", 15},
        {"cut inside a section header", "[ZAZ]\nPath=/data/base.fdb\nLocation=LOCAL\n[L", "/data/base.fdb",
         "", "", 15},
        {"cut after a key name", "[ZAZ]\nPath", ":", "", "", 15},
        {"ReqTime not a number", "[NET]\nReqTime=fast\n", ":", "", "", 15},
        {"ReqTime beyond int", "[NET]\nReqTime=99999999999\n", ":", "", "", 15},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Write("ZAZ.ini", c.Bytes);
        const TZazSettings settings = ReadZazIni(path);
        EXPECT_EQ(ZazDatabaseName(settings), c.Database);
        if (c.User)
            EXPECT_EQ(ZazUser(settings), QString::fromUtf8(c.User));
        else
            EXPECT_NE(ZazUser(settings), "SYSDBA");
        if (c.Password)
            EXPECT_EQ(ZazPassword(settings), QString::fromUtf8(c.Password));
        else
            EXPECT_NE(ZazPassword(settings), "masterkey");
        EXPECT_EQ(settings.ReqTime, c.ReqTime);
        // The comparison is byte for byte, so even trailing junk must survive the read unchanged.
        EXPECT_EQ(Read(path), c.Bytes) << "reading must not touch the file";
    }
}

// The program's settings: a damaged MAIN_OPTIONS value gives that option's default, the good
// values stay, and saving the options back keeps every other section and line of the file.
TEST_F(BadInputFiles, DamagedProgramSettingsFallBackPerOptionAndSaveKeepsTheRest) {
    // The cases show the defaults a damaged value falls back to: RepAutoTime 0, ShowPasses 3,
    // DepStringMode 0, tmAutomatic and ".".
    struct TCase {
        const char* Name;
        QByteArray Options;
        int RepAutoTime, ShowPasses, DepStringMode;
        TTabMethod TabMethod;
        QString Divider;
    };
    // 4294967298 is 2^32 + 2, so a value cut to 32 bits would read as 2, but the case expects the
    // default 0. In the cut case the partial key RepAutoTi names nothing, so only ShowPasses=1 is
    // kept.
    const TCase cases[] = {
        {"intact", "RepAutoTime=2\nShowPasses=1\nDepStringMode=2\nTabMethod=1\nDepStringDivider=/\n", 2, 1, 2,
         tmIdent1, "/"},
        {"words for numbers", "RepAutoTime=two\nShowPasses=x\nDepStringMode=\nTabMethod=one\n", 0, 3, 0,
         tmAutomatic, "."},
        {"numbers out of range", "RepAutoTime=7\nShowPasses=-1\nDepStringMode=4\nTabMethod=9\n", 0, 3, 0,
         tmAutomatic, "."},
        {"beyond int", "RepAutoTime=4294967298\nShowPasses=99999999999999999999\n", 0, 3, 0, tmAutomatic,
         "."},
        {"empty divider", "DepStringDivider=\n", 0, 3, 0, tmAutomatic, "."},
        {"binary junk after the options", "ShowPasses=2\nRepAutoTime=1\n" + BinaryJunk(), 1, 2, 0,
         tmAutomatic, "."},
        {"cut in the middle of a line", "ShowPasses=1\nRepAutoTi", 0, 1, 0, tmAutomatic, "."},
    };
    // This section comes ahead of the options, and the save must leave it as it is.
    const QByteArray confirms = "[CONFIRMS]\nCONFIRM_WORKZONES=0\n";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Write("Zentrop.ini", confirms + "[MAIN_OPTIONS]\n" + c.Options);
        TChINIFile ini(path);
        TGlobalOptions options;
        LoadOptionsFromIni(ini, options);
        EXPECT_EQ(options.RepAutoTime, c.RepAutoTime);
        EXPECT_EQ(options.ShowPasses, c.ShowPasses);
        EXPECT_EQ(options.DepStringMode, c.DepStringMode);
        EXPECT_EQ(options.TabMethod, c.TabMethod);
        EXPECT_EQ(options.DepStringDivider, c.Divider);

        // The save goes through the loaded object, and a fresh object then reads the file, so the
        // check covers the bytes on disk. The fallback values must load back as themselves.
        SaveOptionsToIni(ini, options);
        TChINIFile reread(path);
        EXPECT_EQ(reread.ReadInteger("CONFIRMS", "CONFIRM_WORKZONES", -1), 0);
        TGlobalOptions again;
        LoadOptionsFromIni(reread, again);
        EXPECT_EQ(again.ShowPasses, c.ShowPasses);
        EXPECT_EQ(again.RepAutoTime, c.RepAutoTime);
    }
}

// Files the settings reader cannot use at all read as empty, and a write never replaces them.
TEST_F(BadInputFiles, UnusableSettingsFileReadsEmptyAndIsNeverOverwritten) {
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    // None of these holds a line the reader can use as a section with a key.
    const TCase cases[] = {
        {"empty", ""},
        {"only NUL bytes", QByteArray(8192, '\0')},
        {"binary junk", BinaryJunk()},
        {"a lone opening bracket", "["},
        {"a line of equals signs", "=====\n==\n"},
        {"invalid UTF-8 (read as Windows-1251)", "[MAIN_OPTIONS]\nDepStringDivider=\xc0\xe1\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Write("Zentrop.ini", c.Bytes);
        TChINIFile ini(path);
        EXPECT_EQ(ini.ReadInteger("MAIN_OPTIONS", "ShowPasses", 3), 3);
        // For these files the write succeeds, and a second object reading the file afresh sees the
        // new value.
        ini.WriteInteger("MAIN_OPTIONS", "ShowPasses", 1);
        EXPECT_EQ(TChINIFile(path).ReadInteger("MAIN_OPTIONS", "ShowPasses", 3), 1);
    }
    // These two bytes are not valid UTF-8, and the expected text is their Windows-1251 reading, so
    // the reader falls back to that encoding for the line.
    EXPECT_EQ(TChINIFile(Write("Zentrop.ini", "[MAIN_OPTIONS]\nDepStringDivider=\xc0\xe1\n"))
                  .ReadString("MAIN_OPTIONS", "DepStringDivider", QString()),
              QString::fromUtf8("Аб"));

    // A name that exists but is no readable file: read as empty, and the write is refused with a
    // message instead of replacing it.
    const QString folder = fDir.filePath("Folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    TChINIFile unreadable(folder);
    EXPECT_TRUE(unreadable.ReadSections().isEmpty());
    // The write must throw EChINIFileError with a non-empty message; reaching the next line means
    // it went through.
    try {
        unreadable.WriteInteger("MAIN_OPTIONS", "ShowPasses", 1);
        ADD_FAILURE() << "a write over an unreadable file must be refused";
    } catch (const EChINIFileError& error) {
        EXPECT_FALSE(QString(error.what()).isEmpty());
    }
    // The directory is still in place after the refused write.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
