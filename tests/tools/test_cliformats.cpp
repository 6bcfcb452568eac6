// zentrop-cli report --format xlsx and --time-format/--digits on the shared demo database: the
// workbook holds what the HTML page shows, as values; durations change with the time format and
// nothing else does; the settings' time format applies unless the command line says otherwise.
#include "clirun.h"
#include "exportdurations.h"
#include "tempdatabase.h"
#include "win1251.h"
#include "xlsxreading.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// "report timesheet" over a working week of the demo organisation, with more options.
QStringList TimesheetArgs(const QStringList& more) {
    return QStringList{"report", "timesheet",       "--database", SharedDemoDatabase().Path(),
                       "--from", "05.10.2026",      "--to",       "09.10.2026",
                       "--now",  "01.11.2026 00:00"} +
           more;
}

// The rows of a delimited text written with the default delimiters, each a list of cells.
QList<QStringList> TextRows(const QByteArray& bytes) {
    QList<QStringList> rows;
    for (const QString& line :
         Win1251::Decode(bytes.toStdString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows << line.split(u'\t');
    return rows;
}

// What an HTML export shows: its heading lines and its rows of cell texts, the header row first.
struct THTMLPage {
    QStringList Heading;
    QList<QStringList> Rows;
};

QString Unescaped(QString text) {
    if (text == QLatin1String("&nbsp;"))
        return {};
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

THTMLPage ReadPage(const QByteArray& bytes) {
    THTMLPage page;
    const QStringList lines = Win1251::Decode(bytes.toStdString()).split(QStringLiteral("\r\n"));
    bool inHeading = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line == QLatin1String("<P><H5>"))
            inHeading = true;
        else if (line == QLatin1String("</H5></P>"))
            inHeading = false;
        else if (inHeading)
            page.Heading << Unescaped(line.chopped(4)); // without "<BR>"
        else if (line == QLatin1String("<TR >"))
            page.Rows.append(QStringList());
        else if (line == QLatin1String("<TD  NOWRAP>") && i + 1 < lines.size())
            page.Rows.last() << Unescaped(lines[i + 1]);
    }
    return page;
}

QString Ref(int column, int row) {
    return QString(QChar(u'A' + column)) + QString::number(row);
}

} // namespace

TEST(CliFormats, UsageErrorsOfTheFormats) {
    const QStringList base{"report", "timesheet",  "--database", "/nonexistent.fdb",
                           "--from", "05.10.2026", "--to",       "09.10.2026"};
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"--format", "ods"}, "Значение --format должно быть html, txt или xlsx"},
        {{"--format", "txt", "--time-format", "decimal"},
         "Значение --time-format должно быть hm, hours или minutes"},
        {{"--time-format", "hours"}, "--time-format задаётся только с --format txt или xlsx"},
        {{"--format", "html", "--time-format", "minutes"},
         "--time-format задаётся только с --format txt или xlsx"},
        {{"--format", "xlsx", "--digits", "2"}, "--digits задаётся только с --time-format hours"},
        {{"--format", "xlsx", "--time-format", "minutes", "--digits", "2"},
         "--digits задаётся только с --time-format hours"},
        {{"--format", "txt", "--time-format", "hours", "--digits", "10"}, "--digits"},
        {{"--format", "txt", "--time-format", "hours", "--digits", "two"}, "--digits"},
    };
    for (const auto& c : cases) {
        const TCliRun run = RunCli(base + c.args);
        EXPECT_EQ(run.Code, 2) << c.args.join(' ').toStdString() << "\n" << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.message))) << run.Err.toStdString();
    }
}

