/*
 * Writes a report as a one-sheet .xlsx workbook through libxlsxwriter. ExportToXLSX rejects empty
 * or oversized reports, then WriteWorkbook builds the book in a temporary folder. TWorkbook owns
 * the library workbook and the formats made from it. TSheetWriter writes the heading, the header
 * and the rows, advancing a shared row cursor and recording each column's longest shown text.
 * FitColumns turns those lengths into widths before Close writes the file. The finished bytes are
 * then copied into a TExportFile and committed, and every library error becomes an EExportError
 * through Check and Fail.
 */
#include "xlsxexport.h"

#include "cellvalues.h"
#include "columns.h"
#include "exportdurations.h"
#include "exportfile.h"
#include "exportsource.h"
#include "translation.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What a cell of a sheet holds at most.
constexpr qsizetype kMaxCellText = 32767;
// What a sheet's name holds at most, in characters.
constexpr qsizetype kMaxSheetName = 31;
// Column widths, in characters of the default font.
constexpr double kMinColumnWidth = 6;
constexpr double kMaxColumnWidth = 80;
// Excel counts days from 30.12.1899 as date-time doubles do, but gives 1900 a 29th of February:
// the two agree from 1.3.1900 (day 61) on. Earlier dates are written as their texts.
constexpr double kFirstSharedDay = 61;

// The lengths of the texts the moment formats show.
constexpr qsizetype kDateLength = 10;     // 31.10.2026
constexpr qsizetype kDateTimeLength = 19; // 31.10.2026 08:55:00
constexpr qsizetype kTimeLength = 8;      // 08:55:00

// Messages pass through the application's translation table before they are shown.
QString Translated(const char* text) {
    return TranslateText(QString::fromUtf8(text));
}

// The message joins the translated prefix with the library's own description of the error code.
[[noreturn]] void Fail(lxw_error error) {
    throw EExportError(Translated("Ошибка записи книги Excel: ") + QString::fromUtf8(lxw_strerror(error)));
}

void Check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        Fail(error);
}

// The longest line of a text, for the column's width.
qsizetype ShownLength(const QString& text) {
    qsizetype longest = 0;
    // Each line of a multi-line text is measured separately, so "ab\ncdef" counts as 4.
    for (const QStringView line : QStringView(text).split(u'\n'))
        longest = std::max(longest, line.size());
    return longest;
}

// A workbook being built. Dropped before Close, it is freed without writing anything.
class TWorkbook {
public:
    // The path is converted with QFile::encodeName to match the file system's 8-bit encoding. A
    // null workbook is reported as an allocation failure.
    explicit TWorkbook(const QString& fileName)
        : fBook(workbook_new(QFile::encodeName(fileName).constData())) {
        if (!fBook)
            Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    // Frees the workbook only when Close has not run, because Close hands the pointer to
    // workbook_close and leaves null behind.
    ~TWorkbook() {
        if (fBook)
            lxw_workbook_free(fBook);
    }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    lxw_workbook* Get() const { return fBook; }
    // Formats are owned by the workbook, so the returned pointers stay valid until the book is
    // closed or freed.
    lxw_format* AddFormat(const char* numFormat = nullptr) const {
        lxw_format* format = workbook_add_format(fBook);
        if (!format)
            Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        if (numFormat)
            format_set_num_format(format, numFormat);
        return format;
    }
    // Writes the file; the workbook is freed in any case.
    void Close() { Check(workbook_close(std::exchange(fBook, nullptr))); }

private:
    lxw_workbook* fBook;
};

// The sheet, row by row, with what it needs to fit its columns at the end.
class TSheetWriter {
public:
    TSheetWriter(const TWorkbook& book, const TXLSXOptions& options, int columnCount);

    void Heading(const QStringList& lines);
    // The captions, the row kept in view.
    void Header(const std::vector<TColumn*>& columns);
    void Row(const std::vector<TColumn*>& columns, int real);
    // The column widths, from the longest texts written.
    void FitColumns();

private:
    void Cell(lxw_col_t column, const TColumn& source, int real);
    void Moment(lxw_col_t column, const TDateTimeColumn& source, int real);
    void Text(lxw_col_t column, const QString& text, lxw_format* format = nullptr);
    void Number(lxw_col_t column, double value, lxw_format* format, qsizetype shownLength);
    void Shown(lxw_col_t column, qsizetype length);
    lxw_format* DurationFormat(const TCellDuration& duration) const;

