// The help library on settings and cross-reference files that are missing, empty, cut short, binary
// or absurd: every call returns its documented code and says so in its message, never crashes,
// and nothing is opened that the files do not name.

#include "binaryjunk.h"
#include "helpmessages.h"
#include "virelofixture.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <vector>

namespace {

// A minimal valid file with CR LF line ends and backslash paths. Its three entries name the three
// pages SetUp writes.
const QByteArray kCrf = "[MAIN]\r\nMainCrossRef=index.htm\r\n"
                        "[CRF]\r\nCrossRef=toc\\contents.htm\r\n"
                        "[TOPICS]\r\nTOPIC152=ch3\\sched.htm#create\r\n";

// What the three display calls returned, in the order topic 152, contents, main contents.
struct TDisplays {
    int32_t Topic = -1;
    int32_t Contents = -1;
    int32_t MainContents = -1;
    // The defaulted == lets EXPECT_EQ compare all three codes at once, and PrintTo below prints
    // them when they differ.
    bool operator==(const TDisplays&) const = default;
};

void PrintTo(const TDisplays& d, std::ostream* os) {
    *os << "{topic " << d.Topic << ", contents " << d.Contents << ", main " << d.MainContents << '}';
}

class BadInputHelpFiles : public TVireloFixture {
protected:
    void SetUp() override {
        TVireloFixture::SetUp();
        // The pages sit under a folder with a Cyrillic name, which is why the directory reaches
        // helpDirInit encoded as Cp1251.
        for (const char* page : {"index.htm", "toc/contents.htm", "ch3/sched.htm"})
            Write(QStringLiteral("Мои документы/") + QString::fromUtf8(page), "<html></html>");
    }

    TDisplays Displays() {
        // Clearing the message log first means Messages() afterwards holds only what these three
        // calls wrote.
        QFile::remove(Temp(QStringLiteral("messages.txt")));
        // A braced initializer list is evaluated left to right, so the calls run in the order
        // topic, contents, main contents. The expected messages and pages follow that order.
        return {fHelp.helpTopic(152), fHelp.helpContents(), fHelp.helpMainContents()};
    }
    // The pages the fake browser was asked to open (waiting for count of them), relative to the
    // documentation directory.
    QStringList OpenedPages(qsizetype count) const {
        QStringList pages;
        for (const QStringList& call : BrowserCalls(int(count)))
            pages << PathAndAnchor(call.value(0)).first.remove(fDocDir);
        return pages;
    }
    void Forget() const {
        QFile::remove(Temp(QStringLiteral("browser.log")));
        QFile::remove(Temp(QStringLiteral("messages.txt")));
        QFile::remove(Temp(QStringLiteral("host/zentrop.crf")));
        // Both the file and a folder of that name are removed, so the folder made at the end of
        // the first test cannot leak into a later case.
        QDir(Temp(QStringLiteral("host/zentrop.crf"))).removeRecursively();
        QFile::remove(Temp(QStringLiteral("host/virelo.ini")));
    }
};

} // namespace

