// The spreadsheet export read back from the file: cell types, values and number formats, the
// heading, the frozen header row, the column widths, the sheet's name, the time formats, and files
// that are complete or not there at all.
#include "exportfile.h"
#include "exportflow.h"
#include "exporttesting.h"
#include "table.h"
#include "xlsxexport.h"
#include "xlsxreading.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Excel's day numbers of 1 and 2 October 2026, counted independently of the table's conversions.
constexpr double kFirstOctober = 46296;
constexpr double kSecondOctober = 46297;
constexpr double kSecondsPerDay = 86400;

// A report as the reports make them: names and personnel numbers as texts, a hidden key, a day
// column of durations and longer texts, a total with seconds, the moment of coming, a rate.
class TTimesReport {
public:
    TTimesReport() {
        AddNamedColumn<TColumn>(Table, "ФИО");
        AddNamedColumn<TColumn>(Table, "Таб. №");
        AddNamedColumn<TIntegerColumn>(Table, "Ключ");
        AddNamedColumn<TColumn>(Table, "01.10.2026");
        AddNamedColumn<TColumn>(Table, "Итого");
        AddNamedColumn<TDateTimeColumn>(Table, "Пришел");
        AddNamedColumn<TDoubleColumn>(Table, "Ставка");
        Table.AddRow({QStringLiteral("Иванов & Сын"), QStringLiteral("007"), 1, QStringLiteral("8:30"),
                      QStringLiteral("176:30:15"), QDateTime(QDate(2026, 10, 1), QTime(8, 55)), 7.5});
        Table.AddRow({QStringLiteral("<Петров>"), QStringLiteral("12"), 2, QStringLiteral("09:00 - 18:00"),
                      QStringLiteral("08:00"), QDate(2026, 10, 2), QVariant()});
        Table.AddRow(
            {QStringLiteral("Ёлкин Ω"), QString(), 3, QString(), QStringLiteral("-0:30"), QVariant(), 0.25});
        // The grid shows the rows by the key, last first.
        View.SetData(&Table);
        View.SetSort(2, false);
    }

    std::vector<TColumn*> Columns() const {
        std::vector<TColumn*> columns;
        GetAllColumns(&Table, columns);
        return columns;
    }

    void Export(const QString& fileName, const TXLSXOptions& options) const {
        ExportToXLSX(Columns(), Table.RowCount(), &View, fileName, options);
    }

    TPhisicalTable Table;
    TTable View;
};

TXlsxCell Text(const char* text) {
    return {true, true, QString::fromUtf8(text), 0, QStringLiteral("General")};
}

TXlsxCell Number(double value, const char* format = "General") {
    return {true, false, QString(), value, QString::fromUtf8(format)};
}

void ExpectCells(const TXlsxSheet& sheet, const std::vector<std::pair<const char*, TXlsxCell>>& expected) {
    for (const auto& [ref, cell] : expected) {
        SCOPED_TRACE(ref);
        const TXlsxCell& actual = sheet.At(QString::fromLatin1(ref));
        EXPECT_EQ(actual.HasValue, cell.HasValue);
        EXPECT_EQ(actual.IsText, cell.IsText);
        if (cell.IsText) {
            EXPECT_EQ(actual.Text, cell.Text);
        } else {
            EXPECT_NEAR(actual.Number, cell.Number, 1e-9);
        }
        if (cell.HasValue) {
            EXPECT_EQ(actual.Format, cell.Format);
        }
    }
}

// A sheet of that name, no heading, durations as they are.
TXLSXOptions Sheet(const QString& name) {
    TXLSXOptions options;
    options.SheetName = name;
    return options;
}

double Days(int hours, int minutes, int seconds = 0) {
    return (hours * 3600.0 + minutes * 60.0 + seconds) / kSecondsPerDay;
}

} // namespace

