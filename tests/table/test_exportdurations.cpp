// Durations in report cells and the time formats of the delimited-text export: which texts are
// durations, how hours and minutes are written, and that the default leaves every byte as it was.
#include "exportdurations.h"
#include "exportfile.h"
#include "exporttesting.h"
#include "textexport.h"

#include <gtest/gtest.h>

#include <optional>

// A text counts as a duration only when all of it is one: hours, two-digit minutes below 60 and
// optional two-digit seconds below 60, with an optional leading minus. For example, "8:30" gives 8
// * 3600 + 30 * 60 = 30600 and "176:30:15" gives 633600 + 1800 + 15 = 635415. Nine hour digits are
// accepted and ten are rejected.
TEST(ExportDurations, OnlyAWholeDurationTextIsOne) {
    const struct {
        const char* text;
        std::optional<qint64> seconds;
        bool withSeconds;
    } cases[] = {
        {"8:30", 30600, false},
        {"08:00", 28800, false},
        {"0:00", 0, false},
        {"176:30:15", 635415, true},
        {"-0:30", -1800, false},
        {"-01:00:05", -3605, true},
        {"999999999:59", 999999999 * 3600LL + 59 * 60, false},
        // Moments within longer texts, marks and codes, half-made durations.
        {"", std::nullopt, false},
        {"8", std::nullopt, false},
        {"8:3", std::nullopt, false},
        {"8:60", std::nullopt, false},
        {"8:30:60", std::nullopt, false},
        {"8:30:1", std::nullopt, false},
        {"8:30:", std::nullopt, false},
        {" 8:30", std::nullopt, false},
        {"8:30 ", std::nullopt, false},
        {":30", std::nullopt, false},
        {"-", std::nullopt, false},
        {"--:--", std::nullopt, false},
        {"8.30", std::nullopt, false},
        {"09:00 - 18:00", std::nullopt, false},
        {"(08:00)", std::nullopt, false},
        {"176:30:00(160:00:00)", std::nullopt, false},
        {"Б: 00:00", std::nullopt, false},
        {"08:55 (00:05)", std::nullopt, false},
        {"1234567890:00", std::nullopt, false},
        {"٣:30", std::nullopt, false}, // a digit, but not one of ours
    };
    for (const auto& c : cases) {
        const std::optional<TCellDuration> duration = ParseCellDuration(QString::fromUtf8(c.text));
        // ASSERT stops this case here, so the dereference of the result below only runs when a
        // duration was parsed.
        ASSERT_EQ(duration.has_value(), c.seconds.has_value()) << c.text;
        if (duration) {
            EXPECT_EQ(duration->Seconds, *c.seconds) << c.text;
            // WithSeconds records whether the text had a seconds part; the tfHM format uses it to
            // write seconds back.
            EXPECT_EQ(duration->WithSeconds, c.withSeconds) << c.text;
        }
    }
}

