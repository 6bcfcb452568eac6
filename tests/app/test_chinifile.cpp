// The settings file: profile-function semantics on a UTF-8 file written whole at every change.
#include "chinifile.h"

#include "win1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The fixture works in a per-test temporary directory; every helper uses one file name,
// Zentrop.ini unless another is given.
class ChINIFileTest : public testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("Zentrop.ini")) const { return fDir.filePath(name); }

    // QFile opened WriteOnly is truncated, so each call replaces the whole file; the loop in
    // InMemoryTextIsWrittenLikeTheFile relies on this when texts of different lengths follow each
    // other.
    void WriteBytes(const QByteArray& bytes) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void WriteText(const char* utf8) const { WriteBytes(QByteArray(utf8)); }
    // Gives the raw bytes of the file, or an empty array if it cannot be opened; Text decodes them
    // as UTF-8 for tests whose expected output is UTF-8.
    QByteArray Bytes() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Text() const { return QString::fromUtf8(Bytes()); }

    QTemporaryDir fDir;
};

// Section and key names match without regard to case or surrounding spaces, Cyrillic included. A
// value is trimmed and loses one pair of matching quotes, so Quoted keeps its inner spaces while
// Mixed, whose quotes differ, keeps both. Lines before any section, lines without '=' and keys
// starting with ';' are not keys. The first line of a duplicated key wins (TabName), and only the
// first section of a name holds keys (Hidden). A value splits at its first '=' (Eq), and an
// unclosed header still opens a section.
TEST_F(ChINIFileTest, ReadsLikeTheProfileFunctions) {
    WriteText("; settings\n"
              "Orphan=before any section\n"
              "[Main_Options]\n"
              "  RepAutoTime = 2  \n"
              "TabName=OW_IDENT1\n"
              "Quoted=\"  padded  \"\n"
              "Single='x'\n"
              "Mixed=\"x'\n"
              "Inner=a \"b\" c\n"
              "Empty=\n"
              "NoEquals\n"
              ";Comment=1\n"
              "TabName=second line of the key\n"
              "Eq=a=b\n"
              "[Раздел]\n"
              "Ключ=Значение\n"
              "[main_options]\n"
              "Hidden=the first section of a name holds its keys\n"
              "[Unclosed\n"
              "K=v\n");
    const TChINIFile ini(Path());
    // No case stores this default, so a missed key is told apart from an empty value.
    const QString missing = QStringLiteral("<default>");
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"MAIN_OPTIONS", "repautotime", "2"},
        {" Main_Options ", " RepAutoTime ", "2"},
        {"Main_Options", "TabName", "OW_IDENT1"},
        {"Main_Options", "Quoted", "  padded  "},
        {"Main_Options", "Single", "x"},
        {"Main_Options", "Mixed", "\"x'"},
        {"Main_Options", "Inner", "a \"b\" c"},
        {"Main_Options", "Empty", ""},
        {"Main_Options", "Eq", "a=b"},
        {"Main_Options", "NoEquals", "<default>"},
        {"Main_Options", ";Comment", "<default>"},
        {"Main_Options", "Orphan", "<default>"},
        {"Main_Options", "Hidden", "<default>"},
        {"Main_Options", "Absent", "<default>"},
        {"Absent", "RepAutoTime", "<default>"},
        {"раздел", "КЛЮЧ", "Значение"},
        {"Unclosed", "K", "v"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), missing),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

