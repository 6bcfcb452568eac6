// The reports with deviations on a small organisation: the lines of a person (main line and detail
// lines per deviation of a day), the per-code columns, accounted and paid time in both variants,
// the sorts and colours, the timesheet's marks, halves and printed form, the setup checks and what
// "Экспорт..." writes.
#include "test_devreport_fixture.h"

#include "clock.h"
#include "exportfile.h"
#include "exportflow.h"
#include "reportsetup.h"
#include "reporttexts.h"
#include "table.h"
#include "win1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QDate kLastDay(2027, 3, 5); // five days, 1 to 5 March 2027

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Schedule 09:00–18:00 on the five days. Петров (Цех) works on day 0 and is ill on days 1–3
// (in working time only) with a business trip on day 2; Ёлкин (Администрация) works on days 0 and
// 1; Алексеев (Администрация) works on day 0 with an hour of truancy at noon and is on unpaid leave
// on day 4.
class DevReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int group = fDb.Group(Text("09-18"));
        fDb.DailySchedule(group, 0, 5, {{9 * 60, 9 * 60}});
        const int workshop = fDb.WorkSite(Text("Цех"));
        const int office = fDb.WorkSite(Text("Администрация"));
        const auto person = [&](const char* lastName, const char* tabNum, int workSite) {
            return fDb.Person({.LastName = Text(lastName),
                               .FirstName = Text("Иван"),
                               .MiddleName = Text("Ильич"),
                               .TabNum = Text(tabNum),
                               .Group = group,
                               .WorkSite = workSite});
        };
        fPetrov = person("Петров", "7", workshop);
        fYolkin = person("Ёлкин", "12", office);
        fAlekseev = person("Алексеев", "3", office);
        Stay(fPetrov, 0);
        fDb.Deviation(fPetrov, dvSick, At(1, 0), At(4, 0), true);
        fDb.Deviation(fPetrov, dvTrip, At(2, 9), At(2, 18));
        Stay(fYolkin, 0);
        Stay(fYolkin, 1);
        Stay(fAlekseev, 0);
        fDb.Deviation(fAlekseev, dvTruancy, At(0, 12), At(0, 13));
        fDb.Deviation(fAlekseev, dvUnpaidLeave, At(4, 9), At(4, 18));
    }

    void Stay(int person, int day) {
        fDb.Pass(person, At(day, 9), fDb.Readers().In);
        fDb.Pass(person, At(day, 18), fDb.Readers().Out);
    }

    TReportOutput Build(TDevReportVariant variant, bool markWorkDays = false,
                        const QString& depots = Text("Цех, Администрация")) {
        return BuildDev(fDb, variant, {fPetrov, fYolkin, fAlekseev}, kMarch, kLastDay, depots, markWorkDays);
    }

    const TFixedClockScope fClock{kDevNow};
    TCalcDatabase fDb;
    int fPetrov = 0, fYolkin = 0, fAlekseev = 0;
};

const QString kNoPasses = QStringLiteral("--:-- - --:--  00:00 (00:00)");
const QString kWorked = QStringLiteral("09:00 - 18:00  09:00 (09:00)");

} // namespace

