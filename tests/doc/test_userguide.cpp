// The user guide under doc/: the help library opens its pages by the cross-reference file, so a
// topic without a page, a dangling link or a page a browser has to guess at is a fault the
// operator meets as a broken "Помощь" button.
#include "helptopics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The guide folder comes from the ZENTROP_DOC_DIR macro set at build time; every path below is
// built as this folder, a '/', and a bare file name.
const QString kDocDir = QStringLiteral(ZENTROP_DOC_DIR);

// The screenshots another program saves into doc/images; a page may show them before they exist.
const QStringList kScreenshots = {"main-window",      "login",           "program-setup",
                                  "confirms",         "theme",           "people-page",
                                  "holidays-page",    "reactions-page",  "reaction-dialog",
                                  "patterns-page",    "pattern-dialog",  "workgroups-page",
                                  "workgroup-dialog", "schedule-page",   "schedule-create",
                                  "interval-editor",  "report-setup",    "report-window",
                                  "timesheet-window", "passes",          "deviations-page",
                                  "deviation-dialog", "deviation-group", "lock-by-date",
                                  "export-setup",     "page-setup"};

// gtest streams std::string but not QString, so every QString in a failure message passes through
// here first.
std::string Str(const QString& text) {
    return text.toStdString();
}

// What the checks need of one page, read with an XML reader: the guide is written as
// XML-compatible HTML5 so that any unbalanced tag or stray entity is an error here.
struct TPage {
    // This stays empty when the page opened and parsed to the end. Otherwise it holds "cannot
    // open", or the reader's message prefixed by the line where it stopped.
    QString Error;
    // Counts html elements at any depth, so a nested html element makes the count 2 rather than
    // going unnoticed.
    int HtmlCount = 0;
    // Comes from the last html element read, and is empty when that element has no lang attribute.
    QString Lang;
    // Set by any meta element whose charset is utf-8 in any letter case, e.g. "UTF-8".
    bool HasUtf8Charset = false;
    // Text is gathered only until the first end tag after <title>, because any end element clears
    // the flag.
    QString Title;
    // Every id attribute in document order, with duplicates kept so the page test can report them.
    QStringList Ids;
    QStringList Links; // href and src values, in document order
    // Only an a element whose href is exactly "contents.html" counts; "contents.html#top" does
    // not.
    bool LinksToContents = false;
};

// When the reader stops at an error, fields filled before that point stay in the returned page, so
// only Error is reliable then.
TPage ReadPage(const QString& path) {
    TPage page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.Error = QStringLiteral("cannot open");
        return page;
    }
    // The loop ends at the end of the document or at the first error, because atEnd() turns true
    // once the reader has failed.
    QXmlStreamReader xml(&file);
    bool inTitle = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // This is a view into the reader, so it is only valid until the next readNext().
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"html") {
                ++page.HtmlCount;
                page.Lang = attributes.value(QStringLiteral("lang")).toString();
            } else if (name == u"meta" &&
                       attributes.value(QStringLiteral("charset")).compare(u"utf-8", Qt::CaseInsensitive) ==
                           0) {
                page.HasUtf8Charset = true;
            } else if (name == u"title") {
                inTitle = true;
            }
            // Ids and links are collected from every element, not only from a and img, so
            // stylesheet hrefs and script srcs are checked too.
            if (attributes.hasAttribute(QStringLiteral("id")))
                page.Ids << attributes.value(QStringLiteral("id")).toString();
            for (const char* attribute : {"href", "src"})
                if (attributes.hasAttribute(QLatin1String(attribute)))
                    page.Links << attributes.value(QLatin1String(attribute)).toString();
            if (name == u"a" && attributes.value(QStringLiteral("href")) == u"contents.html")
                page.LinksToContents = true;
        } else if (token == QXmlStreamReader::EndElement) {
            // Any end tag, even one from a child of title, ends the title text.
            inTitle = false;
        } else if (token == QXmlStreamReader::Characters && inTitle) {
            page.Title += xml.text();
        }
    }
    // The line number lets a failure point straight at the broken tag.
    if (xml.hasError())
        page.Error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return page;
}