// An existing key is rewritten on its own line, keeping its indentation and the file's spelling of
// section and key, but the spaces around '=' go. A new key goes right after the section's last key
// line, ahead of the blank line and comment that follow it. A new section is added at the end
// after one blank line.
TEST_F(ChINIFileTest, WritesInPlaceAndAppendsKeepingEverythingElse) {
    WriteText("; Zentrop settings\n"
              "[MAIN_OPTIONS]\n"
              "RepAutoTime=0\n"
              "  TabMethod = 2\n"
              "\n"
              "; page setup follows\n"
              "[PAGE_SETUP]\n"
              "LeftMargin=20\n");
    TChINIFile ini(Path());
    ini.WriteInteger("main_options", "TABMETHOD", 3);        // in place, keeps the file's spelling
    ini.WriteString("Main_Options", "TabName", "OW_IDENT2"); // after the section's last key
    ini.WriteBool("CONFIRMS", "CONFIRM_EXIT", true);         // a new section at the end
    ini.WriteInteger("page_setup", "Orientation", 1);
    EXPECT_EQ(Text(), QStringLiteral("; Zentrop settings\n"
                                     "[MAIN_OPTIONS]\n"
                                     "RepAutoTime=0\n"
                                     "  TabMethod=3\n"
                                     "TabName=OW_IDENT2\n"
                                     "\n"
                                     "; page setup follows\n"
                                     "[PAGE_SETUP]\n"
                                     "LeftMargin=20\n"
                                     "Orientation=1\n"
                                     "\n"
                                     "[CONFIRMS]\n"
                                     "CONFIRM_EXIT=1\n"));
}

