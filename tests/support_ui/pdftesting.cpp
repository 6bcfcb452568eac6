/*
 * Runs poppler's command-line tools as child processes and parses what they print: pdftotext's
 * layout text is cut into pages at form feeds, pdfinfo's report is searched with regular
 * expressions, and pdftotext's -bbox HTML is walked tag by tag into words and boxes. Every tool
 * goes through RunTool, which turns a timeout or a nonzero exit into a failed expectation but
 * still returns whatever output was read, so the callers go on with empty or partial text.
 */
#include "pdftesting.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

bool HasPoppler(bool pictures) {
    QStringList tools{QStringLiteral("pdftotext"), QStringLiteral("pdfinfo")};
    if (pictures)
        tools << QStringLiteral("pdftoppm");
    return std::all_of(tools.cbegin(), tools.cend(),
                       [](const QString& tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); });
}

QString RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // Waits up to thirty seconds; a tool still running by then is reported, and the function still
    // goes on to read its output.
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << tool.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList PdfPages(const QString& pdf) {
    // "-" sends the text to standard output, and pdftotext ends every page with a form feed.
    QStringList pages =
        RunTool(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf, "-"}).split(u'\f');
    // Two pages "A\fB\f" split into "A", "B" and an empty piece; the empty last piece is dropped
    // so the list holds one entry per page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

int PdfPageCount(const QString& pdf) {
    // When no "Pages:" line is found, the capture is empty and toInt turns it into 0.
    return QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))"))
        .match(RunTool(QStringLiteral("pdfinfo"), {pdf}))
        .captured(1)
        .toInt();
}

QSizeF PdfPageSize(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))
            .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    // Without a match both captures are empty, so the returned size is 0 x 0 as well as failing
    // the test.
    EXPECT_TRUE(match.hasMatch());
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

std::vector<TPageWords> PdfWords(const QString& pdf) {
    const QString html = RunTool(QStringLiteral("pdftotext"), {"-bbox", "-enc", "UTF-8", pdf, "-"});
    // One pattern matches both the start of a page and a whole word element, so globalMatch yields
    // them in document order and each word follows the page it belongs to.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<TPageWords> pages;
    for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
        if (match.captured(0) == QLatin1String("<page ")) {
            pages.emplace_back();
            continue;
        }
        // xMin/yMin and xMax/yMax are the opposite corners of the word's box.
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        QString text = match.captured(5);
        // "&amp;" is replaced last, so a text such as "&amp;lt;" ends as "&lt;" instead of being
        // decoded twice into "<".
        text.replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        // Each word goes to the page most recently opened by a page tag.
        pages.back().push_back({text, QRectF(topLeft, bottomRight)});
    }
    return pages;
}

const TWord* FindWord(const TPageWords& words, const QString& text) {
    const auto found =
        std::find_if(words.cbegin(), words.cend(), [&text](const TWord& word) { return word.Text == text; });
    if (found != words.cend())
        return &*found;
    // ADD_FAILURE does not stop the test, so callers must check for nullptr before using the word.
    ADD_FAILURE() << "no word \"" << text.toStdString() << "\" on the page";
    return nullptr;
}
