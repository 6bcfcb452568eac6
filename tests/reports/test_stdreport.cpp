// The standard working-time report: day cells and totals for every choice of "Считать в отчете",
// the table's layout and visibility, "Сортировать", the export groups and heading lines, and the
// exported files byte for byte.
#include "test_stdreportfixture.h"

#include "clock.h"
#include "exportflow.h"
#include "reportsetup.h"
#include "reporttexts.h"
#include "stdreport.h"
#include "stdreporttexts.h"
#include "timetext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Letters E, X, T and W switch on the four fields in that order; any other letter is ignored and
// missing letters leave fields off.
TCalcSwitches Switches(const char* letters) {
    const QString chosen = QString::fromLatin1(letters);
    return {chosen.contains(u'E'), chosen.contains(u'X'), chosen.contains(u'T'), chosen.contains(u'W')};
}

// Times are minutes from midnight, with -1 for no pass. shedTime defaults to 540 scheduled
// minutes; 0 marks a day outside the schedule.
TDayTimeInfo Day(int firstEnter, int lastExit, int fullTime, int realTime, int shedTime = 540) {
    TDayTimeInfo day;
    day.FirstEnter = firstEnter;
    day.LastExit = lastExit;
    day.FullTime = fullTime;
    day.RealTime = realTime;
    day.ShedTime = shedTime;
    return day;
}

TCalcOptions OptionsFor(const TCalcDatabase& db) {
    TCalcOptions options;
    options.HasSubdivisions = db.Features().Subdivisions;
    options.HasWorkGroupFlags = db.Features().WorkGroupFlags;
    options.IntSysPresent = db.Features().IntSys;
    options.Departments.HasSubdivisions = db.Features().Subdivisions;
    return options;
}

// The report of the fixture's people over the two days, as the program makes it.
TReportOutput Build(TCalcDatabase& db, const TStdPeople& people, const TReportRequest& base = {},
                    const QString& depots = QStringLiteral("<все>")) {
    TReportRequest request = base;
    // The last day passed is the day before kTwoDays.FinishDate; the headings below name
    // 01.03.2027 to 02.03.2027.
    SetReportDays(request.Params, {kTwoDays.StartDate, kTwoDays.FinishDate.addDays(-1)});
    // IDs are added in a fixed order; the view sorts the rows afterwards.
    for (const int id : {people.Petrov, people.Yolkin, people.Alekseev, people.Borisov})
        request.Params.IDs.Add(id);
    request.Params.FieldName = depots;
    return BuildStdReport(db.StartReport(), request, OptionsFor(db));
}

// The texts of the visible columns of every row, in the view's order.
QList<QStringList> ViewRows(const TReportOutput& output) {
    QList<QStringList> rows;
    const TTable& view = *output.View;
    for (int row = 0; row < view.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < view.ColumnCount(); ++column)
            cells << view.Columns(column).GetString(row);
        rows << cells;
    }
    return rows;
}

// Lies after March, so the March days in these reports are in the past.
const QDateTime kAfterMarch(QDate(2027, 4, 15), QTime(12, 0));

} // namespace