    lxw_worksheet* fSheet;
    TTimeFormat fTimeFormat;
    int fDigits;
    lxw_format* fBold;
    lxw_format* fCaption;
    lxw_format* fDate;
    lxw_format* fDateTime;
    lxw_format* fTime;
    lxw_format* fHoursMinutes;
    lxw_format* fHoursMinutesSeconds;
    lxw_format* fDecimalHours;
    lxw_format* fWholeMinutes;
    // The next sheet row to write, advanced by Heading, Header and Row in turn.
    lxw_row_t fRow = 0;
    // One entry per column, holding the longest shown length in characters. Header and body cells
    // both raise it.
    std::vector<qsizetype> fLongest;
};

// "0" for whole numbers, "0.00" for two decimals: the decimal separator is the reader's own.
QByteArray DecimalsFormat(int digits) {
    // Out-of-range digit counts are clamped first: 2 gives "0.00", and anything below kMinDigits
    // gives kMinDigits zeros.
    const int decimals = std::clamp(digits, TTextExportSettings::kMinDigits, TTextExportSettings::kMaxDigits);
    return decimals == 0 ? QByteArray("0") : QByteArray("0.") + QByteArray(decimals, '0');
}

// All formats are created in the workbook before the sheet pointer is checked. A null sheet is
// reported as a rejected sheet name.
TSheetWriter::TSheetWriter(const TWorkbook& book, const TXLSXOptions& options, int columnCount)
    : fSheet(workbook_add_worksheet(book.Get(), options.SheetName.toUtf8().constData())),
      fTimeFormat(options.TimeFormat), fDigits(options.Digits), fBold(book.AddFormat()),
      fCaption(book.AddFormat()), fDate(book.AddFormat("dd.mm.yyyy")),
      fDateTime(book.AddFormat("dd.mm.yyyy hh:mm:ss")), fTime(book.AddFormat("hh:mm:ss")),
      fHoursMinutes(book.AddFormat("[h]:mm")), fHoursMinutesSeconds(book.AddFormat("[h]:mm:ss")),
      fDecimalHours(book.AddFormat(DecimalsFormat(options.Digits).constData())),
      fWholeMinutes(book.AddFormat("0")), fLongest(static_cast<std::size_t>(columnCount), 0) {
    if (!fSheet)
        throw EExportError(Translated("Недопустимое имя листа книги Excel: ") + options.SheetName);
    // fBold marks the heading lines. fCaption also draws a thin bottom border and fills the header
    // row's background.
    format_set_bold(fBold);
    format_set_bold(fCaption);
    format_set_bottom(fCaption, LXW_BORDER_THIN);
    format_set_bg_color(fCaption, 0xE7E6E6);
}

// An empty heading writes nothing and adds no blank row. Otherwise it writes one row per line plus
// a spacer row, the same count ExportToXLSX reserves.
void TSheetWriter::Heading(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    for (const QString& line : lines) {
        // Long lines run on over the empty cells beside them: they do not widen the first column.
        Check(worksheet_write_string(fSheet, fRow, 0, line.left(kMaxCellText).toUtf8().constData(), fBold));
        ++fRow;
    }
    ++fRow; // an empty row between the heading and the table
}

// Blank captions still get the caption format, so the header band runs unbroken across every
// column. Freezing at the row after the header keeps the heading and the header in view while
// scrolling.
void TSheetWriter::Header(const std::vector<TColumn*>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto column = static_cast<lxw_col_t>(i);
        const QString caption = columns[i]->Name.trimmed();
        if (caption.isEmpty())
            Check(worksheet_write_blank(fSheet, fRow, column, fCaption));
        else
            Text(column, caption, fCaption);
    }
    ++fRow;
    worksheet_freeze_panes(fSheet, fRow, 0);
}

