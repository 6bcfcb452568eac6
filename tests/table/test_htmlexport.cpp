/*
 * Tests the HTML page writer: THTMLGrid builds a page from grid, caption and closing-text
 * properties, pulling row values through a data callback, and the table exporters feed it a
 * table's columns in a view's row order. Cell texts are trimmed and escaped, and empty ones become
 * "&nbsp;". Colours are given as 0xBBGGRR numbers and written as #RRGGBB. A failed export must
 * leave an existing file untouched and create none.
 */
#include "exportfile.h"
#include "exporttesting.h"
#include "htmlexport.h"
#include "table.h"

#include <gtest/gtest.h>

namespace {

// The heading holds "&" so the page must show it escaped.
const QStringList kHeading = {QStringLiteral("Отчет о рабочем времени за период с 01.10.2026 по 31.10.2026."),
                              QStringLiteral("Для подразделений: Цех & склад.")};

// The lines of the grid's page.
QStringList PageLines(THTMLGrid& grid) {
    // The whole page is written to memory and split into lines.
    QByteArray page;
    grid.SaveToStream(&page);
    return Lines(page);
}

// The page of a grid with rows supplied by a callback: texts[r] is row r.
QStringList RenderRows(THTMLGrid& grid, const std::vector<QStringList>& texts) {
    // The first row sets the column count, so texts must not be empty.
    grid.SetColCount(static_cast<int>(texts.front().size()));
    // texts is captured by reference; this is sound only because the page is rendered before
    // RenderRows returns.
    grid.SetOnNeedData([&texts](THTMLGrid& sender, int, bool& isLast, THTMLRowProps&) {
        // RowNumber is the index of the row being asked for, starting at 0.
        const QStringList& row = texts[static_cast<std::size_t>(sender.RowNumber())];
        for (int i = 0; i < row.size(); ++i)
            sender.SetValue(i, row[i]);
        // The flag is raised on the last index, which ends the page after exactly texts.size()
        // rows.
        isLast = sender.RowNumber() + 1 == static_cast<int>(texts.size());
    });
    return PageLines(grid);
}

// The cell text lines of an exported page, in page order (each follows a "<TD" line).
QStringList CellTexts(const QStringList& lines) {
    // The header captions count as cells too, since they also follow "<TD" lines.
    QStringList texts;
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i - 1].startsWith(QLatin1String("<TD")))
            texts << lines[i];
    return texts;
}

} // namespace

TEST(HTMLExport, ReportPageByteForByte) {
    TExportSample sample;
    TExportFolder folder;
    const QString file = folder.File("отчет.htm");
    ExportToHTML(sample.Columns(), sample.Table.RowCount(), nullptr, file, QString(), {}, kHeading);
    // The whole page is compared with a stored expected file, so any change in markup or spacing
    // fails this test.
    ExpectSameBytes(ReadBytes(file), ExpectedFile("report.htm"));
}

TEST(HTMLExport, RowsFollowTheViewsOrder) {
    TExportSample sample;
    // Hiding "Часы" removes it from the visible-columns export below.
    sample.Table.Columns(2).SetVisible(false);
    TTable view;
    view.SetData(&sample.Table);
    view.SetSort(1, false); // personnel number descending: 1234, 0, null

    THTMLIndexedTableExporter exporter;
    // true exports only visible columns, as the count of 3 shows.
    exporter.SetTableToExport(&view, true);
    EXPECT_EQ(exporter.ExportIndexTable(), &view);
    ASSERT_EQ(exporter.ExportColumnCount(), 3);
    // Rows follow the view's descending personnel numbers (1234, 0, null); null cells become
    // "&nbsp;".
    EXPECT_EQ(CellTexts(PageLines(exporter)), QStringList({"ФИО", "Таб. №", "Дата",                  //
                                                           "Иванов &amp; Сын", "1234", "01.10.2026", //
                                                           "Ёлкин ?", "0", "31.10.2026",             //
                                                           "&lt;Петров&gt;", "&nbsp;", "&nbsp;"}));

    // The columns chosen by the caller, rows still in the view's order.
    std::vector<TColumn*> chosen{&sample.Table.Columns(3), &sample.Table.Columns(0)};
    // With 2 rows, only the first two of the view's order are written, under the chosen columns in
    // the chosen order.
    exporter.SetDataToExport(chosen, 2, &view);
    EXPECT_EQ(CellTexts(PageLines(exporter)),
              QStringList({"Дата", "ФИО", "01.10.2026", "Иванов &amp; Сын", "31.10.2026", "Ёлкин ?"}));
}