TEST(XLSXExport, CellsHoldValuesInTheGridsOrderUnderTheHeading) {
    const TTimesReport report;
    const TExportFolder folder;
    const QString file = folder.File("report.xlsx");
    report.Export(file, {QStringLiteral("Табель"),
                         {QStringLiteral("Отчет за октябрь."), QStringLiteral("Для подразделений: Цех.")}});
    const TXlsxSheet sheet = ReadXlsx(file);

    EXPECT_EQ(sheet.Name, QStringLiteral("Табель"));
    EXPECT_EQ(sheet.Title, QStringLiteral("Табель"));
    // The heading, an empty row, the header row kept in view.
    ExpectCells(sheet, {{"A1", Text("Отчет за октябрь.")}, {"A2", Text("Для подразделений: Цех.")}});
    EXPECT_TRUE(sheet.At("A1").Bold);
    EXPECT_FALSE(sheet.Has("A3"));
    EXPECT_EQ(sheet.FrozenRows, 4);
    ExpectCells(sheet, {{"A4", Text("ФИО")},
                        {"B4", Text("Таб. №")},
                        {"C4", Text("Ключ")},
                        {"D4", Text("01.10.2026")},
                        {"E4", Text("Итого")},
                        {"F4", Text("Пришел")},
                        {"G4", Text("Ставка")}});
    EXPECT_TRUE(sheet.At("D4").Bold);

    // Texts stay texts, digits or not; durations are durations, a moment a date (with its time);
    // null cells are left empty.
    ExpectCells(sheet, {{"A5", Text("Ёлкин Ω")},
                        {"B5", {}},
                        {"C5", Number(3)},
                        {"D5", {}},
                        {"E5", Number(-Days(0, 30), "[h]:mm")},
                        {"F5", {}},
                        {"G5", Number(0.25)},

                        {"A6", Text("<Петров>")},
                        {"B6", Text("12")},
                        {"C6", Number(2)},
                        {"D6", Text("09:00 - 18:00")},
                        {"E6", Number(Days(8, 0), "[h]:mm")},
                        {"F6", Number(kSecondOctober, "dd.mm.yyyy")},
                        {"G6", {}},

                        {"A7", Text("Иванов & Сын")},
                        {"B7", Text("007")},
                        {"C7", Number(1)},
                        {"D7", Number(Days(8, 30), "[h]:mm")},
                        {"E7", Number(Days(176, 30, 15), "[h]:mm:ss")},
                        {"F7", Number(kFirstOctober + Days(8, 55), "dd.mm.yyyy hh:mm:ss")},
                        {"G7", Number(7.5)}});
    EXPECT_FALSE(sheet.Has("A8"));
    // A sum over the column is the total of the durations.
    EXPECT_NEAR(sheet.At("E5").Number + sheet.At("E6").Number + sheet.At("E7").Number, Days(184, 0, 15),
                1e-9);

    // Widths fit the longest text of a column (the heading runs on over its neighbours); narrow
    // columns keep a usable width.
    EXPECT_NEAR(sheet.Widths.value(1), 14, 1); // "Иванов & Сын" and a margin
    EXPECT_NEAR(sheet.Widths.value(3), 6, 1);  // "Ключ", 1..3
    EXPECT_NEAR(sheet.Widths.value(4), 15, 1); // "09:00 - 18:00"
    EXPECT_NEAR(sheet.Widths.value(6), 21, 1); // "01.10.2026 08:55:00"
}