void TSheetWriter::Row(const std::vector<TColumn*>& columns, int real) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        Cell(static_cast<lxw_col_t>(i), *columns[i], real);
    ++fRow;
}

// Null cells are skipped. Numbers are written as numbers, and date-time columns go to Moment. Only
// string columns reach the duration check: a trimmed text that parses as a duration becomes a
// number in the chosen time format, and any other non-empty text stays text.
void TSheetWriter::Cell(lxw_col_t column, const TColumn& source, int real) {
    if (source.IsNull(real))
        return;
    switch (source.ColType()) {
    case ctInteger:
    case ctDouble: {
        const QVariant value = source.GetData(real);
        const QString& text = source.GetString(real);
        // The width estimate uses the column's shown string, or the value's text when that string
        // is empty.
        Number(column, value.toDouble(), nullptr, text.isEmpty() ? ValueToText(value).size() : text.size());
        return;
    }
    case ctDateTime:
        Moment(column, static_cast<const TDateTimeColumn&>(source), real);
        return;
    case ctString:
        break;
    }
    const QString text = source.GetString(real).trimmed();
    if (const std::optional<TCellDuration> duration = ParseCellDuration(text)) {
        Number(column, DurationInTimeFormat(duration->Seconds, fTimeFormat), DurationFormat(*duration),
               FormattedDuration(*duration, fTimeFormat, fDigits).size());
        return;
    }
    if (!text.isEmpty())
        Text(column, text);
}

// The value counts days, with the fraction as the time of day. 0.5 is written as 12:00:00 with the
// time format, and 45000.0, having no time part, is written as a date. Negative values and days 1
// to 60 fall back to their texts.
void TSheetWriter::Moment(lxw_col_t column, const TDateTimeColumn& source, int real) {
    const double value = source.GetDouble(real);
    if (value < 0 || (value >= 1 && value < kFirstSharedDay)) {
        Text(column, source.GetString(real).trimmed());
        return;
    }
    if (value < 1)
        Number(column, value, fTime, kTimeLength);
    else if (DoubleToDateTime(value).time().msecsSinceStartOfDay() == 0)
        Number(column, value, fDate, kDateLength);
    else
        Number(column, value, fDateTime, kDateTimeLength);
}

// With hours-and-minutes, the format follows whether the parsed duration carried seconds.
lxw_format* TSheetWriter::DurationFormat(const TCellDuration& duration) const {
    switch (fTimeFormat) {
    case tfHours:
        return fDecimalHours;
    case tfMinutes:
        return fWholeMinutes;
    case tfHM:
        break;
    }
    return duration.WithSeconds ? fHoursMinutesSeconds : fHoursMinutes;
}

// Text is cut to the cell limit before its width is measured, so the width matches what the cell
// holds.
void TSheetWriter::Text(lxw_col_t column, const QString& text, lxw_format* format) {
    const QString kept = text.left(kMaxCellText);
    Check(worksheet_write_string(fSheet, fRow, column, kept.toUtf8().constData(), format));
    Shown(column, ShownLength(kept));
}

void TSheetWriter::Number(lxw_col_t column, double value, lxw_format* format, qsizetype shownLength) {
    Check(worksheet_write_number(fSheet, fRow, column, value, format));
    Shown(column, shownLength);
}

void TSheetWriter::Shown(lxw_col_t column, qsizetype length) {
    qsizetype& longest = fLongest[column];
    longest = std::max(longest, length);
}

// The width is the longest text plus two, clamped to 6 to 80. A longest text of 10 gives 12, and
// an empty column gives 6.
void TSheetWriter::FitColumns() {
    for (std::size_t i = 0; i < fLongest.size(); ++i) {
        const double width =
            std::clamp(static_cast<double>(fLongest[i]) + 2, kMinColumnWidth, kMaxColumnWidth);
        const auto column = static_cast<lxw_col_t>(i);
        Check(worksheet_set_column(fSheet, column, column, width, nullptr));
    }
}