TEST(HTMLExport, ExporterColumnsAndRowCounts) {
    TExportSample sample;
    sample.Table.Columns(1).SetVisible(false);
    THTMLTableExporter exporter;
    exporter.SetTableToExport(&sample.Table, true);
    // true counts only the visible columns: 4 minus the hidden one.
    EXPECT_EQ(exporter.ExportColumnCount(), 3);
    EXPECT_EQ(exporter.ExportRowCount(), 3);
    EXPECT_EQ(exporter.ColCount(), 3);
    // Column indexes count visible columns only, so index 1 skips the hidden column 1 and gives
    // column 2.
    EXPECT_EQ(exporter.GetColumn(1), &sample.Table.Columns(2));
    // An index past the last column raises ERangeError.
    EXPECT_EQ(ErrorText<ERangeError>([&] { exporter.GetColumn(3); }),
              QStringLiteral("Неверный индекс массива"));

    // false exports every column, hidden ones too.
    exporter.SetTableToExport(&sample.Table, false);
    EXPECT_EQ(exporter.ExportColumnCount(), 4);

    // An empty report: the header row alone.
    sample.Table.Clear();
    // The exporter is set up again after Clear, so it sees the empty table.
    exporter.SetTableToExport(&sample.Table, false);
    const QStringList lines = PageLines(exporter);
    // With no rows, the header row is the only row written.
    EXPECT_EQ(lines.count(QStringLiteral("<TR >")), 1);
    EXPECT_EQ(CellTexts(lines), QStringList({"ФИО", "Таб. №", "Часы", "Дата"}));

    THTMLIndexedTableExporter noGrid;
    noGrid.SetTableToExport(nullptr, true);
    EXPECT_EQ(noGrid.ExportColumnCount(), 0);
    EXPECT_EQ(noGrid.ExportRowCount(), 0);
}

// Texts are trimmed, and one that is blank after trimming becomes "&nbsp;". Escaping is applied
// even to "&amp;", so it becomes "&amp;amp;". Inner runs of blanks stay.
TEST(HTMLExport, CellTextsAreTrimmedAndEscaped) {
    THTMLGrid grid;
    const QStringList lines = RenderRows(grid, {{" 12 ", "   ", "\t\r\n", "<b>&amp;</b>", "a  b"}});
    EXPECT_EQ(CellTexts(lines),
              QStringList({"12", "&nbsp;", "&nbsp;", "&lt;b&gt;&amp;amp;&lt;/b&gt;", "a  b"}));
}

// GridParamString writes attributes in a fixed order, whatever order they were set in. A plain
// BORDER is written by default, with a blank after it; ALIGN, BGCOLOR and BORDERCOLOR are joined
// with a double blank.
TEST(HTMLExport, TableAttributes) {
    struct Case {
        const char* name;
        void (*set)(THTMLGridProps&);
        const char* params;
    };
    const Case cases[] = {
        {"defaults", [](THTMLGridProps&) {}, "BORDER "},
        {"no border", [](THTMLGridProps& p) { p.Border = kHTMLNoBorder; }, ""},
        {"border 0", [](THTMLGridProps& p) { p.Border = 0; }, "BORDER=0"},
        {"sizes in order",
         [](THTMLGridProps& p) {
             // The comma operator chains the assignments in one statement.
             p.Border = 2, p.Width = 600, p.Height = 40, p.Cellpadding = 3, p.Cellspacing = 1;
         },
         "BORDER=2 CELLSPACING=1 CELLPADDING=3 WIDTH=600 HEIGHT=40"},
        {"left", [](THTMLGridProps& p) { p.Align = HA_LEFT; }, "BORDER  ALIGN=LEFT"},
        {"centre is no attribute", [](THTMLGridProps& p) { p.Align = HA_CENTER; }, "BORDER "},
        {"colours RGB from BGR", [](THTMLGridProps& p) { p.Bgcolor = 0x0000FF, p.Bordercolor = 0x563412; },
         "BORDER  BGCOLOR=#FF0000 BORDERCOLOR=#123456"},
        {"white is no colour", [](THTMLGridProps& p) { p.Bgcolor = 0xFFFFFF; }, "BORDER "},
        {"valign and font not written",
         [](THTMLGridProps& p) { p.Valign = HA_TOP, p.FontProps.FACE = QStringLiteral("Arial"); }, "BORDER "},
    };
    // Each case starts from a fresh grid, so no setting carries over.
    for (const Case& c : cases) {
        THTMLGrid grid;
        c.set(grid.GridProps());
        EXPECT_EQ(grid.GridParamString(), QString::fromLatin1(c.params)) << c.name;
    }
}