TEST(XLSXExport, TimeFormatsTurnDurationsIntoHoursOrMinutes) {
    const TTimesReport report;
    const TExportFolder folder;
    const struct {
        TTimeFormat format;
        int digits;
        double day, total, negative; // D7 "8:30", E7 "176:30:15", E5 "-0:30"
        const char* shortFormat;     // D7 and E5
        const char* totalFormat;     // E7
    } cases[] = {
        {tfHM, 4, Days(8, 30), Days(176, 30, 15), -Days(0, 30), "[h]:mm", "[h]:mm:ss"},
        {tfHours, 4, 8.5, 176 + 30 / 60.0 + 15 / 3600.0, -0.5, "0.0000", "0.0000"},
        {tfHours, 0, 8.5, 176 + 30 / 60.0 + 15 / 3600.0, -0.5, "0", "0"},
        {tfMinutes, 4, 510, 10590, -30, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << '/' << c.digits);
        const QString file = folder.File("times.xlsx");
        report.Export(file, {QStringLiteral("Лист"), {}, c.format, c.digits});
        const TXlsxSheet sheet = ReadXlsx(file);
        EXPECT_EQ(sheet.FrozenRows, 1); // no heading, no empty row
        ExpectCells(sheet, {{"D4", Number(c.day, c.shortFormat)},
                            {"E4", Number(c.total, c.totalFormat)},
                            {"E2", Number(c.negative, c.shortFormat)},
                            // Moments and other numbers do not change with the time format.
                            {"F4", Number(kFirstOctober + Days(8, 55), "dd.mm.yyyy hh:mm:ss")},
                            {"F3", Number(kSecondOctober, "dd.mm.yyyy")},
                            {"G4", Number(7.5)},
                            {"D3", Text("09:00 - 18:00")}});
    }
}