// One present day (08:01–17:05, 9:04 on the territory, 8:00 worked) and one without passes.
TEST(StdReportCells, EveryChoiceOfSwitches) {
    // 481 = 08:01, 1025 = 17:05, 544 min = 9:04 on the territory, and 480 = 8:00 worked.
    const TDayTimeInfo present = Day(481, 1025, 544, 480);
    const TDayTimeInfo absent = Day(-1, -1, 0, 0);
    // A missing time shows as --:--. The separators stay when a neighbouring part is off: "E"
    // alone still ends in " - ", and "ET" keeps three blanks between the dash and the time.
    const struct {
        const char* Switches;
        const char* Present;
        const char* Absent;
    } cases[] = {
        {"", "", ""},
        {"E", "08:01 - ", "--:-- - "},
        {"X", " - 17:05", " - --:--"},
        {"T", "09:04", "00:00"},
        {"W", "(08:00)", "(00:00)"},
        {"EX", "08:01 - 17:05", "--:-- - --:--"},
        {"ET", "08:01 -   09:04", "--:-- -   00:00"},
        {"EW", "08:01 -  (08:00)", "--:-- -  (00:00)"},
        {"XT", " - 17:05  09:04", " - --:--  00:00"},
        {"XW", " - 17:05 (08:00)", " - --:-- (00:00)"},
        {"TW", "09:04 (08:00)", "00:00 (00:00)"},
        {"EXT", "08:01 - 17:05  09:04", "--:-- - --:--  00:00"},
        {"EXW", "08:01 - 17:05 (08:00)", "--:-- - --:-- (00:00)"},
        {"ETW", "08:01 -   09:04 (08:00)", "--:-- -   00:00 (00:00)"},
        {"XTW", " - 17:05  09:04 (08:00)", " - --:--  00:00 (00:00)"},
        {"EXTW", "08:01 - 17:05  09:04 (08:00)", "--:-- - --:--  00:00 (00:00)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StdDayCellText(present, Switches(c.Switches)), QString::fromUtf8(c.Present)) << c.Switches;
        EXPECT_EQ(StdDayCellText(absent, Switches(c.Switches)), QString::fromUtf8(c.Absent)) << c.Switches;
    }
    // Midnight on both ends of a day, and a stay of a whole day.
    EXPECT_EQ(StdDayCellText(Day(0, 1440, 1440, 1440), Switches("EXTW")),
              QStringLiteral("00:00 - 24:00  24:00 (24:00)"));
    // Durations read as everywhere else in the program, long and negative ones included.
    for (const int minutes : {0, 5, 59, 60, 599, 600, 1439, 6000, 123456789, -65, -6000, INT_MIN})
        EXPECT_EQ(StdDayCellText(Day(-1, -1, minutes, 0), Switches("T")), MinutesToStr(minutes)) << minutes;
}

// All is the sum as H:MM:SS with the worked sum in brackets. The time average divides by present
// days: 1441 min / 3 = 480.33 min = 8:00:20. In "worked on a day off", the worked average is 960 /
// 1 = 16:00:00, since only one day is scheduled. In "hours above 99", 7199 min / 5 = 1439.8 min =
// 23:59:48, and hours are never wrapped.
TEST(StdReportTotals, SumsAndAverages) {
    const auto days = [](std::initializer_list<TDayTimeInfo> list) {
        return std::vector<TDayTimeInfo>(list);
    };
    const struct {
        const char* Name;
        const char* Switches;
        std::vector<TDayTimeInfo> Days;
        const char* All;
        const char* Average;
    } cases[] = {
        {"three days of 8:00", "EXTW",
         days({Day(480, 960, 480, 480), Day(480, 960, 480, 480), Day(480, 960, 480, 480)}),
         "24:00:00(24:00:00)", "8:00:00(8:00:00)"},
        {"8:00, 8:00 and 8:01", "T", days({Day(-1, -1, 480, 0), Day(-1, -1, 480, 0), Day(-1, -1, 481, 0)}),
         "24:01:00", "8:00:20"},
        {"no presence at all", "EXTW", days({Day(-1, -1, 0, 0), Day(-1, -1, 0, 0)}), "", ""},
        {"worked time only", "W", days({Day(-1, -1, 600, 480), Day(-1, -1, 0, 0), Day(-1, -1, 500, 500)}),
         "(16:20:00)", "(8:10:00)"},
        // Worked time outside the schedule adds to the sum but not to the worked days.
        {"worked on a day off", "TW", days({Day(-1, -1, 480, 480), Day(-1, -1, 480, 480, 0)}),
         "16:00:00(16:00:00)", "8:00:00(16:00:00)"},
        {"present, never at work", "TW", days({Day(-1, -1, 60, 0), Day(-1, -1, 60, 0, 0)}),
         "2:00:00(0:00:00)", "1:00:00(0:00:00)"},
        // The total starts with the worked sum, which is zero.
        {"worked only, nothing worked", "EW", days({Day(480, 540, 60, 0)}), "", ""},
        {"neither sum shown", "EX", days({Day(480, 960, 480, 480)}), "", ""},
        {"hours above 99", "T",
         days({Day(-1, -1, 1440, 0), Day(-1, -1, 1440, 0), Day(-1, -1, 1440, 0), Day(-1, -1, 1440, 0),
               Day(-1, -1, 1439, 0)}),
         "119:59:00", "23:59:48"},
    };
    for (const auto& c : cases) {
        const TStdTotals totals = StdReportTotals(c.Days, Switches(c.Switches));
        EXPECT_EQ(totals.All, QString::fromUtf8(c.All)) << c.Name;
        EXPECT_EQ(totals.Average, QString::fromUtf8(c.Average)) << c.Name;
    }
}

// Lines are joined with CR LF. The "--:--" line appears only when E or X is chosen.
TEST(StdReportTexts, LegendFollowsTheSwitches) {
    const struct {
        const char* Switches;
        const char* Text;
    } cases[] = {
        {"EXTW", "Содержимое ячейки:\r\nВремя первого прихода - Время последнего ухода  Время присутствия на "
                 "территории (Рабочее время)\r\n--:-- - отсутствие входа или выхода"},
        {"E", "Содержимое ячейки:\r\nВремя первого прихода - \r\n--:-- - отсутствие входа или выхода"},
        {"TW", "Содержимое ячейки:\r\nВремя присутствия на территории (Рабочее время)"},
        {"W", "Содержимое ячейки:\r\n(Рабочее время)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StdLegendText(Switches(c.Switches)), QString::fromUtf8(c.Text)) << c.Switches;
    EXPECT_EQ(LegendCaption(), QStringLiteral("Легенда"));
}

// DurationText takes seconds: 635400 s = 176 h 30 min, and 28820 s = 8 h 0 min 20 s.
TEST(StdReportTexts, DurationsAndStatusBar) {
    EXPECT_EQ(DurationText(0), QStringLiteral("0:00:00"));
    EXPECT_EQ(DurationText(635400), QStringLiteral("176:30:00"));
    EXPECT_EQ(DurationText(28820), QStringLiteral("8:00:20"));
    EXPECT_EQ(SelectedPeopleStatusText(0), QStringLiteral("Выбрано человек: 0"));
    EXPECT_EQ(PersonStatusText(QStringLiteral("Петров П.П."), QStringLiteral("7"), QStringLiteral("Цех")),
              QStringLiteral("Петров П.П. (табельный номер: 7, подразделение: Цех)"));
}

// Members initialise in declaration order. The clock is fixed before the database is filled, and
// fDb exists before FillStdPeople reads it.
class StdReportTest : public ::testing::Test {
protected:
    StdReportTest() : fPeople(FillStdPeople(fDb)) {}

    const TFixedClockScope fClock{kAfterMarch};
    TCalcDatabase fDb;
    TStdPeople fPeople;
};

// Rows sorted by department, then by name, both by code units: nobody's department (empty) first,
// "Ё" (1025) before "А" (1040).
TEST_F(StdReportTest, SortedRowsWithCellsAndTotals) {
    // Ёлкин's 17:00 over 2 days averages 8:30. Борисов was present on one day only, so his total
    // equals his average.
    const TReportOutput output = Build(fDb, fPeople);
    const QString absent = QStringLiteral("--:-- - --:--  00:00 (00:00)");
    EXPECT_EQ(ViewRows(output),
              (QList<QStringList>{
                  {"Борисов Б.", "5", "", "", absent, "10:00 - 12:00  02:00 (00:00)", "2:00:00(0:00:00)",
                   "2:00:00(0:00:00)"},
                  {"Ёлкин Е.Е.", "12", "Администрация", "", "09:00 - 18:00  09:00 (09:00)",
                   "09:00 - 17:00  08:00 (08:00)", "17:00:00(17:00:00)", "8:30:00(8:30:00)"},
                  {"Алексеев А.А.", "3", "Администрация", "", absent, absent, "", ""},
                  {"Петров П.П.", "7", "Цех", "Сборка", "08:01 - 17:05  09:04 (08:05)", absent,
                   "9:04:00(8:05:00)", "9:04:00(8:05:00)"},
              }));
    // The physical rows keep the people's order (ascending OW_ID), and the totals stay with them.
    const TPhisicalTable& table = output.Table();
    // Physical row 0 is Петров, not the first view row. PeopleInfo follows the same order, so its
    // first entry carries his totals.
    ASSERT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.Columns(srcID).GetString(0), QString::number(fPeople.Petrov));
    const auto& person = *output.Report->PeopleInfo().front();
    EXPECT_EQ(person.TotAllTime, QStringLiteral("9:04:00(8:05:00)"));
    EXPECT_EQ(person.TotSredTime, QStringLiteral("9:04:00(8:05:00)"));

    const auto& report = static_cast<const TStdReport&>(*output.Report);
    EXPECT_EQ(report.CountStatusText(), QStringLiteral("Выбрано человек: 4"));
    // IndexedToReal maps view row 1 (Ёлкин) to its physical row. Row 4 is past the last row, and
    // its status text is empty.
    EXPECT_EQ(report.RowStatusText(output.View->IndexedToReal(1)),
              QStringLiteral("Ёлкин Е.Е. (табельный номер: 12, подразделение: Администрация)"));
    EXPECT_EQ(report.RowStatusText(4), QString());
}

// In these cases the first flag never hides ФИО, the second shows Табельный номер, the third shows
// Подразделение, and Субподразделение always shows. The hidden key column is not counted.
// RealDopColumns is one less than the first day column, and DayOfGridColumn gives -1 on both sides
// of the days.
TEST_F(StdReportTest, ColumnsAndTheDayOfAGridColumn) {
    const struct {
        TColVisibling Chosen;
        QStringList Visible;
        int FirstDayColumn;
    } cases[] = {
        {{true, true, true}, {"ФИО", "Табельный номер", "Подразделение", "Субподразделение"}, 4},
        {{true, false, false}, {"ФИО", "Субподразделение"}, 2},
        {{false, false, true}, {"ФИО", "Подразделение", "Субподразделение"}, 3},
    };
    for (const auto& c : cases) {
        TReportRequest request;
        request.ColVisibling = c.Chosen;
        const TReportOutput output = Build(fDb, fPeople, request);
        const auto& report = static_cast<const TStdReport&>(*output.Report);
        const TTable& view = *output.View;
        QStringList captions;
        for (int column = 0; column < view.ColumnCount(); ++column)
            captions << view.Columns(column).Name();
        EXPECT_EQ(captions,
                  c.Visible + QStringList({"01.03.2027", "02.03.2027", "Общее время", "Среднее время"}));
        EXPECT_FALSE(output.Table().Columns(srcID).Visible());
        EXPECT_EQ(report.RealDopColumns(), c.FirstDayColumn - 1);
        EXPECT_EQ(report.DayOfGridColumn(c.FirstDayColumn - 1), -1);
        EXPECT_EQ(report.DayOfGridColumn(c.FirstDayColumn), 0);
        EXPECT_EQ(report.DateOfGridColumn(c.FirstDayColumn + 1), QDate(2027, 3, 2));
        EXPECT_EQ(report.DayOfGridColumn(c.FirstDayColumn + 2), -1); // "Общее время"
    }
}

// The key group and the hidden Табельный номер are offered unchecked. Both day columns form one
// group, and Среднее время (8) is offered before Общее время (7). The second heading line appears
// only when the departments text is not empty.
TEST_F(StdReportTest, ExportGroupsAndHeading) {
    TReportRequest request;
    request.ColVisibling = {true, false, true};
    const TReportOutput output = Build(fDb, fPeople, request, QStringLiteral("Цех, Администрация"));
    QStringList groups;
    for (const TExportColumnGroup& group : output.ExportGroups) {
        QStringList columns;
        for (const TColumn* column : group.Columns)
            columns << QString::number(column->Index());
        groups << (group.Checked ? u'+' : u'-') + group.Caption + u' ' + columns.join(u',');
    }
    EXPECT_EQ(groups, (QStringList{"-Первичный ключ 0", "+ФИО 1", "-Табельный номер 2", "+Подразделение 3",
                                   "+Субподразделение 4", "+Подневные данные 5,6", "+Среднее время 8",
                                   "+Общее время 7"}));
    EXPECT_EQ(output.Heading, (QStringList{"Отчет о рабочем времени за период с 01.03.2027 по 02.03.2027.",
                                           "Для подразделений: Цех, Администрация."}));
    EXPECT_EQ(Build(fDb, fPeople, {}, QString()).Heading,
              QStringList({"Отчет о рабочем времени за период с 01.03.2027 по 02.03.2027."}));
    const auto& report = static_cast<const TStdReport&>(*output.Report);
    EXPECT_EQ(report.PrintTitle(),
              QStringLiteral("Отчет о рабочем времени для подразделений: Цех, Администрация"));
}

// The files "Экспорт..." writes with the offered groups and the proposed comment.
TEST_F(StdReportTest, ExportedFilesByteForByte) {
    // Each file type is written into a temporary folder and compared with its expected file byte
    // for byte.
    const TReportOutput output = Build(fDb, fPeople);
    QTemporaryDir folder;
    for (const auto& [type, name] :
         {std::pair{eftHTML, "stdreport.htm"}, std::pair{eftText, "stdreport.txt"}}) {
        const QString fileName = folder.filePath(QString::fromLatin1(name));
        ExportReport(ReportExportRequest(output, fileName, type));
        ExpectSameBytes(ReadBytes(fileName), ExpectedStdFile(name));
    }
}

// Nobody to show: the table keeps its columns and has no rows; no grid column is a day then.
TEST_F(StdReportTest, NobodyInThePeriod) {
    TReportRequest request;
    SetReportDays(request.Params, {kMarch, kMarch});
    // The ID lies past every person in the fixture, so the period has nobody to show. The column
    // count is srcFirstDay, one day column and the two totals.
    request.Params.IDs.Add(fPeople.Petrov + 1000);
    const TReportOutput output = BuildStdReport(fDb.StartReport(), request, OptionsFor(fDb));
    EXPECT_EQ(output.Table().RowCount(), 0);
    EXPECT_EQ(output.Table().ColumnCount(), srcFirstDay + 1 + 2);
    EXPECT_EQ(static_cast<const TStdReport&>(*output.Report).DayOfGridColumn(4), -1);
}