// Hours use a decimal comma with Digits places and no grouping: 30000 / 3600 = 8.333 gives "8,33"
// at 2 digits and "8" at 0. Minutes ignore Digits and round to a whole number: 635415 / 60 =
// 10590.25 gives "10590", and 30 s is half a minute, which gives "1". tfHM writes the
// hours-and-minutes text back, with seconds only when WithSeconds is set.
TEST(ExportDurations, HoursAndMinutesTexts) {
    const struct {
        qint64 seconds;
        bool withSeconds;
        TTimeFormat format;
        int digits;
        const char* text;
    } cases[] = {
        {30600, false, tfHours, 4, "8,5000"}, {30000, false, tfHours, 2, "8,33"},
        {30000, false, tfHours, 0, "8"},      {3601800, false, tfHours, 1, "1000,5"}, // no digit grouping
        {-900, false, tfHours, 2, "-0,25"},   {635415, true, tfHours, 9, "176,504166667"},
        {30600, false, tfMinutes, 4, "510"},  {635415, true, tfMinutes, 4, "10590"},
        {30, true, tfMinutes, 4, "1"}, // half a minute rounds up
        {-1800, false, tfMinutes, 4, "-30"},  {30600, false, tfHM, 4, "8:30"},
        {635415, true, tfHM, 4, "176:30:15"}, {-1800, false, tfHM, 4, "-0:30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormattedDuration({c.seconds, c.withSeconds}, c.format, c.digits),
                  QString::fromUtf8(c.text))
            << c.seconds << ' ' << c.format << ' ' << c.digits;
}

// Durations of text columns change with the time format; longer texts, personnel numbers, other
// column types do not. "Часы:Минуты" writes exactly what it wrote before time formats applied.
TEST(ExportDurations, TextExportWritesTheChosenTimeFormat) {
    // Four text columns and two others: only "День" and "Итого" hold texts that parse as
    // durations, so only they may change.
    TPhisicalTable table;
    AddNamedColumn<TColumn>(table, "ФИО");
    AddNamedColumn<TColumn>(table, "Таб. №");
    AddNamedColumn<TColumn>(table, "День");
    AddNamedColumn<TColumn>(table, "Итого");
    AddNamedColumn<TDateTimeColumn>(table, "Пришел");
    AddNamedColumn<TIntegerColumn>(table, "Ключ");
    // "0815" has no colon and stays as it is; the date column and the integer column are not text
    // columns and keep their own formats.
    table.AddRow({QStringLiteral("Иванов"), QStringLiteral("0815"), QStringLiteral("8:30"),
                  QStringLiteral("176:30:15"), QDateTime(QDate(2026, 10, 1), QTime(8, 55)), 1});
    // Petrov's day is a range rather than a duration, and his empty string and null QVariant cells
    // must come out as empty fields.
    table.AddRow({QStringLiteral("Петров"), QStringLiteral("12"), QStringLiteral("09:00 - 18:00"), QString(),
                  QVariant(), 1234});
    std::vector<TColumn*> columns;
    GetAllColumns(&table, columns);

    const TExportFolder folder;
    // Each call writes the same file again, so every case reads only its own export.
    const auto exported = [&](TTimeFormat format, int digits) {
        TTextExportSettings settings;
        settings.TimeFormat = format;
        settings.Digits = digits;
        const QString file = folder.File("report.txt");
        ExportToText(columns, table.RowCount(), nullptr, file, settings);
        return ReadBytes(file);
    };
    // No cell in Petrov's row is a duration, so this line is expected in every format.
    const QString petrov = QStringLiteral("Петров\t12\t09:00 - 18:00\t\t\t1234");
    const struct {
        TTimeFormat format;
        int digits;
        QString ivanov;
    } cases[] = {
        {tfHM, 4, QStringLiteral("Иванов\t0815\t8:30\t176:30:15\t01.10.2026 08:55:00\t1")},
        {tfHours, 4, QStringLiteral("Иванов\t0815\t8,5000\t176,5042\t01.10.2026 08:55:00\t1")},
        {tfHours, 1, QStringLiteral("Иванов\t0815\t8,5\t176,5\t01.10.2026 08:55:00\t1")},
        {tfMinutes, 4, QStringLiteral("Иванов\t0815\t510\t10590\t01.10.2026 08:55:00\t1")},
    };
    // The final empty item is the line after the last row's delimiter.
    for (const auto& c : cases)
        EXPECT_EQ(Lines(exported(c.format, c.digits)), QStringList({c.ivanov, petrov, QString()}))
            << c.format << ' ' << c.digits;

    // The default writes the cells' own texts, byte for byte.
    TTEXTIndexExporter plain;
    plain.SetDataToExport(columns, table.RowCount(), nullptr);
    // Default settings set up on a bare exporter are the reference for writing the cells' own
    // texts.
    TTextExportSettings().SetupText(plain);
    // With tfHM and 4 digits the output must match the default export byte for byte.
    EXPECT_EQ(exported(tfHM, 4), plain.SaveToBytes());
}
