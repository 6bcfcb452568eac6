/*
 * Tests the delimited-text export. A writer asks a callback for each row's cells and joins them
 * with a column divider and a row divider; exporters feed it from a table, or in a view's row
 * order. ExportToText checks its input and writes a file. Output is compared byte for byte,
 * including a whole report against a stored expected file. A refused export must create nothing,
 * and a write failing partway must leave any earlier file unchanged with nothing beside it.
 */
#include "exportfile.h"
#include "exportsettings.h"
#include "exporttesting.h"
#include "table.h"
#include "textexport.h"

#include <gtest/gtest.h>

TEST(TextExport, ReportFileByteForByte) {
    TExportSample sample;
    TExportFolder folder;
    const QString file = folder.File("отчет.txt");
    // Passing nullptr in place of a view sends rows out in the table's own order; the default
    // settings must reproduce the stored report exactly.
    ExportToText(sample.Columns(), sample.Table.RowCount(), nullptr, file, TTextExportSettings());
    ExpectSameBytes(ReadBytes(file), ExpectedFile("report.txt"));
}

TEST(TextExport, DelimiterPlacement) {
    struct Case {
        const char* name;
        std::vector<QStringList> rows;
        bool first, last, lastRow;
        QByteArray expected;
    };
    const std::vector<QStringList> twoByTwo = {{"a", "b"}, {"c", "d"}};
    const std::vector<QStringList> oneColumn = {{"a"}, {"c"}};
    // Each case puts ';' between cells and '|' after rows, and the flags add a divider before the
    // first cell, after the last cell and after the final row. Dividers inside a cell's text are
    // written as they are, without quoting.
    const Case cases[] = {
        {"plain", twoByTwo, false, false, true, "a;b|c;d|"},
        {"no row delimiter at the end", twoByTwo, false, false, false, "a;b|c;d"},
        {"after the last column", twoByTwo, false, true, false, "a;b;|c;d;"},
        {"before the first column", twoByTwo, true, false, true, ";a;b|;c;d|"},
        {"both sides", twoByTwo, true, true, true, ";a;b;|;c;d;|"},
        {"one column", oneColumn, false, false, true, "a|c|"},
        {"one column, first", oneColumn, true, false, true, ";a|;c|"},
        {"delimiter inside a text", {{"x;y", "Ж|"}}, false, false, true, "x;y;\xC6||"},
    };
    for (const Case& c : cases) {
        TTextwithDividers text;
        text.SetDivider(QStringLiteral(";"));
        text.SetSuperDivider(QStringLiteral("|"));
        text.SetStartwithDivider(c.first);
        text.SetStopWithDivider(c.last);
        text.SetStopWithSuperDivider(c.lastRow);
        text.SetColumnCount(static_cast<int>(c.rows.front().size()));
        // The callback fills the cells of the row that Row() names and sets isLast on the final
        // one; the writer adds every divider itself.
        text.SetOnNeedData([&c](TTextwithDividers& sender, int, bool& isLast) {
            const QStringList& row = c.rows[static_cast<std::size_t>(sender.Row())];
            for (int i = 0; i < row.size(); ++i)
                sender.SetColumnData(i, row[i]);
            isLast = sender.Row() + 1 == static_cast<int>(c.rows.size());
        });
        EXPECT_EQ(text.SaveToBytes(), c.expected) << c.name;
    }
}

TEST(TextExport, WriterDefaultsAndRowTexts) {
    TTextwithDividers text;
    // The defaults are a comma between cells and CR LF after each row, with Row() at -1 before any
    // save.
    EXPECT_EQ(text.Divider(), QStringLiteral(","));
    EXPECT_EQ(text.SuperDivider(), QStringLiteral("\r\n"));
    EXPECT_EQ(text.Row(), -1);
    text.SetColumnCount(2);
    text.SetColumnData(0, QStringLiteral("a"));
    text.SetColumnData(2, QStringLiteral("outside")); // ignored
    // An index outside the column count reads back empty.
    EXPECT_EQ(text.GetColumnData(2), QString());
    int seenParam = 0;
    text.SetParam(5);
    text.SetOnNeedData([&seenParam](TTextwithDividers&, int param, bool&) { seenParam = param; });
    // Without a callback clearing isLast the first row is the only one.
    EXPECT_EQ(text.SaveToBytes(), QByteArray("a,\r\n"));
    // The callback receives the value given to SetParam, and after one row Row() has moved on to
    // 1; the empty second cell still gets its comma.
    EXPECT_EQ(seenParam, 5);
    EXPECT_EQ(text.Row(), 1);
}