// Only *.html files that sit directly in the folder are listed, sorted by name; style.css,
// zentrop.crf and images are not.
QStringList GuidePages() {
    return QDir(kDocDir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Every page read once for all tests.
const QHash<QString, TPage>& Pages() {
    // A function-local static is built on the first call and shared by every test afterwards, so
    // the pages are parsed only once in a run.
    static const QHash<QString, TPage> pages = [] {
        QHash<QString, TPage> read;
        for (const QString& name : GuidePages())
            read.insert(name, ReadPage(kDocDir + u'/' + name));
        return read;
    }();
    return pages;
}

// Sections and keys of the cross-reference file, as the help library reads them: key=value lines
// under [SECTION] headings, ';' starts a comment line.
QHash<QString, QHash<QString, QString>> ReadCrf(QString* error) {
    // Sections are keyed by their upper-cased name without brackets. Keys that appear before any
    // header go to the section with the empty name.
    QHash<QString, QHash<QString, QString>> sections;
    QFile file(kDocDir + QStringLiteral("/zentrop.crf"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("zentrop.crf cannot be opened");
        return sections;
    }
    // The ASCII check runs before any parsing, so a single high byte returns an empty map together
    // with the error.
    const QByteArray bytes = file.readAll();
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) > 127) {
            *error = QStringLiteral("zentrop.crf holds a byte outside ASCII");
            return sections;
        }
    QString section;
    // Latin-1 decoding is enough once every byte has been checked as ASCII. trimmed() drops the
    // '\r' left by CR LF endings.
    for (const QString& rawLine : QString::fromLatin1(bytes).split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // The inner text is upper-cased but not trimmed: "[Topics]" gives "TOPICS", while "[
            // topics ]" gives " TOPICS " and misses every lookup.
            section = line.mid(1, line.size() - 2).toUpper();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // -1 means there is no '=', and 0 means the key is empty. Reading goes on afterwards, so
        // the last bad line is the one reported.
        if (equals <= 0) {
            *error = QStringLiteral("zentrop.crf: unreadable line \"%1\"").arg(line);
            continue;
        }
        // QHash::insert replaces, so a later duplicate key wins here. For example, "TOPIC152 =
        // a.html" is stored as TOPIC152 -> "a.html".
        sections[section].insert(line.left(equals).trimmed().toUpper(), line.mid(equals + 1).trimmed());
    }
    return sections;
}

// Where a local reference from one page leads: empty when it resolves, otherwise why not.
QString CheckTarget(const QString& fromPage, const QString& target) {
    // Only the first '#' splits the reference: "a.html#x#y" gives file "a.html" and anchor "x#y".
    const qsizetype hash = target.indexOf(u'#');
    const QString file = hash < 0 ? target : target.left(hash);
    const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
    // An empty file part means the linking page itself, so "#top" from index.html is looked up in
    // index.html.
    const QString pageName = file.isEmpty() ? fromPage : file;
    // Screenshots are checked against the list, not on disk. 7 is the length of "images/" and 11
    // adds ".png": "images/login.png" (16 chars) gives mid(7, 5) = "login".
    if (file.startsWith(QLatin1String("images/")) && file.endsWith(QLatin1String(".png"))) {
        const QString shot = file.mid(7, file.size() - 11);
        return kScreenshots.contains(shot) ? QString()
                                           : QStringLiteral("screenshot %1 is not in the list").arg(shot);
    }
    // Any other path holding a separator, such as "../README.md", is refused before its existence
    // is checked.
    if (file.contains(u'/') || file.contains(u'\\'))
        return QStringLiteral("%1 leaves the guide folder").arg(file);
    if (!QFileInfo::exists(kDocDir + u'/' + pageName))
        return QStringLiteral("%1 does not exist").arg(pageName);
    if (anchor.isEmpty())
        return {};
    // A file that exists but is not a parsed page, such as style.css, cannot hold anchors, so
    // "style.css#x" fails here.
    const auto page = Pages().constFind(pageName);
    if (page == Pages().constEnd())
        return QStringLiteral("%1 is not a page, it has no anchors").arg(pageName);
    // Anchors must match an id exactly, including letter case.
    return page->Ids.contains(anchor) ? QString()
                                      : QStringLiteral("%1 has no id \"%2\"").arg(pageName, anchor);
}

TEST(UserGuide, TheGuideHasItsFixedPagesAndStylesheet) {
    for (const char* file : {"index.html", "contents.html", "style.css", "zentrop.crf"})
        EXPECT_TRUE(QFileInfo::exists(kDocDir + u'/' + QLatin1String(file))) << file;
    // A floor on the number of html pages, so losing a batch of pages shows up even when all links
    // still resolve.
    EXPECT_GE(GuidePages().size(), 15);
}

TEST(UserGuide, EveryHelpTopicLandsOnAnExistingPageAndAnchor) {
    QString error;
    const auto crf = ReadCrf(&error);
    // ASSERT stops here, so a damaged file is not also reported as dozens of missing topics.
    ASSERT_TRUE(error.isEmpty()) << Str(error);
    // ReadCrf upper-cased the names, so lookups use "MAIN", "CRF" and "TOPICS" whatever case the
    // file uses.
    EXPECT_EQ(crf.value("MAIN").value("MAINCROSSREF"), QStringLiteral("index.html"));
    EXPECT_EQ(crf.value("CRF").value("CROSSREF"), QStringLiteral("contents.html"));

    const QHash<QString, QString> topics = crf.value("TOPICS");
    for (const int topic : kHelpTopics) {
        const QString key = QStringLiteral("TOPIC%1").arg(topic);
        ASSERT_TRUE(topics.contains(key)) << "no page for help topic " << topic;
        const QString target = topics.value(key);
        EXPECT_FALSE(target.isEmpty()) << key.toStdString();
        EXPECT_FALSE(target.startsWith(u'#')) << key.toStdString() << " names no file";
        // Topic targets belong to no page, so fromPage is empty. This is why a bare "#anchor" is
        // refused just above rather than resolved.
        const QString problem = CheckTarget(QString(), target);
        EXPECT_TRUE(problem.isEmpty()) << key.toStdString() << ": " << Str(problem);
    }
    // The library reads the number from the sixth character of the key on; a key it would skip or
    // misread is a topic lost.
    for (auto it = topics.cbegin(); it != topics.cend(); ++it) {
        bool isNumber = false;
        // mid(5) skips the five letters of "TOPIC": "TOPIC152" gives 152, while "TOPIC-5" parses
        // but fails the non-negative check.
        const int number = it.key().mid(5).toInt(&isNumber);
        EXPECT_TRUE(it.key().startsWith(QLatin1String("TOPIC")) && isNumber && number >= 0) << Str(it.key());
    }
}

TEST(UserGuide, EveryPageIsWellFormedRussianUtf8WithATitle) {
    for (auto it = Pages().cbegin(); it != Pages().cend(); ++it) {
        const std::string name = Str(it.key());
        const TPage& page = it.value();
        EXPECT_TRUE(page.Error.isEmpty()) << name << ": " << Str(page.Error);
        EXPECT_EQ(page.HtmlCount, 1) << name;
        EXPECT_EQ(page.Lang, QStringLiteral("ru")) << name;
        EXPECT_TRUE(page.HasUtf8Charset) << name;
        EXPECT_FALSE(page.Title.trimmed().isEmpty()) << name;
        // contents.html is the one page exempt, since it is the target of that link.
        EXPECT_TRUE(page.LinksToContents || it.key() == u"contents.html")
            << name << " has no link to the contents";
        // An id that appears three times is reported twice, once for each repeat.
        QSet<QString> seen;
        for (const QString& id : page.Ids) {
            EXPECT_FALSE(seen.contains(id)) << name << ": id \"" << Str(id) << "\" twice";
            seen.insert(id);
        }
    }
}

TEST(UserGuide, EveryLocalLinkResolvesAndNothingIsFetchedFromOutside) {
    for (auto it = Pages().cbegin(); it != Pages().cend(); ++it) {
        for (const QString& link : it.value().Links) {
            // The guide is read offline beside the program: no web fonts, scripts or pictures from
            // elsewhere, and no links that need a network.
            EXPECT_FALSE(link.contains(QLatin1String("://")) || link.startsWith(QLatin1String("//")))
                << Str(it.key()) << " refers outside: " << Str(link);
            // An absolute URL has already failed above and is skipped here to avoid a second,
            // misleading message. A "//host" link still goes on and fails the separator rule as
            // well.
            if (link.contains(QLatin1String("://")))
                continue;
            // The linking page is passed as the source, so "#x" resolves within that same page.
            const QString problem = CheckTarget(it.key(), link);
            EXPECT_TRUE(problem.isEmpty()) << Str(it.key()) << " -> " << Str(link) << ": " << Str(problem);
        }
    }
}

TEST(UserGuide, TheContentsReachEveryPage) {
    // If contents.html is missing, value() returns an empty TPage, and every page is then reported
    // as missing from the contents.
    const TPage& contents = Pages().value(QStringLiteral("contents.html"));
    QSet<QString> listed;
    for (const QString& link : contents.Links)
        listed.insert(link.section(u'#', 0, 0));
    for (const QString& name : GuidePages())
        if (name != u"contents.html") {
            EXPECT_TRUE(listed.contains(name)) << Str(name) << " is missing from the contents";
        }
}

TEST(UserGuide, TheLinkCheckerCatchesBrokenTargets) {
    // The checks above pass only if CheckTarget can fail; pin the cases it must refuse.
    EXPECT_TRUE(CheckTarget("index.html", "contents.html").isEmpty());
    // This passes without the image existing, since only the screenshot list is consulted.
    EXPECT_TRUE(CheckTarget("index.html", "images/login.png").isEmpty());
    EXPECT_FALSE(CheckTarget("index.html", "images/unknown-window.png").isEmpty());
    EXPECT_FALSE(CheckTarget("index.html", "no-such-page.html").isEmpty());
    EXPECT_FALSE(CheckTarget("index.html", "contents.html#no-such-anchor").isEmpty());
    EXPECT_FALSE(CheckTarget("index.html", "#no-such-anchor").isEmpty());
    EXPECT_FALSE(CheckTarget("index.html", "../README.md").isEmpty());
}

TEST(UserGuide, TheXmlReaderRefusesMalformedMarkup) {
    const QString path = QDir::tempPath() + QStringLiteral("/zentrop-doc-broken.html");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The <b> is still open at </p>, which is a mismatched end tag in XML even though a browser
    // would recover from it.
    file.write("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"/><title>x</title></head>"
               "<body><p>unclosed <b>bold</p></body></html>\n");
    file.close();
    const TPage page = ReadPage(path);
    // The file is removed before the check, so it does not linger when the expectation fails.
    QFile::remove(path);
    EXPECT_FALSE(page.Error.isEmpty());
}

} // namespace