// The row's settings go into its TR tag, and the row font reaches every cell. A column font adds
// FACE and COLOR around that SIZE. The cell callback may change one cell's attributes.
TEST(HTMLExport, RowAndCellAttributes) {
    THTMLGrid grid;
    // Without a whole document the page starts at the TABLE tag.
    grid.SetIsNewDoc(false);
    grid.SetColCount(3);
    THTMLCellProps& first = grid.GetColProps(0)->ColProps;
    first.Width = 50, first.Align = HA_RIGHT, first.Nowrap = true;
    first.FontProps.FACE = QStringLiteral("Arial"), first.FontProps.COLOR = 0x0000FF;
    grid.GetColProps(1)->ColProps.Border = kHTMLNoBorder;
    grid.GetColProps(2)->ColProps.Bgcolor = 0x00FF00;
    // param is the value given to SetParam; here it becomes the first cell's text, 7.
    grid.SetOnNeedData([](THTMLGrid& sender, int param, bool& isLast, THTMLRowProps& row) {
        sender.SetValue(0, QString::number(param));
        row.Bgcolor = 0xFF0000;
        row.VAlign = HA_TOP;
        row.FontProps.SIZE = QStringLiteral("2"); // every cell's font, unless its column sets its own
    });
    // Only column 1 gets spans and a border colour; the other cells keep their column settings.
    grid.SetOnNeedCellProps([](THTMLGrid&, int col, THTMLCellProps& cell) {
        if (col == 1)
            cell.Colspan = 2, cell.Rowspan = 3, cell.Bordercolor = 0x000080;
    });
    grid.SetParam(7);
    // The last item is the empty text after the final line break.
    EXPECT_EQ(PageLines(grid),
              QStringList({
                  "<TABLE BORDER >",
                  "<TR  BGCOLOR=#0000FF VALIGN=TOP>",
                  "<TD  NOWRAP WIDTH=50 ALIGN=RIGHT><FONT FACE=\"Arial\" SIZE=2 COLOR=#FF0000>",
                  "7",
                  "</FONT></TD>",
                  "<TD  BORDER=0 COLSPAN=2 ROWSPAN=3 BORDERCOLOR=#800000><FONT SIZE=2>",
                  "&nbsp;",
                  "</FONT></TD>",
                  "<TD  BGCOLOR=#00FF00><FONT SIZE=2>",
                  "&nbsp;",
                  "</FONT></TD>",
                  "</TR>",
                  "</TABLE>",
                  "",
              }));
}

// A whole document adds the HTML, HEAD and BODY parts and the Windows-1251 META line. The preface
// goes inside P and H5, the caption inside the TABLE tag with H4, and the closing lines after the
// table.
TEST(HTMLExport, TextBlocksAroundTheTable) {
    THTMLGrid grid;
    grid.SetTitle(QStringLiteral("Табель <октябрь>"));
    grid.SetPreface({QStringLiteral("Строка 1"), QStringLiteral("A & B")});
    grid.SetCaption({QStringLiteral("Заголовок")});
    grid.SetPS({QStringLiteral("Конец")});
    // A centred grid is wrapped in CENTER tags, while its TABLE tag keeps no ALIGN.
    grid.GridProps().Align = HA_CENTER;
    grid.CaptionProps().Valign = HA_BOTTOM;
    // With HN_NO_HEADER the closing lines get no heading tag, only the P and FONT tags.
    grid.PSProps().HNumber = HN_NO_HEADER;
    grid.PSProps().Align = HA_RIGHT;
    grid.PSProps().FontProps.COLOR = 0x008000;
    grid.SetColCount(1);
    EXPECT_EQ(PageLines(grid),
              QStringList({
                  "<HTML>",
                  "<HEAD>",
                  "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1251\">",
                  "<TITLE>Табель &lt;октябрь&gt;</TITLE>",
                  "</HEAD>",
                  "<BODY>",
                  "<P><H5>",
                  "Строка 1<BR>",
                  "A &amp; B<BR>",
                  "</H5></P>",
                  "<CENTER>",
                  "<TABLE BORDER >",
                  "<CAPTION VALIGN=BOTTOM><H4>",
                  "Заголовок<BR>",
                  "</H4></CAPTION>",
                  "<TR >",
                  "<TD >",
                  "&nbsp;",
                  "</TD>",
                  "</TR>",
                  "</TABLE>",
                  "</CENTER>",
                  "<P ALIGN=RIGHT><FONT COLOR=#008000>",
                  "Конец<BR>",
                  "</FONT></P>",
                  "</BODY>",
                  "</HTML>",
                  "",
              }));

    // Without a whole document the page starts with the preface, or with the table itself.
    grid.SetIsNewDoc(false);
    // The document head is dropped, so the preface comes first.
    EXPECT_EQ(PageLines(grid).first(), QStringLiteral("<P><H5>"));
    grid.SetPreface({});
    grid.GridProps().Align = HA_DEFAULT;
    // With no preface and the default alignment, no CENTER tag comes before the table.
    EXPECT_EQ(PageLines(grid).first(), QStringLiteral("<TABLE BORDER >"));
}

