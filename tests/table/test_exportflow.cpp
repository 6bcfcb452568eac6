/*
 * Tests the report export flow: picking the file name and extension, the file-type list and
 * message texts, choosing columns from checked groups, and ExportReport writing an HTML or
 * delimited-text file. A request holds the table, its column groups, an optional sorted view for
 * row order, and the file settings. ExportCounter must grow only after a successful export, and a
 * refused export must leave no file in the folder.
 */
#include "exportfile.h"
#include "exportflow.h"
#include "exporttesting.h"
#include "table.h"

#include <gtest/gtest.h>

namespace {

// The sample report with a hidden key column, and the groups a report window offers for it: the
// key first, unchecked.
TExportRequest SampleRequest(TExportSample& sample) {
    // The returned request points into the sample's table, so the sample must outlive the request.
    TCustomPhisicalTable& table = sample.Table;
    // The added integer column becomes index 4, after the sample's four columns.
    table.AddColumn(std::make_unique<TOnlyIntegerColumn>())->Name = QStringLiteral("Ключ");
    TExportRequest request;
    request.Table = &table;
    // The key group's third field is false, so it starts unchecked. The daily-data group lists
    // column 3 before column 2, and that order is kept in the export.
    request.Groups = {
        {QStringLiteral("Первичный ключ"), {&table.Columns(4)}, false},
        {QStringLiteral("ФИО"), {&table.Columns(0)}},
        {QStringLiteral("Подневные данные"), {&table.Columns(3), &table.Columns(2)}},
    };
    return request;
}

class ExportFlowTest : public ::testing::Test {
protected:
    TExportSample fSample;
    TExportFolder fFolder;
    // Declared after fSample and fFolder, so it is built once the sample exists.
    TExportRequest fRequest = SampleRequest(fSample);
};

} // namespace

// In these cases an extension is kept only when it is exactly ".htm" or ".txt"; ".HTM" and ".html"
// get ".htm" appended.
TEST(ExportFlow, FileNameRules) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"report", "report.htm"},           {"report.htm", "report.htm"},
        {"report.txt", "report.txt"},       {"report.HTM", "report.HTM.htm"},
        {"report.html", "report.html.htm"}, {"/tmp/Отчет0", "/tmp/Отчет0.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithExportExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;

    EXPECT_EQ(ExportCommentFor(QStringLiteral("/home/оператор/Отчет0.htm")), QStringLiteral("Отчет0"));
    // Only the last extension is stripped, so "a.b.txt" keeps "a.b".
    EXPECT_EQ(ExportCommentFor(QStringLiteral("/tmp/a.b.txt")), QStringLiteral("a.b"));
}

TEST(ExportFlow, FileTypesAndTexts) {
    const std::vector<TFileTypeInfo>& types = ExportFileTypes();
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].name, QStringLiteral("Файлы HTML"));
    EXPECT_EQ(types[0].exts, QStringLiteral("*.htm;*.html"));
    EXPECT_EQ(types[0].defext, QStringLiteral(".htm"));
    EXPECT_EQ(types[1].defext, QStringLiteral(".txt"));
    EXPECT_EQ(types[2].defext, QStringLiteral(".xlsx"));
    // A type index gives that type's filter alone, with its ";" separated masks joined by spaces;
    // no argument gives all three filters.
    EXPECT_EQ(ExportNameFilters(0), QStringList({"Файлы HTML (*.htm *.html)"}));
    EXPECT_EQ(ExportNameFilters().size(), 3);
    EXPECT_EQ(ExportNameFilters().last(), QStringLiteral("Книга Excel (*.xlsx)"));

    // The department line is added only for a non-empty department text, and it ends with a
    // period.
    EXPECT_EQ(ExportHeadingLines(QStringLiteral("За октябрь."), QString()), QStringList({"За октябрь."}));
    EXPECT_EQ(ExportHeadingLines(QStringLiteral("За октябрь."), QStringLiteral("Цех 1, Склад")),
              QStringList({"За октябрь.", "Для подразделений: Цех 1, Склад."}));

    EXPECT_EQ(OpenExportedFileQuestion(ExportSuccessText()),
              QStringLiteral("Отчет экспортирован успешно.\r\n\r\nОткрыть экспортированный файл?"));
    // Codes without a text of their own, such as 0 and 4 here, get the unknown-error text.
    const struct {
        int code;
        const char* text;
    } errors[] = {
        {2, "Файл не найден."},
        {3, "Путь не найден."},
        {5, "Нет доступа к указанному файлу."},
        {8, "Нет памяти, чтобы выполнить операцию."},
        {26, "A sharing violation occurred."},
        {27, "Ассоциация с указанным типом файлов неверна."},
        {31, "Нет приложения, ассоциированного с данным типом файлов."},
        {32, "The specified dynamic-link library was not found."},
        {0, "Неизвестная ошибка"},
        {4, "Неизвестная ошибка"},
    };
    for (const auto& e : errors)
        EXPECT_EQ(OpenExportedFileErrorText(e.code), QString::fromUtf8(e.text)) << e.code;
}

// Columns follow group list order and then each group's own order, so the unchecked key is left
// out and 3 comes before 2.
TEST_F(ExportFlowTest, CheckedGroupsInListOrder) {
    EXPECT_EQ(CheckedExportColumns(fRequest.Groups),
              (std::vector<TColumn*>{&fSample.Table.Columns(0), &fSample.Table.Columns(3),
                                     &fSample.Table.Columns(2)}));
    // Checking the key puts column 4 first, since its group leads the list.
    fRequest.Groups[0].Checked = true;
    fRequest.Groups[2].Checked = false;
    EXPECT_EQ(CheckedExportColumns(fRequest.Groups),
              (std::vector<TColumn*>{&fSample.Table.Columns(4), &fSample.Table.Columns(0)}));
}