// Every value must read back exactly, from the writing object and from a fresh one. The list holds
// values a plain read would trim or unquote, text that looks like a key or a section, Cyrillic
// text, one value of MaxValueLength characters and one longer than that.
TEST_F(ChINIFileTest, EveryValueReadsBackAsWritten) {
    const QString values[] = {
        QString(),
        QStringLiteral(" leading"),
        QStringLiteral("trailing "),
        QStringLiteral("   "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("\""),
        QStringLiteral("\"a\" and \"b\""),
        QStringLiteral("key=value;x"),
        QStringLiteral("[not a section]"),
        QStringLiteral("Табельный номер, ёЁ — «кавычки»"),
        QString(TChINIFile::MaxValueLength, u'Ж'),
        QStringLiteral("1,2,3,") + QString(TChINIFile::MaxValueLength, u'9'), // longer: kept whole
    };
    {
        TChINIFile ini(Path());
        for (std::size_t i = 0; i < std::size(values); ++i)
            ini.WriteString("Values", QStringLiteral("V%1").arg(i), values[i]);
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(ini.ReadString("Values", QStringLiteral("V%1").arg(i), "<default>"), values[i]) << i;
    }
    // This object is opened after the first is gone, so it reads only what was stored in the file.
    const TChINIFile reopened(Path());
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(reopened.ReadString("Values", QStringLiteral("V%1").arg(i), "<default>"), values[i]) << i;
}

// ReadInteger takes an optional sign and surrounding spaces, and gives the default 7 for text,
// trailing letters, an empty value, hex, a fraction or a number beyond int. ReadBool gives false
// only for a value reading as 0, true for any other integer such as 2, and the default otherwise.
// ReadFloat accepts a comma as the decimal point (12,6 reads as 12.6) and numbers beyond int.
TEST_F(ChINIFileTest, NumbersAndBooleansFallBackToTheirDefaults) {
    WriteText("[N]\n"
              "Int=12\nNeg=-3\nPlus=+4\nZero=0\nPadded=  5  \nText=abc\nTail=12abc\nEmpty=\n"
              "Huge=99999999999\nHex=0x10\nTwo=2\nFrac=12.6\nComma=12,6\n");
    const TChINIFile ini(Path());
    const struct {
        const char* key;
        int integer;     // default 7
        bool withTrue;   // default true
        bool withFalse;  // default false
        double fraction; // default -1
    } cases[] = {
        {"Int", 12, true, true, 12},
        {"Neg", -3, true, true, -3},
        {"Plus", 4, true, true, 4},
        {"Zero", 0, false, false, 0},
        {"Padded", 5, true, true, 5},
        {"Text", 7, true, false, -1},
        {"Tail", 7, true, false, -1},
        {"Empty", 7, true, false, -1},
        {"Huge", 7, true, false, 99999999999.0},
        {"Hex", 7, true, false, -1},
        {"Two", 2, true, true, 2},
        {"Frac", 7, true, false, 12.6},
        {"Comma", 7, true, false, 12.6},
        {"Missing", 7, true, false, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadInteger("n", c.key, 7), c.integer) << c.key;
        EXPECT_EQ(ini.ReadBool("n", c.key, true), c.withTrue) << c.key;
        EXPECT_EQ(ini.ReadBool("n", c.key, false), c.withFalse) << c.key;
        EXPECT_DOUBLE_EQ(ini.ReadFloat("n", c.key, -1), c.fraction) << c.key;
    }

    // On a separate file, booleans are stored as 1 and 0, the smallest int survives the round
    // trip, and 12.6 is stored as the text 12.6.
    TChINIFile out(Path(QStringLiteral("out.ini")));
    out.WriteBool("S", "On", true);
    out.WriteBool("S", "Off", false);
    out.WriteInteger("S", "Int", -2147483647 - 1);
    out.WriteFloat("S", "Margin", 12.6);
    EXPECT_EQ(out.ReadString("S", "On", {}), QStringLiteral("1"));
    EXPECT_EQ(out.ReadString("S", "Off", {}), QStringLiteral("0"));
    EXPECT_EQ(out.ReadInteger("S", "Int", 0), -2147483647 - 1);
    EXPECT_EQ(out.ReadString("S", "Margin", {}), QStringLiteral("12.6"));
}

// ReadSections lists each name once, in its first spelling. ReadSection and ValueExists look only
// at the first section of a name, so key 3 in the later [schemes] does not count and the
// duplicated key 1 is listed once.
TEST_F(ChINIFileTest, ListsAndDeletesSectionsAndKeys) {
    WriteText("[COMMON]\nDEFAULT_SCHEME=2\n"
              "[SCHEMES]\n1=Отдел кадров\n2=Бухгалтерия\n1=duplicate\n"
              "[Scheme_1]\nState=1\n"
              "[Scheme_2]\nState=0\nOwners=1,2\n"
              "[schemes]\n3=a dead duplicate section\n");
    TChINIFile ini(Path());
    EXPECT_EQ(ini.ReadSections(), QStringList({"COMMON", "SCHEMES", "Scheme_1", "Scheme_2"}));
    EXPECT_EQ(ini.ReadSection("Schemes"), QStringList({"1", "2"}));
    EXPECT_TRUE(ini.SectionExists("scheme_2"));
    EXPECT_TRUE(ini.ValueExists("SCHEMES", "2"));
    EXPECT_FALSE(ini.ValueExists("SCHEMES", "3"));

    ini.DeleteKey("schemes", "1"); // every line of the key goes
    ini.EraseSection("SCHEME_1");
    ini.EraseSection("Schemes"); // and every section of the name
    // Deleting a key or section that does not exist is no error and leaves the file as it was.
    ini.DeleteKey("COMMON", "absent");
    ini.EraseSection("Absent");
    EXPECT_FALSE(ini.ValueExists("SCHEMES", "1"));
    EXPECT_FALSE(ini.SectionExists("SCHEMES"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"COMMON", "Scheme_2"}));
    // Removed lines vanish entirely; no blank line is left where a key or section was.
    EXPECT_EQ(Text(), QStringLiteral("[COMMON]\nDEFAULT_SCHEME=2\n[Scheme_2]\nState=0\nOwners=1,2\n"));
    EXPECT_EQ(ini.ReadSection("absent"), QStringList());
}

// A missing file reads as empty, and deleting from it writes nothing. The first write creates the
// file with just the new section and no leading blank line.
TEST_F(ChINIFileTest, MissingFileReadsEmptyAndIsCreatedByTheFirstWrite) {
    TChINIFile ini(Path());
    EXPECT_EQ(ini.ReadString("Themes", "CurrentTheme", "Windows"), QStringLiteral("Windows"));
    EXPECT_EQ(ini.ReadInteger("MAIN_OPTIONS", "ShowPasses", 3), 3);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    ini.EraseSection("Themes");
    ini.DeleteKey("Themes", "CurrentTheme");
    EXPECT_FALSE(QFile::exists(Path())) << "nothing to change, nothing written";

    ini.WriteString("Themes", "CurrentTheme", "Iceberg Classico");
    EXPECT_EQ(Text(), QStringLiteral("[Themes]\nCurrentTheme=Iceberg Classico\n"));
}