// Heading, header and cells of the workbook are those of the page; a cell that reads as a duration
// on the page is that duration as a value, every other one the same text.
TEST(CliFormats, WorkbookHoldsWhatThePageShows) {
    const QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("report.htm"));
    const QString book = folder.filePath(QStringLiteral("report.xlsx"));
    for (const auto& [format, file] : {std::pair{"html", page}, std::pair{"xlsx", book}}) {
        const TCliRun run = RunCli(TimesheetArgs({"--format", format, "--out", file}));
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    }
    QFile pageFile(page);
    ASSERT_TRUE(pageFile.open(QIODevice::ReadOnly));
    const THTMLPage html = ReadPage(pageFile.readAll());
    const TXlsxSheet sheet = ReadXlsx(book);

    // The period and the departments, an empty row, the header row kept in view.
    ASSERT_EQ(html.Heading.size(), 2);
    EXPECT_TRUE(html.Heading[0].startsWith(QStringLiteral("Отчет о рабочем времени")));
    EXPECT_EQ(sheet.At("A1").Text, html.Heading[0]);
    EXPECT_EQ(sheet.At("A2").Text, html.Heading[1]);
    EXPECT_FALSE(sheet.Has("A3"));
    const int headerRow = 4;
    EXPECT_EQ(sheet.FrozenRows, headerRow);
    EXPECT_EQ(sheet.Name, QStringLiteral("report"));

    ASSERT_GT(html.Rows.size(), 10);
    ASSERT_LE(html.Rows[0].size(), 26);
    int durations = 0;
    for (qsizetype row = 0; row < html.Rows.size(); ++row) {
        for (qsizetype column = 0; column < html.Rows[row].size(); ++column) {
            const QString ref = Ref(static_cast<int>(column), headerRow + static_cast<int>(row));
            SCOPED_TRACE(ref.toStdString());
            const QString& shown = html.Rows[row][column];
            const TXlsxCell& cell = sheet.At(ref);
            const std::optional<TCellDuration> duration = row > 0 ? ParseCellDuration(shown) : std::nullopt;
            if (duration) {
                ++durations;
                EXPECT_FALSE(cell.IsText);
                EXPECT_NEAR(cell.Number * 86400, static_cast<double>(duration->Seconds), 1e-6);
                EXPECT_EQ(cell.Format, "[h]:mm");
            } else if (shown.isEmpty()) {
                EXPECT_FALSE(cell.HasValue);
            } else {
                EXPECT_TRUE(cell.IsText);
                EXPECT_EQ(cell.Text, shown);
            }
        }
    }
    EXPECT_GT(durations, 50);
    EXPECT_FALSE(sheet.Has(Ref(0, headerRow + static_cast<int>(html.Rows.size()))));

    // The same workbook on stdout.
    const TCliRun out = RunCli(TimesheetArgs({"--format", "xlsx", "--out", "-"}));
    ASSERT_EQ(out.Code, 0) << out.Err.toStdString();
    EXPECT_TRUE(out.Out.startsWith("PK\x03\x04"));
}

// The durations, and only they, are written in the chosen time format; the settings' time format
// holds unless --time-format is given.
TEST(CliFormats, TimeFormatsChangeTheDurationsOnly) {
    const TCliRun plain = RunCli(TimesheetArgs({"--format", "txt", "--out", "-"}));
    ASSERT_EQ(plain.Code, 0) << plain.Err.toStdString();
    const QList<QStringList> hm = TextRows(plain.Out);
    ASSERT_GT(hm.size(), 10);

    const QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("Zentrop.ini"));
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[FORMAT_TEXT_EXPORT]\nTimeFormat=2\nDigitsCount=3\n");
    }
    const struct {
        const char* name;
        QStringList options;
        TTimeFormat format;
        int digits;
    } cases[] = {
        {"hours, 2 digits", {"--time-format", "hours", "--digits", "2"}, tfHours, 2},
        {"hours, the default digits", {"--time-format", "hours"}, tfHours, 4},
        {"minutes", {"--time-format", "minutes"}, tfMinutes, 0},
        {"minutes from the settings", {"--settings", settings}, tfMinutes, 0},
        {"the settings' digits for hours", {"--settings", settings, "--time-format", "hours"}, tfHours, 3},
        {"hm over the settings", {"--settings", settings, "--time-format", "hm"}, tfHM, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TCliRun run = RunCli(TimesheetArgs(QStringList{"--format", "txt", "--out", "-"} + c.options));
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        const QList<QStringList> rows = TextRows(run.Out);
        ASSERT_EQ(rows.size(), hm.size());
        int changed = 0;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            ASSERT_EQ(rows[row].size(), hm[row].size());
            for (qsizetype column = 0; column < rows[row].size(); ++column) {
                const std::optional<TCellDuration> duration = ParseCellDuration(hm[row][column]);
                const QString expected =
                    duration ? FormattedDuration(*duration, c.format, c.digits) : hm[row][column];
                if (c.format != tfHM) {
                    EXPECT_EQ(rows[row][column], expected) << row << ':' << column;
                }
                changed += rows[row][column] != hm[row][column] ? 1 : 0;
            }
        }
        if (c.format == tfHM) {
            EXPECT_EQ(run.Out, plain.Out);
        } else {
            EXPECT_GT(changed, 50);
        }
    }

    // The workbook takes the same option: minutes as whole numbers.
    const QString book = folder.filePath(QStringLiteral("minutes.xlsx"));
    const TCliRun run =
        RunCli(TimesheetArgs({"--format", "xlsx", "--time-format", "minutes", "--out", book}));
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const TXlsxSheet sheet = ReadXlsx(book);
    const int firstRow = sheet.FrozenRows + 1;
    const std::optional<TCellDuration> first = ParseCellDuration(hm[0][4]);
    ASSERT_TRUE(first.has_value()) << hm[0][4].toStdString();
    EXPECT_EQ(sheet.At(Ref(4, firstRow)).Number, DurationInTimeFormat(first->Seconds, tfMinutes));
    EXPECT_EQ(sheet.At(Ref(4, firstRow)).Format, "0");
    EXPECT_EQ(sheet.At(Ref(1, firstRow)).Text, hm[0][1]); // the personnel number stays a text
}