// Sick leave on three days with a business trip on the middle one: the main line with the day cells
// and totals, then two detail lines, the first with the sick code on all three days, the second
// with the trip on its day only; the hidden columns give person, line, sort position and colour,
// and the detail lines leave the totals empty. The same in both variants.
TEST_F(DevReportTest, DetailLinesPerDeviationOfADay) {
    for (const TDevReportVariant variant : {drvWorkTime, drvTimesheet}) {
        SCOPED_TRACE(variant);
        const TReportOutput output = Build(variant);
        const TDevReport& report = DevReportOf(output);
        const TTable& view = *output.View;
        const int days = drcFirstDay + 5;
        const int end = output.Table().ColumnCount();
        // "Сортировать": Администрация (Алексеев, Ёлкин), then Цех (Петров).
        ASSERT_EQ(view.RowCount(), 6);
        EXPECT_EQ(LineTexts(output, 3, drcFIO, days),
                  (QStringList{"Петров И.И.", "7", "Цех", "", kWorked, kNoPasses, kNoPasses, kNoPasses,
                               kNoPasses}));
        EXPECT_EQ(LineTexts(output, 4, drcFIO, end),
                  (QStringList{"Петров И.И.", "7", "Цех", "", "", "Б: 09:00", "Б: 09:00", "Б: 09:00", "", "",
                               "", "", "", "", "", "", "", "", ""}));
        EXPECT_EQ(LineTexts(output, 5, drcFirstDay, days), (QStringList{"", "", "К: 09:00", "", ""}));
        EXPECT_EQ(LineTexts(output, 3, days, end),
                  (QStringList{"45:00", "45:00", "Б: 27:00", "К: 09:00", "ПР: 00:00", "ДО: 00:00", "45:00",
                               "00:00", "00:00", "00:00"}));

        const auto hidden = [&](int viewRow) {
            const int row = view.IndexedToReal(viewRow);
            std::vector<int> values;
            for (int column = drcColor; column <= drcID; ++column)
                values.push_back(
                    static_cast<const TIntegerColumn&>(output.Table().Columns(column)).GetInteger(row));
            return values;
        };
        const int petrov = 0, yolkin = 1, alekseev = 2; // ID order
        EXPECT_EQ(hidden(0), (std::vector{kDevEvenLineColor, alekseev, 0, 0, fAlekseev}));
        EXPECT_EQ(hidden(1), (std::vector{kDevEvenLineColor, alekseev, 1, 0, fAlekseev}));
        EXPECT_EQ(hidden(2), (std::vector{kDevOddLineColor, yolkin, 0, 1, fYolkin}));
        EXPECT_EQ(hidden(5), (std::vector{kDevEvenLineColor, petrov, 2, 2, fPetrov}));
        EXPECT_EQ(report.Person(petrov).SortIndex, 2);
    }
}

// A code gets a column when someone has it, in the order first met (people in ID order); the others
// show the code with 00:00, and a code nobody has ("ОВ") gets none.
TEST_F(DevReportTest, OneColumnPerCodeThatOccurs) {
    const TReportOutput output = Build(drvWorkTime);
    const TDevReport& report = DevReportOf(output);
    QStringList captions;
    for (int column = report.ShedTimeColumn(); column < output.Table().ColumnCount(); ++column)
        captions << output.Table().Columns(column).Name;
    EXPECT_EQ(captions, (QStringList{"Часы по графику", "Фактически отработано", "Б", "К", "ПР", "ДО",
                                     "Итого оплачиваемых", "Итого неоплачиваемых", "Часы переработки",
                                     "Часы недоработки"}));
    EXPECT_EQ(report.PayableColumn(), report.FirstCodeColumn() + 4);
    const int yolkin = MainLineOf(output, fYolkin);
    const int alekseev = MainLineOf(output, fAlekseev);
    QStringList yolkinCodes, alekseevCodes;
    for (int column = report.FirstCodeColumn(); column < report.PayableColumn(); ++column) {
        yolkinCodes << output.Table().Columns(column).GetString(yolkin);
        alekseevCodes << output.Table().Columns(column).GetString(alekseev);
    }
    EXPECT_EQ(yolkinCodes, (QStringList{"Б: 00:00", "К: 00:00", "ПР: 00:00", "ДО: 00:00"}));
    EXPECT_EQ(alekseevCodes, (QStringList{"Б: 00:00", "К: 00:00", "ПР: 01:00", "ДО: 09:00"}));
    // His one detail line: the truancy on day 0 and the unpaid leave on day 4.
    EXPECT_EQ(LineTexts(output, 1, drcFirstDay, drcFirstDay + 5),
              (QStringList{"ПР: 01:00", "", "", "", "ДО: 09:00"}));
}