// Each object works on the current file rather than on a copy taken when it was made: every write
// keeps what the other object wrote before, and reads see it.
TEST_F(ChINIFileTest, TwoObjectsOnOneFileSeeAndKeepEachOthersWrites) {
    TChINIFile settings(Path());
    settings.WriteInteger("MAIN_OPTIONS", "ShowPasses", 1);
    TChINIFile themeDialog(Path());
    themeDialog.WriteString("Themes", "CurrentTheme", "Iceberg Classico");
    EXPECT_EQ(settings.ReadString("Themes", "CurrentTheme", "Windows"), QStringLiteral("Iceberg Classico"));
    settings.WriteBool("CONFIRMS", "CONFIRM_EXIT", true);
    // The old and new theme names are both 16 characters long, so the file size stays the same,
    // and the next read must still see the new value.
    themeDialog.WriteString("Themes", "CurrentTheme", "Aqua Light Slate"); // the file keeps its size
    EXPECT_EQ(settings.ReadString("Themes", "CurrentTheme", "Windows"), QStringLiteral("Aqua Light Slate"));
    EXPECT_EQ(Text(),
              QStringLiteral("[MAIN_OPTIONS]\nShowPasses=1\n\n[Themes]\nCurrentTheme=Aqua Light Slate\n\n"
                             "[CONFIRMS]\nCONFIRM_EXIT=1\n"));
}

// Each case is a name or value that would not read back as itself: an empty or blank section, ']'
// or a line break in a section, an empty key, '=' in a key, a key starting with '[' or ';', a
// carriage return in a key, or a line break or carriage return in a value. Every one throws
// EChINIFileError and leaves the file untouched.
TEST_F(ChINIFileTest, RefusesWhatCouldNotBeReadBack) {
    WriteText("[S]\nK=1\n");
    TChINIFile ini(Path());
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"", "K", "v"},     {"  ", "K", "v"},          {"S]x", "K", "v"},  {"S\nT", "K", "v"},
        {"S", "", "v"},     {"S", "a=b", "v"},         {"S", "[K", "v"},   {"S", ";K", "v"},
        {"S", "K\rL", "v"}, {"S", "K", "line\nbreak"}, {"S", "K", "cr\r"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                     QString::fromUtf8(c.value)),
                     EChINIFileError)
            << c.section << "/" << c.key;
    EXPECT_EQ(Text(), QStringLiteral("[S]\nK=1\n"));
    // The message names the key and says that its value may not contain a line break.
    try {
        ini.WriteString("S", "K", "a\nb");
        ADD_FAILURE() << "a line break was written";
    } catch (const EChINIFileError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Значение ключа \"K\" в файле настроек не может содержать перевод строки"));
    }
}