TEST(TextExport, RowsFollowTheViewsOrder) {
    TExportSample sample;
    // Hiding one sample column leaves three for the view, and the exporter's counts follow the
    // view.
    sample.Table.Columns(2).SetVisible(false);
    TTable view;
    view.SetData(&sample.Table);
    view.SetSort(0, true); // by name: "<Петров>", "Ёлкин Ω", "Иванов & Сын"

    TTEXTIndexExporter exporter;
    exporter.SetTableToExport(&view, true);
    EXPECT_EQ(exporter.ExportIndexTable(), &view);
    EXPECT_EQ(exporter.ExportColumnCount(), 3);
    EXPECT_EQ(exporter.ExportRowCount(), 3);
    // Rows come in the view's sorted order, and the trailing empty entry is what follows the last
    // CR LF; "Ω" is expected as "?".
    EXPECT_EQ(Lines(exporter.SaveToBytes()),
              QStringList({"<Петров>,,", "Ёлкин ?,0,31.10.2026", "Иванов & Сын,1234,01.10.2026", ""}));

    std::vector<TColumn*> chosen{&sample.Table.Columns(1)};
    // A chosen column list exports only those cells, still in the view's order; GetColumn past its
    // end throws with its own message.
    exporter.SetDataToExport(chosen, 3, &view);
    EXPECT_EQ(exporter.SaveToBytes(), QByteArray("\r\n0\r\n1234\r\n"));
    EXPECT_EQ(exporter.GetColumn(0), &sample.Table.Columns(1));
    EXPECT_EQ(ErrorText<ERangeError>([&] { exporter.GetColumn(1); }),
              QStringLiteral("Неверный индекс массива"));

    // The plain exporter keeps the table's own order.
    TTEXTExporter plain;
    // Without a view, the first exported row is physical row 0 and not the view's first row.
    plain.SetTableToExport(&sample.Table, false);
    EXPECT_EQ(plain.SaveToBytes().left(4), QByteArray("\xC8\xE2\xE0\xED")); // "Иван"
}

TEST(TextExport, RefusalsAndFailuresLeaveNoFile) {
    TExportSample sample;
    TExportFolder folder;
    const TTextExportSettings settings;
    const QString file = folder.File("a.txt");
    const std::vector<TColumn*> none;
    // No columns and zero rows are both refused before any file is opened.
    EXPECT_EQ(ErrorText<EExportError>([&] { ExportToText(none, 3, nullptr, file, settings); }),
              QStringLiteral("Невозможно экспортировать таблицу без колонок"));
    EXPECT_EQ(ErrorText<EExportError>([&] { ExportToText(sample.Columns(), 0, nullptr, file, settings); }),
              QStringLiteral("Невозможно экспортировать пустую таблицу в текстовый файл с разделителями"));
    // An unknown delimiter code is refused the same way, and after all three refusals the folder
    // is still empty.
    TTextExportSettings badDelimiter;
    badDelimiter.ColDelimiter = QStringLiteral("<TAB>");
    EXPECT_EQ(
        ErrorText<EExportError>([&] { ExportToText(sample.Columns(), 3, nullptr, file, badDelimiter); }),
        QStringLiteral("Ошибка в разделителе между столбцами: Неизвестный код: <TAB>"));
    EXPECT_TRUE(folder.Entries().isEmpty());

    // A path into a missing directory fails when the file is created, with the path in the
    // message.
    const QString message = ErrorText<EExportError>(
        [&] { ExportToText(sample.Columns(), 3, nullptr, folder.File("нет/a.txt"), settings); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Невозможно создать файл \""))) << message.toStdString();

    // A write that fails halfway keeps the old file as it was and leaves nothing else behind.
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Asking for 4 rows of a 3-row table throws a range error while writing; the bytes "old"
    // survive and no other file is left in the folder.
    EXPECT_EQ(ErrorText<ERangeError>([&] { ExportToText(sample.Columns(), 4, nullptr, file, settings); }),
              kRangeMessage);
    EXPECT_EQ(ReadBytes(file), QByteArray("old"));
    EXPECT_EQ(folder.Entries(), QStringList({"a.txt"}));

    // The same export over a good file name replaces it whole.
    ExportToText(sample.Columns(), 3, nullptr, file, settings);
    EXPECT_EQ(ReadBytes(file), ExpectedFile("report.txt"));
}