TEST(HTMLExport, GridRowsAndColumns) {
    THTMLGrid grid;
    // Without a callback the first row is the only one.
    grid.SetColCount(2);
    // Without a data callback, one empty row is written.
    EXPECT_EQ(PageLines(grid).count(QStringLiteral("<TR >")), 1);

    // The same grid is reused; RenderRows sets the column count and callback again.
    const QStringList lines = RenderRows(grid, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
    EXPECT_EQ(CellTexts(lines), QStringList({"a", "b", "c", "d", "e", "f"}));
    // After rendering, RowNumber equals the number of rows written.
    EXPECT_EQ(grid.RowNumber(), 3);

    // Growing the column count keeps the settings of columns that already exist.
    grid.GetColProps(1)->ColProps.Width = 9;
    grid.SetColCount(3);
    EXPECT_EQ(grid.GetColProps(1)->ColProps.Width, 9);
    // New columns start with every size unset.
    EXPECT_EQ(grid.GetColProps(2)->ColProps.Width, kHTMLNotSet);
    // Indexes outside 0..count-1 give nullptr rather than an error.
    EXPECT_EQ(grid.GetColProps(3), nullptr);
    EXPECT_EQ(grid.GetColProps(-1), nullptr);
    // Changing the column count clears the current row's values.
    EXPECT_EQ(grid.GetValue(0), QString()); // the row was reset
    grid.SetValue(3, QStringLiteral("x"));  // outside: ignored
    EXPECT_EQ(grid.GetValue(3), QString());
    grid.SetColCount(1);
    EXPECT_EQ(grid.GetColProps(1), nullptr);
}

// A column list is checked before anything is written.
TEST(HTMLExport, FailuresLeaveNoFile) {
    TExportSample sample;
    TExportFolder folder;
    const std::vector<TColumn*> none;
    EXPECT_EQ(
        ErrorText<EExportError>([&] { ExportToHTML(none, 3, nullptr, folder.File("a.htm"), {}, {}, {}); }),
        QStringLiteral("Невозможно экспортировать таблицу без колонок"));

    // The file goes in a subfolder that was never made, so it cannot be created.
    const QString missing = folder.File("нет/a.htm");
    const QString message =
        ErrorText<EExportError>([&] { ExportToHTML(sample.Columns(), 3, nullptr, missing, {}, {}, {}); });
    // The message quotes the path it failed on.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Невозможно создать файл \""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("нет/a.htm"))) << message.toStdString();

    // A page that fails halfway (more rows than the columns hold) keeps the old file as it was.
    const QString old = folder.File("old.htm");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("старое");
    }
    // 4 rows asked of 3-row columns raise ERangeError partway through the page.
    EXPECT_EQ(ErrorText<ERangeError>([&] { ExportToHTML(sample.Columns(), 4, nullptr, old, {}, {}, {}); }),
              kRangeMessage);
    // The old file's bytes survive, and no other file is left in the folder.
    EXPECT_EQ(ReadBytes(old), QByteArray("старое"));
    EXPECT_EQ(folder.Entries(), QStringList({"old.htm"}));

    // An empty file name writes nothing.
    THTMLGrid grid;
    // An empty name is skipped without creating anything.
    grid.SaveToFile(QString());
    EXPECT_EQ(folder.Entries(), QStringList({"old.htm"}));
}