// A write into a folder that does not exist throws, and the failed value is not kept in memory
// either, so the read afterwards gives the default.
TEST_F(ChINIFileTest, AFileThatCannotBeWrittenIsReportedAndNotReplaced) {
    TChINIFile noFolder(fDir.filePath("missing/Zentrop.ini"));
    EXPECT_THROW(noFolder.WriteString("S", "K", "v"), EChINIFileError);
    EXPECT_EQ(noFolder.ReadString("S", "K", "<default>"), QStringLiteral("<default>"));

    // A path that exists but cannot be read reads as empty; writing must not replace it.
    ASSERT_TRUE(QDir(fDir.path()).mkdir("Zentrop.ini"));
    // Zentrop.ini is now a directory: reads give defaults, the write throws and the directory is
    // left in place.
    TChINIFile unreadable(Path());
    EXPECT_EQ(unreadable.ReadInteger("S", "K", 5), 5);
    EXPECT_THROW(unreadable.WriteInteger("S", "K", 1), EChINIFileError);
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

// A byte order mark and CRLF line ends are kept, and a new line gets CRLF too.
TEST_F(ChINIFileTest, KeepsByteOrderMarkAndLineEndsAndSkipsWritesThatChangeNothing) {
    WriteBytes("\xEF\xBB\xBF[S]\r\nK=1\r\n");
    TChINIFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("S", "K", 0), 1);
    // Replacing the file with a newly written one would change its inode number, so an equal
    // number shows the file was not rewritten.
    const auto inode = [this] {
        struct stat info {};
        ::stat(QFile::encodeName(Path()).constData(), &info);
        return info.st_ino;
    };
    const auto before = inode();
    // The value is the same, under names spelled in other case, so nothing changes and nothing is
    // written.
    ini.WriteInteger("s", "k", 1);
    EXPECT_EQ(inode(), before) << "an unchanged value is not written";
    ini.WriteInteger("S", "L", 2);
    EXPECT_EQ(Bytes(), QByteArray("\xEF\xBB\xBF[S]\r\nK=1\r\nL=2\r\n"));
}

// A Windows-1251 file is read and, on the first write, stored back as UTF-8 with no byte order
// mark added.
TEST_F(ChINIFileTest, Windows1251FileIsReadAndWrittenBackAsUtf8) {
    WriteBytes(Win1251::Encode(u"[Настройки]\nТема=Синяя\n"));
    TChINIFile ini(Path());
    EXPECT_EQ(ini.ReadString("НАСТРОЙКИ", "тема", {}), QStringLiteral("Синяя"));
    ini.WriteString("Настройки", "Язык", "RUS");
    EXPECT_EQ(Text(), QStringLiteral("[Настройки]\nТема=Синяя\nЯзык=RUS\n"));
}

// Each line is read in its own encoding: a Windows-1251 line among UTF-8 lines, or a UTF-8 file cut
// inside a letter, leaves the other lines as they were, and a write keeps them.
TEST_F(ChINIFileTest, EveryLineIsReadInItsOwnEncoding) {
    // The file holds UTF-8 lines after a byte order mark, then one Windows-1251 line, then a last
    // line cut after the first byte of a two-byte UTF-8 letter: left() keeps the bytes of "Цвет="
    // plus one.
    WriteBytes(QByteArray("\xEF\xBB\xBF[Настройки]\nТема=Синяя\n") + Win1251::Encode(u"Шрифт=Крупный\n") +
               QStringLiteral("Цвет=Ж").toUtf8().left(QStringLiteral("Цвет=").toUtf8().size() + 1));
    TChINIFile ini(Path());
    EXPECT_EQ(ini.ReadString("Настройки", "Тема", {}), QStringLiteral("Синяя"));
    EXPECT_EQ(ini.ReadString("Настройки", "Шрифт", {}), QStringLiteral("Крупный"));
    // Only the start of the file is compared: the first three lines come back as UTF-8 after the
    // byte order mark, and the cut line is not checked.
    ini.WriteString("Настройки", "Язык", "RUS");
    EXPECT_TRUE(
        Bytes().startsWith(QStringLiteral("\uFEFF[Настройки]\nТема=Синяя\nШрифт=Крупный\n").toUtf8()));
}