// FileType is left at its default, so a ".txt" name still gets HTML.
TEST_F(ExportFlowTest, HTMLWhateverTheExtension) {
    TTable view;
    view.SetData(&fSample.Table);
    // The descending sort puts the null hours last, and Order makes the export follow this view.
    view.SetSort(2, false); // hours descending: 7,5; 0,25; null
    fRequest.Order = &view;
    fRequest.FileName = fFolder.File("report.txt");
    fRequest.Comment = QStringLiteral("Табель & итоги");
    fRequest.Heading = ExportHeadingLines(QStringLiteral("За октябрь."), QStringLiteral("Цех"));
    // The proposed name carries the current counter, so one successful export must move both the
    // name and the counter on by one.
    const QString proposed = ProposedExportName();
    const int counter = ExportCounter();
    EXPECT_EQ(proposed, QStringLiteral("Отчет%1").arg(counter));

    ExportReport(fRequest);
    const QStringList lines = Lines(ReadBytes(fRequest.FileName));
    EXPECT_EQ(lines.mid(3, 1), QStringList({"<TITLE>Табель &amp; итоги</TITLE>"}));
    EXPECT_EQ(lines.mid(6, 4),
              QStringList({"<P><H5>", "За октябрь.<BR>", "Для подразделений: Цех.<BR>", "</H5></P>"}));
    QStringList cells;
    // Cell texts are the lines that follow each "<TD  NOWRAP>" line.
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i - 1] == QLatin1String("<TD  NOWRAP>"))
            cells << lines[i];
    // Three header captions, then three rows in view order; "&", "<" and ">" are escaped, and null
    // cells become "&nbsp;".
    EXPECT_EQ(cells, QStringList({"ФИО", "Дата", "Часы",                   //
                                  "Иванов &amp; Сын", "01.10.2026", "7,5", //
                                  "Ёлкин ?", "31.10.2026", "0,25",         //
                                  "&lt;Петров&gt;", "&nbsp;", "&nbsp;"}));
    EXPECT_EQ(ExportCounter(), counter + 1);
    EXPECT_EQ(ProposedExportName(), QStringLiteral("Отчет%1").arg(counter + 1));
}

// A text export keeps its ".htm" name, and cell texts are written unescaped.
TEST_F(ExportFlowTest, DelimitedText) {
    fRequest.FileType = eftText;
    fRequest.FileName = fFolder.File("report.htm");
    fRequest.TextSettings.ColDelimiter = QStringLiteral(";");
    // With no delimiter after the last row, no trailing empty line is expected.
    fRequest.TextSettings.DelimitLastRow = false;
    ExportReport(fRequest);
    // No Order is set, so rows keep the table's own order, with empty fields for Petrov's null
    // cells.
    EXPECT_EQ(Lines(ReadBytes(fRequest.FileName)),
              QStringList({"Иванов & Сын;01.10.2026;7,5", "<Петров>;;", "Ёлкин ?;31.10.2026;0,25"}));
}

TEST_F(ExportFlowTest, RefusedExportsAreNotCounted) {
    const int counter = ExportCounter();
    fRequest.FileName = fFolder.File("a.htm");
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to this function pointer.
        void (*change)(TExportRequest&, TPhisicalTable&);
        const char* message;
    } cases[] = {
        {"unknown type", [](TExportRequest& r, TPhisicalTable&) { r.FileType = 4; },
         "Неизвестный формат экспорта"},
        {"nothing checked",
         [](TExportRequest& r, TPhisicalTable&) {
             for (TExportColumnGroup& group : r.Groups)
                 group.Checked = false;
         },
         "Невозможно экспортировать таблицу без колонок"},
        {"bad delimiter",
         [](TExportRequest& r, TPhisicalTable&) {
             // An unclosed code in the row delimiter is reported with the delimiter parser's own
             // message after a prefix.
             r.FileType = eftText;
             r.TextSettings.RowDelimiter = QStringLiteral("<CR");
         },
         "Ошибка в строковом разделителе: Незакрытый код: <CR"},
        {"empty text",
         [](TExportRequest& r, TPhisicalTable& t) {
             r.FileType = eftText;
             // Clearing the table leaves a text export with no rows; the next case shows that
             // EmptyTextMessage overrides the default wording.
             t.Clear();
         },
         "Невозможно экспортировать пустую таблицу в текстовый файл с разделителями"},
        {"empty text, the report's words",
         [](TExportRequest& r, TPhisicalTable& t) {
             r.FileType = eftText;
             r.EmptyTextMessage =
                 QStringLiteral("Пустой отчет невозможно экспортировать в текстовый файл с разделителями");
             t.Clear();
         },
         "Пустой отчет невозможно экспортировать в текстовый файл с разделителями"},
        {"missing folder",
         [](TExportRequest& r, TPhisicalTable&) { r.FileName += QStringLiteral("/нет/a.htm"); },
         "Невозможно создать файл"},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh sample and request, so no change carries over to the next case.
        TExportSample sample;
        TExportRequest request = SampleRequest(sample);
        // Appending "/нет/a.htm" in the last case makes a path under a folder that does not exist.
        request.FileName = fRequest.FileName;
        c.change(request, sample.Table);
        const QString message = ErrorText<EExportError>([&] { ExportReport(request); });
        // Only the start is compared, since some messages go on with more detail.
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message)))
            << c.name << ": " << message.toStdString();
    }
    // No case may leave a file behind, and the counter must not move.
    EXPECT_TRUE(fFolder.Entries().isEmpty());
    EXPECT_EQ(ExportCounter(), counter);
}
