// Every text that reaches an HTML page - title, heading lines, caption, closing lines, column
// captions, cells and font attributes - comes out as text: a name made of markup cannot open an
// element, end an attribute or add one.
#include "exporttesting.h"
#include "htmlexport.h"
#include "htmlexportgrid.h"

#include <gtest/gtest.h>

namespace {

const QString kHostile = QStringLiteral("<script>&\"'");
const QString kEscaped = QStringLiteral("&lt;script&gt;&amp;&quot;&#39;");

QString Page(THTMLGrid& grid) {
    QByteArray page;
    grid.SaveToStream(&page);
    return Win1251::Decode(page.toStdString());
}

} // namespace

TEST(HTMLEscaping, EveryTextOfThePageIsEscaped) {
    THTMLGrid grid;
    grid.SetTitle(QStringLiteral("Схема ") + kHostile);
    grid.SetPreface({QStringLiteral("Для подразделений: ") + kHostile});
    grid.SetCaption({kHostile});
    grid.SetPS({kHostile});
    grid.SetColCount(1);
    grid.GetColProps(0)->ColProps.FontProps.FACE = kHostile;
    grid.SetOnNeedData([](THTMLGrid& sender, int, bool& isLast, THTMLRowProps&) {
        sender.SetValue(0, QStringLiteral("Иванов ") + kHostile);
        isLast = true;
    });
    const QString page = Page(grid);

    EXPECT_FALSE(page.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("&\""))) << page.toStdString();
    const struct {
        const char* Where;
        QString Text;
    } expected[] = {
        {"title", QStringLiteral("<TITLE>Схема ") + kEscaped + QStringLiteral("</TITLE>")},
        {"heading", QStringLiteral("Для подразделений: ") + kEscaped + QStringLiteral("<BR>")},
        {"caption and closing lines", kEscaped + QStringLiteral("<BR>")},
        {"cell", QStringLiteral("\r\nИванов ") + kEscaped + QStringLiteral("\r\n")},
        {"font face", QStringLiteral("<FONT FACE=\"") + kEscaped + QStringLiteral("\">")},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(page.contains(e.Text)) << e.Where << "\n" << page.toStdString();
    EXPECT_EQ(page.count(kEscaped + QStringLiteral("<BR>")), 3) << page.toStdString(); // preface, caption, PS
}

// A font size is a number and stays bare; any other text is quoted, so a blank in it cannot start
// an attribute of its own.
TEST(HTMLEscaping, FontSizeCannotAddAnAttribute) {
    const struct {
        const char* Size;
        const char* Written;
    } cases[] = {
        {"2", "<FONT SIZE=2>"},
        {"+1", "<FONT SIZE=+1>"},
        {"-1", "<FONT SIZE=-1>"},
        {"2 onmouseover=alert(1)", "<FONT SIZE=\"2 onmouseover=alert(1)\">"},
        {"2\" onload=\"x", "<FONT SIZE=\"2&quot; onload=&quot;x\">"},
    };
    for (const auto& c : cases) {
        THTMLGrid grid;
        grid.SetIsNewDoc(false);
        grid.SetColCount(1);
        grid.GetColProps(0)->ColProps.FontProps.SIZE = QString::fromLatin1(c.Size);
        const QString page = Page(grid);
        EXPECT_TRUE(page.contains(QString::fromLatin1(c.Written))) << c.Size << "\n" << page.toStdString();
    }
}

// The report export: a column caption and a name in the table go through the same escaping.
TEST(HTMLEscaping, ReportColumnsAndCells) {
    TExportSample sample;
    sample.Table.Columns(0).Name = kHostile;
    sample.Table.Columns(0).SetString(0, kHostile);
    TExportFolder folder;
    const QString file = folder.File("page.htm");
    ExportToHTML(sample.Columns(), sample.Table.RowCount(), nullptr, file, kHostile, {kHostile}, {kHostile});
    const QString page = Win1251::Decode(ReadBytes(file).toStdString());
    EXPECT_FALSE(page.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << page.toStdString();
    // The title, the heading line, the closing line, the column caption and the cell.
    EXPECT_EQ(page.count(kEscaped), 5) << page.toStdString();
}