// Only the file's first three bytes can be its byte order mark; one at the start of a later line
// (or a second one) is a character of that line, which neither reading nor writing drops.
TEST_F(ChINIFileTest, AByteOrderMarkStartingALineBelongsToTheLine) {
    // The file starts with two marks; the first is the file's, and the second puts a mark before
    // [T], so T is no section. The same happens to [U], so L=2 stays in S under a key that starts
    // with the mark.
    const QByteArray bom("\xEF\xBB\xBF");
    WriteBytes(bom + bom + "[T]\n[S]\nK=1\n" + bom + "[U]\n" + bom + "L=2\n");
    TChINIFile ini(Path());
    EXPECT_EQ(ini.ReadSections(), QStringList({"S"}));
    EXPECT_EQ(ini.ReadSection("S"), QStringList({"K", QStringLiteral("\uFEFFL")}));
    ini.WriteInteger("S", "K", 2);
    ini.WriteInteger("S", "K", 3); // reads the written file again
    EXPECT_EQ(ini.ReadSections(), QStringList({"S"}));
    // Every byte order mark stays where it was; only the value of K changed.
    EXPECT_EQ(Bytes(), bom + bom + "[T]\n[S]\nK=3\n" + bom + "[U]\n" + bom + "L=2\n");
}

// The same changes on a file and on its bytes in memory store the same bytes and read the same.
TEST_F(ChINIFileTest, InMemoryTextIsWrittenLikeTheFile) {
    // The texts are an empty one, one whose last line has no line end, CRLF with a byte order
    // mark, stray carriage returns before LF, and Windows-1251 text.
    const QByteArray texts[] = {
        QByteArray(),
        QByteArray("; comment\n[S]\nK = 'quoted'\nOther=1"),
        QByteArray("\xEF\xBB\xBF[S]\r\nK=1\r\n\r\n[T]\r\nX=2\r\n"),
        QByteArray("x\nb\r\r\n[S]\r\nK=1\r\r\n"), // stray CRs before LF line ends
        Win1251::Encode(u"[Настройки]\nТема=Синяя\n[S]\nK=старое\n"),
    };
    for (const QByteArray& text : texts) {
        WriteBytes(text);
        TChINIFile file(Path());
        // FromBytes gives an object with no file name; before any change it must give the same
        // bytes as the object that reads the file.
        TChINIFile memory = TChINIFile::FromBytes(text);
        EXPECT_TRUE(memory.FileName().isEmpty());
        EXPECT_EQ(memory.ToBytes(), file.ToBytes()) << text.toStdString();
        // Both objects get the same changes, including a write of an unchanged value and deletes
        // of keys and sections that may not exist; afterwards both must give exactly the file's
        // bytes.
        for (TChINIFile* ini : {&file, &memory}) {
            ini->WriteString("s", "k", " padded ");
            ini->WriteInteger("S", "New", 5);
            ini->WriteInteger("S", "New", 5); // changes nothing
            ini->WriteString("Added", "V", "Значение");
            ini->DeleteKey("S", "Other");
            ini->EraseSection("T");
        }
        EXPECT_EQ(memory.ToBytes(), Bytes()) << text.toStdString();
        EXPECT_EQ(file.ToBytes(), Bytes()) << text.toStdString();
        // Parsing the stored bytes again gives the same sections and values, the padded value
        // included.
        const TChINIFile reread = TChINIFile::FromBytes(memory.ToBytes());
        EXPECT_EQ(reread.ReadSections(), file.ReadSections());
        EXPECT_EQ(reread.ReadString("S", "K", {}), QStringLiteral(" padded "));
        EXPECT_EQ(reread.ReadString("added", "v", {}), QStringLiteral("Значение"));
    }
}

// An object in memory sees only its own writes, and the file it was copied from only its own.
TEST_F(ChINIFileTest, InMemoryTextAndItsFileDoNotSeeEachOthersWrites) {
    // A copy in memory and the file then take different values, and neither write reaches the
    // other.
    WriteText("[S]\nK=1\n");
    TChINIFile memory = TChINIFile::FromBytes(Bytes());
    memory.WriteInteger("S", "K", 2);
    TChINIFile(Path()).WriteInteger("S", "K", 3);
    EXPECT_EQ(memory.ReadInteger("S", "K", 0), 2);
    EXPECT_EQ(memory.ToBytes(), QByteArray("[S]\nK=2\n"));
    EXPECT_EQ(Text(), QStringLiteral("[S]\nK=3\n"));
}

} // namespace