// The hour of truancy is not worked time in either variant; the timesheet also subtracts it from the
// accounted time, which leaves the payable time above it. Unpaid leave changes nothing but its code
// column. Ёлкин has no deviations: accounted = worked.
TEST_F(DevReportTest, SubtractedDeviationInBothVariants) {
    const struct {
        TDevReportVariant Variant;
        QStringList Alekseev; // accounted, payable, not payable, overtime, shortfall
    } cases[] = {
        {drvWorkTime, {"08:00", "08:00", "00:00", "00:00", "37:00"}},
        {drvTimesheet, {"07:00", "08:00", "-01:00", "00:00", "38:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Variant);
        const TReportOutput output = Build(c.Variant);
        EXPECT_EQ(TotalsOf(output, fAlekseev), c.Alekseev);
        EXPECT_EQ(TotalsOf(output, fYolkin), (QStringList{"18:00", "18:00", "00:00", "00:00", "27:00"}));
        EXPECT_EQ(TotalsOf(output, fPetrov), (QStringList{"45:00", "45:00", "00:00", "00:00", "00:00"}));
    }
}

// "Сортировать" and the header clicks: each numbers the people anew, recolours their lines and
// keeps the detail lines under their main line; a second click on a header sorts descending.
TEST_F(DevReportTest, SortsKeepDetailLinesUnderTheirPerson) {
    TReportOutput output = Build(drvWorkTime);
    TDevReport& report = DevReportOf(output);
    TTable& view = *output.View;
    const auto order = [&] {
        QStringList lines;
        for (int row = 0; row < view.RowCount(); ++row) {
            const int physical = view.IndexedToReal(row);
            const int color =
                static_cast<const TIntegerColumn&>(output.Table().Columns(drcColor)).GetInteger(physical);
            lines << report.Person(report.PersonOfRow(physical)).FIO.left(3) +
                         QString::number(report.LineOfRow(physical)) +
                         (color == kDevEvenLineColor ? "" : "~");
        }
        return lines.join(u' ');
    };
    EXPECT_EQ(order(), Text("Але0 Але1 Ёлк0~ Пет0 Пет1 Пет2"));
    const struct {
        int Column;
        const char* Order;
    } clicks[] = {
        {drcTabNum, "Ёлк0 Але0~ Але1~ Пет0 Пет1 Пет2"}, // "12" < "3" < "7" as texts
        {drcTabNum, "Пет0 Пет1 Пет2 Але0~ Але1~ Ёлк0"},
        {drcTabNum, "Ёлк0 Але0~ Але1~ Пет0 Пет1 Пет2"},
        {drcFIO, "Але0 Але1 Ёлк0~ Пет0 Пет1 Пет2"},
        // Equal departments keep the ID order, in both directions.
        {drcWorkSite, "Ёлк0 Але0~ Але1~ Пет0 Пет1 Пет2"},
        {drcWorkSite, "Пет0 Пет1 Пет2 Ёлк0~ Але0 Але1"},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.Column);
        EXPECT_TRUE(report.SortByHeader(view, click.Column));
        EXPECT_EQ(order(), Text(click.Order));
    }
    // Other headers do not react; "Сортировать" starts the clicks afresh.
    for (const int column : {int(drcID), int(drcFirstDay), report.PayableColumn()})
        EXPECT_FALSE(report.SortByHeader(view, column));
    EXPECT_EQ(order(), Text("Пет0 Пет1 Пет2 Ёлк0~ Але0 Але1"));
    report.Sort(view);
    EXPECT_EQ(order(), Text("Але0 Але1 Ёлк0~ Пет0 Пет1 Пет2"));
    EXPECT_TRUE(report.SortByHeader(view, drcFIO));
    EXPECT_EQ(order(), Text("Але0 Але1 Ёлк0~ Пет0 Пет1 Пет2"));
}

// What the window shows around the grid: status texts (people, not lines), the legend, the print
// title, and the day of a grid column, which counts visible columns only.
TEST_F(DevReportTest, TextsAndGridColumns) {
    TReportRequest request;
    SetReportDays(request.Params, {kMarch, kLastDay});
    request.Params.IDs.Add(fPetrov);
    request.Params.IDs.Add(fAlekseev);
    request.Params.FieldName = Text("Цех");
    request.ColVisibling = {true, false, false};
    request.Calc = {false, false, false, true};
    const TReportOutput output = BuildDevReport(fDb.StartReport(), request, TCalcOptions{});
    const TDevReport& report = DevReportOf(output);
    EXPECT_EQ(report.CountStatusText(), Text("Выбрано человек: 2"));
    // A detail line tells about its person.
    EXPECT_EQ(report.RowStatusText(output.View->IndexedToReal(1)),
              Text("Алексеев И.И. (табельный номер: 3, подразделение: Администрация)"));
    EXPECT_EQ(report.RowStatusText(output.Table().RowCount()), QString());
    EXPECT_EQ(report.LegendText(), Text("Содержимое ячейки:\r\n(Рабочее время)"));
    EXPECT_EQ(report.PrintTitle(), Text("Отчет о рабочем времени для подразделений: Цех"));
    EXPECT_EQ(LineTexts(output, 2, drcFirstDay, drcFirstDay + 2), (QStringList{"(09:00)", "(00:00)"}));

    // Grid: "ФИО", "Субподразделение", five days, …
    EXPECT_EQ(report.RealDopColumns(), 1);
    EXPECT_EQ(output.View->Columns(2).PhisIndex(), drcFirstDay);
    EXPECT_EQ(report.DayOfGridColumn(1), -1);
    EXPECT_EQ(report.DateOfGridColumn(2), kMarch);
    EXPECT_EQ(report.DateOfGridColumn(6), kLastDay);
    EXPECT_EQ(report.DayOfGridColumn(7), -1);

    // After the days: the two hour columns, four codes, four totals.
    EXPECT_EQ(GroupTexts(output.ExportGroups),
              (QStringList{"~Первичный ключ:4+1", "ФИО:5+1", "~Табельный номер:6+1", "~Подразделение:7+1",
                           "Субподразделение:8+1", "Подневные данные:9+5", "Итоговые данные:14+10"}));
    EXPECT_EQ(output.Heading, (QStringList{"Отчет о рабочем времени за период с 01.03.2027 по 05.03.2027.",
                                           "Для подразделений: Цех."}));
}

// The timesheet with deviations: a day counts when it has no deviation and its accounted time
// reaches the schedule (with MarkWorkDays: when it has no deviation and a schedule); the five days
// split 2 + 3; the printed form marks a counted day "1", else with its first code, and shows the
// accounted time per day.
TEST_F(DevReportTest, TimesheetMarksHalvesAndForm) {
    const struct {
        bool MarkWorkDays;
        const char* PetrovMarks; // calendar days 1..5
        int HalfDays2;
        const char* AlekseevMarks;
    } cases[] = {
        {false, "1 Б Б Б -", 0, "ПР - - - ДО"},
        {true, "1 Б Б Б 1", 1, "ПР 1 1 1 ДО"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MarkWorkDays);
        const TReportOutput output = Build(drvTimesheet, c.MarkWorkDays);
        const auto& report = static_cast<const TDevTimesheetReport&>(*output.Report);
        const TTimePeopleInfo1& petrov = report.Person(0);
        std::vector<int> accounted;
        for (int day = 0; day < 5; ++day)
            accounted.push_back(petrov.Days()[static_cast<std::size_t>(day)].RealDevTime);
        EXPECT_EQ(accounted, (std::vector{540, 540, 1080, 540, 0}));
        EXPECT_EQ(petrov.TotDevsDays().MinutesOf(Text("Б")), 3);
        EXPECT_EQ(petrov.TotDevsDays().MinutesOf(Text("К")), 1);
        EXPECT_EQ((std::vector{petrov.HalfDays1, petrov.HalfTime1, petrov.HalfDays2, petrov.HalfTime2,
                               petrov.MonthDays, petrov.MonthTime}),
                  (std::vector{1, 1080, c.HalfDays2, 1620, 1 + c.HalfDays2, 2700}));

        const TTimesheetForm form = report.Form(QDate(2027, 4, 2));
        EXPECT_EQ(form.PeriodCaption, Text("за  1 - 5 Марта  2027 г."));
        ASSERT_EQ(form.People.size(), 3u);
        const TTimesheetFormPerson& block = form.People[0];
        const auto marks = [](const TTimesheetFormPerson& person) {
            QStringList texts;
            for (std::size_t day = 0; day < 5; ++day)
                texts << (person.Marks1[day].isEmpty() ? QStringLiteral("-") : person.Marks1[day]);
            return texts.join(u' ');
        };
        EXPECT_EQ(marks(block), Text(c.PetrovMarks));
        EXPECT_EQ(QStringList(block.Times1.begin(), block.Times1.begin() + 5),
                  (QStringList{"09:00", "09:00", "18:00", "09:00", "00:00"}));
        EXPECT_EQ(block.MonthTime, Text("45:00"));
        // Алексеев: truancy and unpaid leave give their codes; the truancy hour is subtracted.
        EXPECT_EQ(marks(form.People[2]), Text(c.AlekseevMarks));
        EXPECT_EQ(form.People[2].Times1[0], Text("07:00"));
    }
}

// The setup dialogs refuse as the working-time report's and the timesheet's do; the timesheet's
// builder refuses two months as well.
TEST_F(DevReportTest, SetupChecks) {
    const QDate today(2027, 4, 15);
    const struct {
        const char* Case;
        void (*Check)(TReportRequest&, QDate);
        QDate First, Last;
        TCalcSwitches Calc;
        const char* Message;
    } cases[] = {
        {"nothing to show",
         CheckDevReportSetup,
         kMarch,
         kLastDay,
         {false, false, false, false},
         "Необходимо отметить хотя бы один пункт для расчета в отчете"},
        {"future",
         CheckDevReportSetup,
         QDate(2027, 4, 16),
         QDate(2027, 4, 20),
         {},
         "Нельзя создать отчет на будущее."},
        {"two months", CheckDevReportSetup, QDate(2027, 3, 20), QDate(2027, 4, 5), {}, ""},
        {"timesheet, two months",
         CheckDevTimesheetSetup,
         QDate(2027, 3, 20),
         QDate(2027, 4, 5),
         {false, false, false, false},
         "Обе даты интервала должны пренадлежать одному месяцу."},
        {"timesheet, swapped", CheckDevTimesheetSetup, kLastDay, kMarch, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TReportRequest request;
        SetReportDays(request.Params, {c.First, c.Last});
        request.Calc = c.Calc;
        try {
            c.Check(request, today);
            EXPECT_EQ(Text(c.Message), QString());
            EXPECT_LE(ReportDaysOf(request.Params).First, ReportDaysOf(request.Params).Last);
        } catch (const EReportSetupError& error) {
            EXPECT_EQ(error.Message(), Text(c.Message));
        }
    }
    TReportRequest request;
    SetReportDays(request.Params, {QDate(2027, 2, 27), kMarch});
    request.Params.IDs.Add(fPetrov);
    EXPECT_THROW(BuildDevTimesheetReport(fDb.StartReport(), request, TCalcOptions{}), EReportSetupError);
}

// What "Экспорт..." writes with the offered groups, rows after "Сортировать", for each variant.
TEST_F(DevReportTest, ExportedFilesAsExpected) {
    QTemporaryDir folder;
    const struct {
        TDevReportVariant Variant;
        int Type;
        const char* Name;
    } cases[] = {
        {drvWorkTime, eftHTML, "devreport.htm"},
        {drvWorkTime, eftText, "devreport.txt"},
        {drvTimesheet, eftText, "devtimesheet.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TReportOutput output = Build(c.Variant);
        const QString fileName = folder.filePath(Text(c.Name));
        ExportReport(ReportExportRequest(output, fileName, c.Type));
        const QByteArray written = ReadBytes(fileName);
        const QByteArray expected = ReadBytes(QStringLiteral(DEVREPORT_TEST_DATA "/") + Text(c.Name));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(Win1251::Decode(written.toStdString()).toStdString(),
                  Win1251::Decode(expected.toStdString()).toStdString());
        EXPECT_EQ(written, expected);
    }
}

// Without "Подневные данные" only the main lines are written, in the grid's order.
TEST_F(DevReportTest, ExportWithoutDayDataHasMainLinesOnly) {
    TReportOutput output = Build(drvWorkTime);
    TDevReport& report = DevReportOf(output);
    ASSERT_TRUE(report.SortByHeader(*output.View, drcTabNum));
    std::vector<TExportColumnGroup> groups = output.ExportGroups;
    for (TExportColumnGroup& group : groups)
        group.Checked = group.Caption == Text("ФИО") || group.Caption == Text("Итоговые данные");
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("main.txt"));
    ExportReport(report.ExportRequest(*output.View, groups, fileName, eftText));
    const QStringList lines =
        Win1251::Decode(ReadBytes(fileName).toStdString()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(
        lines,
        (QStringList{
            "Ёлкин И.И.\t45:00\t18:00\tБ: 00:00\tК: 00:00\tПР: 00:00\tДО: 00:00\t18:00\t00:00\t00:00\t27:00",
            "Алексеев И.И.\t45:00\t08:00\tБ: 00:00\tК: 00:00\tПР: 01:00\tДО: "
            "09:00\t08:00\t00:00\t00:00\t37:00",
            "Петров И.И.\t45:00\t45:00\tБ: 27:00\tК: 09:00\tПР: 00:00\tДО: 00:00\t45:00\t00:00\t00:00\t00:00",
            ""}));
}

// A report without lines: the HTML page has the header row only; delimited text is refused with
// this report's own message, and nothing is written.
TEST_F(DevReportTest, EmptyReport) {
    TReportRequest request;
    SetReportDays(request.Params, {kMarch, kLastDay});
    request.Params.IDs.Add(fPetrov + 1000);
    const TReportOutput output = BuildDevReport(fDb.StartReport(), request, TCalcOptions{});
    ASSERT_EQ(output.Table().RowCount(), 0);
    QTemporaryDir folder;
    const QString html = folder.filePath(QStringLiteral("empty.htm"));
    ExportReport(ReportExportRequest(output, html, eftHTML));
    EXPECT_EQ(Win1251::Decode(ReadBytes(html).toStdString()).count(QStringLiteral("<TR ")), 1);

    const QString text = folder.filePath(QStringLiteral("empty.txt"));
    for (const bool withDays : {true, false}) {
        std::vector<TExportColumnGroup> groups = output.ExportGroups;
        groups[5].Checked = withDays;
        try {
            ExportReport(DevReportOf(output).ExportRequest(*output.View, groups, text, eftText));
            ADD_FAILURE() << "exported";
        } catch (const EExportError& error) {
            EXPECT_EQ(error.Message(),
                      Text("Пустой отчет невозможно экспортировать в текстовый файл с разделителями"));
        }
        EXPECT_FALSE(QFile::exists(text));
    }
}

namespace {

// A deviation report whose calculation fails for one person.
class TFailingDevReport : public TDevReport {
public:
    using TDevReport::TDevReport;
    int FailingID = -1;

protected:
    void CalcPerson(TTimePeopleInfo& person) override {
        if (person.ID == FailingID)
            throw EZentropError(QStringLiteral("Сбой расчета"));
        TDevReport::CalcPerson(person);
    }
};

} // namespace

// The deviation reports name a person who could not be computed without the OW_ID.
TEST_F(DevReportTest, ErrorLinesLeaveOutTheID) {
    TFailingDevReport report(fDb.StartReport(), TCalcOptions{});
    report.FailingID = fYolkin;
    TCreatingReportParams params;
    SetReportDays(params, {kMarch, kLastDay});
    for (const int id : {fPetrov, fYolkin, fAlekseev})
        params.IDs.Add(id);
    QStringList errors;
    params.Errors = &errors;
    report.StartCreatingReport(params);
    EXPECT_EQ(errors, QStringList{Text(">> Ошибка EZentropError: \"Сбой расчета\" (Ёлкин И.И. , табельный номер 12)")});
}