TEST_F(BadInputHelpFiles, DamagedCrossReferenceFileGivesTheDocumentedCodes) {
    struct TCase {
        const char* Name;
        std::optional<QByteArray> Crf; // none: no file
        int32_t Init;
        TDisplays Shown;
        QStringList Messages; // of the three display calls
        QStringList Opened;
    };
    // 103 is the code for a missing cross-reference file; each display call then returns it as
    // well.
    const TDisplays allNotFound{103, 103, 103};
    // With nothing usable in the file: the topic offers the contents (answered "no"), the contents
    // pages are missing.
    const TDisplays nothingUsable{0, 105, 105};
    const QStringList nothingUsableMessages{kNoTopic, kNoPage, kNoPage};
    // Each row gives the file bytes, the init code, the three display codes, the messages, and the
    // pages opened in order. For example, cutting at "[CR" keeps only [MAIN]: the main contents
    // opens index.htm, while the contents gives 105 and the topic gives kNoTopic. Cutting after
    // "sch" leaves TOPIC152 naming "ch3\sch", so only the topic fails with 105.
    const std::vector<TCase> cases = {
        {"intact", kCrf, 0, {0, 0, 0}, {}, {"ch3/sched.htm", "toc/contents.htm", "index.htm"}},
        {"missing", std::nullopt, 103, allNotFound, {kCrfNotFound, kCrfNotFound, kCrfNotFound}, {}},
        {"empty", QByteArray(), 0, nothingUsable, nothingUsableMessages, {}},
        {"only NUL bytes", QByteArray(8192, '\0'), 0, nothingUsable, nothingUsableMessages, {}},
        {"binary junk", BinaryJunk(), 0, nothingUsable, nothingUsableMessages, {}},
        {"cut inside a section header",
         kCrf.left(kCrf.indexOf("[CRF]") + 3),
         0,
         {0, 105, 0},
         {kNoTopic, kNoPage},
         {"index.htm"}},
        {"cut inside a topic's page",
         kCrf.left(kCrf.indexOf("sched") + 3),
         0,
         {105, 0, 0},
         {kNoPage},
         {"toc/contents.htm", "index.htm"}},
        {"binary junk after the good lines",
         kCrf + BinaryJunk(),
         0,
         {0, 0, 0},
         {},
         {"ch3/sched.htm", "toc/contents.htm", "index.htm"}},
        {"entries pointing at missing pages",
         "[MAIN]\nMainCrossRef=gone.htm\n[CRF]\nCrossRef=toc\\gone.htm\n[TOPICS]\nTOPIC152=ch3\\gone.htm#x\n",
         0,
         {105, 105, 105},
         {kNoPage, kNoPage, kNoPage},
         {}},
        {"entries pointing at folders",
         "[MAIN]\nMainCrossRef=toc\n[CRF]\nCrossRef=.\n[TOPICS]\nTOPIC152=ch3/\n",
         0,
         {105, 105, 105},
         {kNoPage, kNoPage, kNoPage},
         {}},
        {"a page name with a NUL byte",
         QByteArray("[TOPICS]\nTOPIC152=ch3/sched.htm") + '\0' + "x\n",
         0,
         {105, 105, 105},
         {kNoPage, kNoPage, kNoPage},
         {}},
        {"a page that is only an anchor",
         "[TOPICS]\nTOPIC152=#create\n",
         0,
         {105, 105, 105},
         {kNoPage, kNoPage, kNoPage},
         {}},
        {"a line of almost 2 MB",
         "[CRF]\nCrossRef=" + QByteArray(2 * 1024 * 1024 - 64, 'x') + "\n",
         0,
         {0, 105, 105},
         {kNoTopic, kNoPage, kNoPage},
         {}},
        {"two hundred thousand equal keys",
         "[TOPICS]\n" + QByteArray("TOPIC1=a\n").repeated(200000),
         0,
         {0, 105, 105},
         {kNoTopic, kNoPage, kNoPage},
         {}},
        {"larger than the library reads",
         kCrf + QByteArray(3 * 1024 * 1024, '\n'),
         104,
         {104, 104, 104},
         {kCrfError, kCrfError, kCrfError},
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts with no log, cross-reference file or settings file left over from the
        // previous one.
        Forget();
        if (c.Crf)
            Write(QStringLiteral("host/zentrop.crf"), *c.Crf);
        EXPECT_EQ(fHelp.helpDirInit(Cp1251(fDocDir).constData(), "zentrop", 0), c.Init);
        EXPECT_EQ(Displays(), c.Shown);
        EXPECT_EQ(Messages(), c.Messages);
        EXPECT_EQ(OpenedPages(c.Opened.size()), c.Opened);
    }
    // A folder in place of the file is no file.
    Forget();
    // A folder at the file's path must be treated as a missing file and give 103, not be read as
    // an empty one.
    ASSERT_TRUE(QDir().mkpath(Temp(QStringLiteral("host/zentrop.crf"))));
    EXPECT_EQ(fHelp.helpDirInit(Cp1251(fDocDir).constData(), "zentrop", 0), 103);
    EXPECT_EQ(Displays(), allNotFound);
}

TEST_F(BadInputHelpFiles, DamagedSettingsFileMeansTheDocumentationIsNotInstalled) {
    Write(QStringLiteral("host/zentrop.crf"), kCrf);
    // The settings file holds the directory as UTF-8, unlike the Cp1251 form passed directly to
    // helpDirInit.
    const QByteArray docDir = fDocDir.toUtf8();
    struct TCase {
        const char* Name;
        std::optional<QByteArray> Ini; // none: no file
        int32_t Init;
    };
    // Only the intact file, one without a final line end, and one with a byte order mark and CR LF
    // give 0. Every damaged or oversized form gives 102.
    const std::vector<TCase> cases = {
        {"intact", "[HELP]\nDoc=" + docDir + "\n", 0},
        {"missing", std::nullopt, 102},
        {"empty", QByteArray(), 102},
        {"only NUL bytes", QByteArray(4096, '\0'), 102},
        {"binary junk", BinaryJunk(), 102},
        {"cut inside the key", "[HELP]\nDo", 102},
        {"cut inside the directory", "[HELP]\nDoc=" + docDir.left(docDir.size() - 8), 102},
        {"no line end after the directory", "[HELP]\nDoc=" + docDir, 0},
        {"a byte order mark and CR LF", "\xEF\xBB\xBF[HELP]\r\nDoc=" + docDir + "\r\n", 0},
        {"binary junk after the good lines", "[HELP]\nDoc=" + docDir + "\n" + BinaryJunk(), 102},
        {"a directory with a NUL byte", "[HELP]\nDoc=" + docDir + '\0' + "/x\n", 102},
        {"a directory that is a file", "[HELP]\nDoc=" + docDir + "index.htm\n", 102},
        {"a line of almost 2 MB", "[HELP]\nDoc=" + QByteArray(2 * 1024 * 1024 - 64, 'x') + "\n", 102},
        {"larger than the library reads", "[HELP]\nDoc=" + docDir + "\n" + QByteArray(3 * 1024 * 1024, ';'),
         102},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(Temp(QStringLiteral("messages.txt")));
        QFile::remove(Temp(QStringLiteral("host/virelo.ini")));
        if (c.Ini)
            Write(QStringLiteral("host/virelo.ini"), *c.Ini);
        EXPECT_EQ(fHelp.helpInit("zentrop", 0), c.Init);
        // When init fails, each display call repeats the init code and shows the not-installed box
        // once.
        const TDisplays expected = c.Init == 0 ? TDisplays{0, 0, 0} : TDisplays{c.Init, c.Init, c.Init};
        EXPECT_EQ(Displays(), expected);
        EXPECT_EQ(Messages(), c.Init == 0 ? QStringList() : QStringList(3, kNotInstalled));
    }
}