TEST(XLSXExport, SheetNames) {
    const QString thirty(30, u'x');
    const struct {
        QString name;
        QString sheet;
    } cases[] = {
        {QStringLiteral("Отчет0"), QStringLiteral("Отчет0")},
        {QStringLiteral("Табель [10/2026]: итоги?"), QStringLiteral("Табель _10_2026__ итоги_")},
        {QStringLiteral("a*b\\c\td"), QStringLiteral("a_b_c_d")},
        {QStringLiteral("'Итоги'"), QStringLiteral("Итоги")},
        {QStringLiteral("Отчет о рабочем времени за октябрь"),
         QStringLiteral("Отчет о рабочем времени за октя")},
        // Cut to 31 characters, a trailing apostrophe or half a character goes too.
        {thirty + QStringLiteral("'y"), thirty},
        {thirty + QStringLiteral("😀"), thirty},
        {QString(), QStringLiteral("Отчет")},
        {QStringLiteral(" ' "), QStringLiteral("Отчет")},
        {QStringLiteral("history"), QStringLiteral("Отчет")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XLSXSheetName(c.name), c.sheet) << c.name.toStdString();

    // Every such name is one the workbook takes.
    const TTimesReport report;
    const TExportFolder folder;
    for (const auto& c : cases) {
        const QString file = folder.File("names.xlsx");
        report.Export(file, Sheet(XLSXSheetName(c.name)));
        EXPECT_EQ(ReadXlsx(file).Name, c.sheet);
    }
}

TEST(XLSXExport, AnEmptyReportHasItsHeaderRow) {
    TTimesReport report;
    report.Table.Clear();
    const TExportFolder folder;
    const QString file = folder.File("empty.xlsx");
    ExportToXLSX(report.Columns(), 0, nullptr, file, {QStringLiteral("Лист"), {QStringLiteral("Пусто.")}});
    const TXlsxSheet sheet = ReadXlsx(file);
    ExpectCells(sheet, {{"A1", Text("Пусто.")}, {"A3", Text("ФИО")}, {"G3", Text("Ставка")}});
    EXPECT_FALSE(sheet.Has("A4"));
    EXPECT_EQ(sheet.FrozenRows, 3);
}

// A file that cannot be written leaves nothing behind; a refused export leaves the older file of
// that name as it was; a written one replaces it whole.
TEST(XLSXExport, CompleteOrNotAtAll) {
    const TTimesReport report;
    const TExportFolder folder;
    const QString file = folder.File("report.xlsx");
    const TXLSXOptions options = Sheet(QStringLiteral("Лист"));

    const QString missing =
        ErrorText<EExportError>([&] { report.Export(folder.File("нет/a.xlsx"), options); });
    EXPECT_TRUE(missing.startsWith(QStringLiteral("Невозможно создать файл"))) << missing.toStdString();
    EXPECT_TRUE(folder.Entries().isEmpty());

    if (geteuid() != 0) { // root writes everywhere
        const QString locked = folder.File("locked");
        ASSERT_TRUE(QDir().mkdir(locked));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_NE(
            ErrorText<EExportError>([&] { report.Export(locked + QStringLiteral("/a.xlsx"), options); }),
            QStringLiteral("<no error>"));
        EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(locked).removeRecursively();
    }

    {
        QFile older(file);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    std::vector<TColumn*> tooWide(16385, report.Columns().front());
    EXPECT_TRUE(ErrorText<EExportError>([&] {
                    ExportToXLSX(tooWide, 3, nullptr, file, options);
                }).startsWith(QStringLiteral("Отчет не помещается на лист книги Excel")));
    EXPECT_EQ(ErrorText<EExportError>([&] { ExportToXLSX({}, 3, nullptr, file, options); }),
              QStringLiteral("Невозможно экспортировать таблицу без колонок"));
    EXPECT_EQ(ReadBytes(file), QByteArray("older"));

    report.Export(file, options);
    EXPECT_TRUE(ReadBytes(file).startsWith("PK"));
    EXPECT_EQ(ReadXlsx(file).At("A4").Text, QStringLiteral("Иванов & Сын"));
    EXPECT_EQ(folder.Entries(), QStringList({"report.xlsx"}));
}

// The export flow's spreadsheet: the comment names the sheet, the heading goes above the table, the
// time format's digits are checked but the delimiters, which a workbook has not, are not.
TEST(XLSXExport, ExportReportWritesTheWorkbook) {
    const TTimesReport report;
    const TExportFolder folder;
    TExportRequest request;
    request.Table = &report.Table;
    request.Order = &report.View;
    request.Groups = {{QStringLiteral("Первичный ключ"), {&report.Table.Columns(2)}, false},
                      {QStringLiteral("ФИО"), {&report.Table.Columns(0)}},
                      {QStringLiteral("Подневные данные"), {&report.Table.Columns(3)}}};
    request.FileType = eftXLSX;
    request.FileName = folder.File("report.xlsx");
    request.Comment = QStringLiteral("Табель: октябрь");
    request.Heading = ExportHeadingLines(QStringLiteral("За октябрь."), QStringLiteral("Цех"));
    request.TextSettings.RowDelimiter = QStringLiteral("<CR");
    request.TextSettings.TimeFormat = tfMinutes;

    const int counter = ExportCounter();
    ExportReport(request);
    EXPECT_EQ(ExportCounter(), counter + 1);
    const TXlsxSheet sheet = ReadXlsx(request.FileName);
    EXPECT_EQ(sheet.Name, QStringLiteral("Табель_ октябрь"));
    ExpectCells(sheet, {{"A1", Text("За октябрь.")},
                        {"A2", Text("Для подразделений: Цех.")},
                        {"A4", Text("ФИО")},
                        {"B4", Text("01.10.2026")},
                        {"A7", Text("Иванов & Сын")},
                        {"B7", Number(510, "0")},
                        {"C4", {}}});

    request.FileName = folder.File("refused.xlsx");
    request.TextSettings.TimeFormat = tfHours;
    request.TextSettings.Digits = TTextExportSettings::kNoDigits;
    EXPECT_EQ(ErrorText<EExportError>([&] { ExportReport(request); }),
              QStringLiteral("Необходимо ввести число знаков после запятой"));
    EXPECT_EQ(ExportCounter(), counter + 1);
    EXPECT_EQ(folder.Entries(), QStringList({"report.xlsx"}));
}

TEST(XLSXExport, FileNameGetsTheWorkbookExtension) {
    const struct {
        const char* chosen;
        int type;
        const char* written;
    } cases[] = {
        {"report", eftXLSX, "report.xlsx"},           {"report.xlsx", eftXLSX, "report.xlsx"},
        {"report.XLSX", eftXLSX, "report.XLSX"},      {"report.htm", eftXLSX, "report.htm.xlsx"},
        {"report.txt", eftXLSX, "report.txt.xlsx"},   {"report.xlsx", eftHTML, "report.xlsx.htm"},
        {"/tmp/Отчет0", eftXLSX, "/tmp/Отчет0.xlsx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithExportExtension(QString::fromUtf8(c.chosen), c.type), QString::fromUtf8(c.written))
            << c.chosen;
}