// The UTF-8 buffer outlives the call because the properties hold only a pointer into it. The
// const_cast only fits the struct's non-const field.
void SetTitle(const TWorkbook& book, const QString& title) {
    const QByteArray text = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(text.constData());
    Check(workbook_set_properties(book.Get(), &properties));
}

// Builds the workbook in fileName.
void WriteWorkbook(const QString& fileName, const TExportSource& source, const TXLSXOptions& options) {
    // If any step throws, leaving scope destroys book before Close, so the workbook is freed
    // without writing a file.
    TWorkbook book(fileName);
    SetTitle(book, options.SheetName);
    TSheetWriter sheet(book, options, source.ColumnCount());
    sheet.Heading(options.Heading);
    sheet.Header(source.Columns());
    // RealRow maps each display position to the columns' data row, which applies the indexGrid
    // order.
    for (int row = 0; row < source.RowCount(); ++row)
        sheet.Row(source.Columns(), source.RealRow(row));
    sheet.FitColumns();
    book.Close();
}

// Reads the finished workbook back so its bytes can go through TExportFile.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EExportError(Translated("Ошибка записи книги Excel: ") + file.errorString());
    return file.readAll();
}

} // namespace

void ExportToXLSX(std::span<TColumn* const> cols, int rowCount, const TTable* indexGrid,
                  const QString& fileName, const TXLSXOptions& options) {
    if (cols.empty())
        throw EExportError(NoColumnsExportText());
    TExportSource source;
    source.SetData(cols, rowCount);
    source.SetOrder(indexGrid);
    // For example, 2 heading lines, 1 spacer, 1 header and 100 rows make 104 sheet rows. The count
    // is 64-bit, so the sum cannot overflow before it is compared.
    const qint64 sheetRows = static_cast<qint64>(options.Heading.size()) +
                             (options.Heading.isEmpty() ? 0 : 1) + 1 + source.RowCount();
    if (sheetRows > LXW_ROW_MAX || source.ColumnCount() > LXW_COL_MAX)
        throw EExportError(Translated("Отчет не помещается на лист книги Excel: на листе не больше "
                                      "1048576 строк и 16384 столбцов"));

    // The target folder gets a temporary file first, which replaces the file only once the workbook
    // is complete; the library builds the workbook in a folder of its own before that.
    TExportFile file(fileName);
    // The temporary folder, with the library's book in it, is removed when the function returns.
    const QTemporaryDir work;
    if (!work.isValid())
        throw EExportError(Translated("Ошибка записи книги Excel: ") + work.errorString());
    const QString built = work.filePath(QStringLiteral("book.xlsx"));
    WriteWorkbook(built, source, options);
    // The target file is replaced only at Commit. If anything earlier throws, the folder stays as
    // it was.
    file.Write(ReadAll(built));
    file.Commit();
}

// Every forbidden or control character becomes '_', so "Отчет: 1/2" gives "Отчет_ 1_2".
QString XLSXSheetName(const QString& name) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString sheet;
    sheet.reserve(name.size());
    for (const QChar c : name)
        sheet += forbidden.contains(c) || c.unicode() < 0x20 ? QChar(u'_') : c;
    // Apostrophes and blanks are stripped alternately until neither end has one, so "' x '" gives
    // "x".
    const auto trim = [](QString& text) {
        text = text.trimmed();
        while (text.startsWith(u'\'') || text.endsWith(u'\'')) {
            if (text.startsWith(u'\''))
                text.remove(0, 1);
            if (text.endsWith(u'\''))
                text.chop(1);
            text = text.trimmed();
        }
    };
    trim(sheet);
    // Truncation counts UTF-16 units. A dangling high surrogate is dropped so no half pair
    // remains, and the text is trimmed again because the cut can expose a blank or an apostrophe.
    if (sheet.size() > kMaxSheetName) {
        sheet.truncate(kMaxSheetName);
        if (sheet.back().isHighSurrogate())
            sheet.chop(1);
        trim(sheet);
    }
    // "History" is compared ignoring case, so "HISTORY" also gives the translated fallback.
    if (sheet.isEmpty() || sheet.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return Translated("Отчет");
    return sheet;
}
