// The timesheet: whole months and intervals with their two parts, the day counting rule, the table
// and its texts, the printed form's data, the setup checks and the export, on real embedded
// databases.
#include "calcfixture.h"
#include "clock.h"
#include "exportflow.h"
#include "reportsetup.h"
#include "table.h"
#include "timesheetreport.h"
#include "win1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every period of these tests lies in the past of this moment.
const QDateTime kNow(QDate(2027, 8, 1), QTime(12, 0));

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

std::string Span(QDate first, QDate last) {
    return (first.toString(Qt::ISODate) + " - " + last.toString(Qt::ISODate)).toStdString();
}

// A day's schedule: the work interval from startMinute for length minutes on each day from first to
// last, and an inter-shift interval 19:00–21:00 every evening around them.
void Schedule(TCalcDatabase& db, int group, QDate first, QDate last, int startMinute, int length) {
    for (QDate day = first.addDays(-1); day <= last; day = day.addDays(1))
        db.Row(group, QDateTime(day, QTime(19, 0)), 120, 1);
    for (QDate day = first; day <= last; day = day.addDays(1))
        db.Row(group, QDateTime(day, QTime(0, 0)).addSecs(startMinute * 60), length, 0);
}

// A stay from from to to (times of day; to may lie on the next day).
void Stay(TCalcDatabase& db, int person, const QDateTime& from, const QDateTime& to) {
    db.Pass(person, from, db.Readers().In);
    db.Pass(person, to, db.Readers().Out);
}

// 09:00–17:00 on each day from first to last.
void WorkDays(TCalcDatabase& db, int person, QDate first, QDate last) {
    for (QDate day = first; day <= last; day = day.addDays(1))
        Stay(db, person, QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(17, 0)));
}

// A report as the entry point returns it, with the timesheet behind it.
struct TTimesheetRun {
    TReportOutput Output;
    const TTimesheetReport* operator->() const {
        return &static_cast<const TTimesheetReport&>(*Output.Report);
    }
};

TTimesheetRun Timesheet(TCalcDatabase& db, QDate first, QDate last, const std::vector<int>& people,
                        bool markWorkDays = false, const QString& departments = QString()) {
    TReportRequest request;
    SetReportDays(request.Params, {first, last});
    for (const int id : people)
        request.Params.IDs.Add(id);
    request.Params.FieldName = departments;
    return {BuildTimesheetReport(db.StartReport(), request, TCalcOptions{}, markWorkDays)};
}

// Captions from a column on, hidden ones marked with "~".
QStringList Captions(const TTimesheetRun& run, int from) {
    const TPhisicalTable& table = run.Output.Table();
    QStringList captions;
    for (int column = from; column < table.ColumnCount(); ++column)
        captions << table.Columns(column).Name + (table.Columns(column).Visible() ? "" : "~");
    return captions;
}

QStringList RowTexts(const TTimesheetRun& run, int row, int from) {
    const TPhisicalTable& table = run.Output.Table();
    QStringList texts;
    for (int column = from; column < table.ColumnCount(); ++column)
        texts << table.Columns(column).GetString(row);
    return texts;
}

// A first or second line of a person's block on the form: text under the days from to last, "X"
// in the sixteenth position.
TTimesheetFormLine FirstLine(int from, int last, const QString& text) {
    TTimesheetFormLine line;
    for (int day = from; day <= last; ++day)
        line[static_cast<std::size_t>(day - 1)] = text;
    line.back() = QStringLiteral("X");
    return line;
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The period rules on their own: which periods are whole months, how an interval splits, and the
// printed form's period caption.
TEST(TimesheetPeriod, WholeMonthsPartsAndCaptions) {
    const struct {
        QDate First;
        QDate Last;
        bool WholeMonth;
        int FirstPart;
        const char* Caption;
    } cases[] = {
        {{2027, 4, 1}, {2027, 4, 30}, true, 15, "за  Апрель  2027 г."},
        {{2027, 5, 1}, {2027, 5, 30}, false, 15, "за  1 - 30 Мая  2027 г."},
        {{2027, 5, 1}, {2027, 5, 31}, true, 15, "за  Май  2027 г."},
        {{2016, 2, 1}, {2016, 2, 28}, true, 15, "за  Февраль  2016 г."},
        {{2016, 2, 1}, {2016, 2, 29}, true, 15, "за  Февраль  2016 г."},
        {{2015, 2, 1}, {2015, 2, 28}, true, 15, "за  Февраль  2015 г."},
        // 28 days of a leap February that do not start on the 1st are no month.
        {{2016, 2, 2}, {2016, 2, 29}, false, 14, "за  2 - 29 Февраля  2016 г."},
        {{2016, 2, 10}, {2016, 2, 29}, false, 10, "за  10 - 29 Февраля  2016 г."},
        {{2027, 6, 10}, {2027, 6, 14}, false, 2, "за  10 - 14 Июня  2027 г."},
        {{2027, 6, 20}, {2027, 6, 30}, false, 6, "за  20 - 30 Июня  2027 г."},
        {{2027, 6, 1}, {2027, 6, 3}, false, 2, "за  1 - 3 Июня  2027 г."},
        {{2027, 6, 1}, {2027, 6, 7}, false, 4, "за  1 - 7 Июня  2027 г."},
        {{2027, 6, 1}, {2027, 6, 15}, false, 8, "за  1 - 15 Июня  2027 г."},
        {{2027, 12, 31}, {2027, 12, 31}, false, 0, "за  31 - 31 Декабря  2027 г."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Span(c.First, c.Last));
        const TTimesheetPeriod period(c.First, static_cast<int>(c.First.daysTo(c.Last)) + 1);
        EXPECT_EQ(period.WholeMonth, c.WholeMonth);
        EXPECT_EQ(period.FirstPartDays, c.FirstPart);
        EXPECT_EQ(period.Caption(), Text(c.Caption));
        EXPECT_EQ(period.LastDay(), c.Last.day());
    }
}

// The checks of the setup dialog's OK; days in the wrong order are put right in the request.
TEST(TimesheetPeriod, SetupChecks) {
    const QDate today(2027, 8, 1);
    const struct {
        QDate First;
        QDate Last;
        const char* Message;
        QDate AcceptedFirst;
        QDate AcceptedLast;
    } cases[] = {
        {{2027, 7, 1}, {2027, 7, 31}, "", {2027, 7, 1}, {2027, 7, 31}},
        {{2027, 8, 1}, {2027, 8, 31}, "", {2027, 8, 1}, {2027, 8, 31}},
        {{2027, 6, 14}, {2027, 6, 10}, "", {2027, 6, 10}, {2027, 6, 14}},
        {{2027, 8, 2}, {2027, 8, 2}, "Нельзя создать отчет на будущее.", {}, {}},
        {{2027, 3, 15}, {2027, 4, 2}, "Обе даты интервала должны пренадлежать одному месяцу.", {}, {}},
        {{2027, 4, 2}, {2027, 3, 15}, "Обе даты интервала должны пренадлежать одному месяцу.", {}, {}},
        {{2027, 6, 1}, {2027, 7, 2}, "Нельзя создать отчет длиною больше месяца.", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Span(c.First, c.Last));
        TReportRequest request;
        SetReportDays(request.Params, {c.First, c.Last});
        EXPECT_EQ(TimesheetSetupError(request, today), Text(c.Message));
        if (!*c.Message) {
            EXPECT_EQ(ReportDaysOf(request.Params), (TReportDays{c.AcceptedFirst, c.AcceptedLast}));
        }
    }
}

// Every scheduled day worked in full: the parts' day counts show how each period splits, the
// columns how its totals are captioned and shown.
TEST(TimesheetReport, WholeMonthsAndIntervals) {
    const TFixedClockScope clock(kNow);
    TCalcDatabase db;
    const int group = db.Group(Text("Дневная"));
    const int person = db.Person({.Group = group});
    for (const auto& [first, last] : {std::pair{QDate(2016, 2, 1), QDate(2016, 2, 29)},
                                      std::pair{QDate(2027, 4, 1), QDate(2027, 6, 30)}}) {
        Schedule(db, group, first, last, 9 * 60, 480);
        WorkDays(db, person, first, last);
    }

    const QStringList monthTotals{"Отработано за 1-15", "Отработано за 16-31", "Отработано за месяц"};
    const QStringList intervalTotals{"Отработано за интервал", "~", "~"};
    const struct {
        QDate First;
        QDate Last;
        QStringList Captions;
        int Days1, Days2;
        QStringList Totals;
    } cases[] = {
        {{2027, 4, 1}, {2027, 4, 30}, monthTotals, 15, 15, {"120:00", "120:00", "240:00"}},
        {{2027, 5, 1}, {2027, 5, 30}, intervalTotals, 15, 15, {"240:00", "", ""}},
        {{2027, 5, 1}, {2027, 5, 31}, monthTotals, 15, 16, {"120:00", "128:00", "248:00"}},
        {{2016, 2, 1}, {2016, 2, 28}, monthTotals, 15, 13, {"120:00", "104:00", "224:00"}},
        {{2016, 2, 1}, {2016, 2, 29}, monthTotals, 15, 14, {"120:00", "112:00", "232:00"}},
        {{2016, 2, 2}, {2016, 2, 29}, intervalTotals, 14, 14, {"224:00", "", ""}},
        {{2027, 6, 10}, {2027, 6, 14}, intervalTotals, 2, 3, {"40:00", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Span(c.First, c.Last));
        const auto report = Timesheet(db, c.First, c.Last, {person});
        const int days = static_cast<int>(c.First.daysTo(c.Last)) + 1;
        ASSERT_EQ(report.Output.Table().ColumnCount(), tcFirstDay + days + kTimesheetTotalColumns);
        EXPECT_EQ(Captions(report, tcFirstDay + days), c.Captions);
        EXPECT_EQ(report.Output.Table().Columns(tcFirstDay).Name, c.First.toString("dd.MM.yyyy"));
        EXPECT_EQ(report.Output.Table().Columns(tcFirstDay + days - 1).Name, c.Last.toString("dd.MM.yyyy"));

        ASSERT_EQ(report->PersonCount(), 1);
        const TTimePeopleInfo1& computed = report->Person(0);
        EXPECT_EQ(computed.HalfDays1, c.Days1);
        EXPECT_EQ(computed.HalfDays2, c.Days2);
        EXPECT_EQ(computed.MonthDays, days);
        EXPECT_EQ(computed.MonthTime, days * 480);
        EXPECT_EQ(RowTexts(report, 0, tcFirstDay + days), c.Totals);
    }
}

// With MarkWorkDays a scheduled day counts whatever was worked; without it only a day with at least
// the scheduled time. A day worked without a schedule of its own never counts.
TEST(TimesheetReport, DayCountingRule) {
    const TFixedClockScope clock(kNow);
    TCalcDatabase db;
    const int group = db.Group(Text("Смены"));
    const QDate first(2027, 6, 1);
    Schedule(db, group, first, first.addDays(1), 9 * 60, 480);            // days 0, 1
    db.Row(group, QDateTime(first.addDays(2), QTime(22, 0)), 480, 0);     // night of day 2
    Schedule(db, group, first.addDays(4), first.addDays(4), 9 * 60, 480); // day 4
    const int person = db.Person({.Group = group});
    Stay(db, person, QDateTime(first, QTime(9, 0)), QDateTime(first, QTime(17, 0)));
    Stay(db, person, QDateTime(first.addDays(1), QTime(9, 0)), QDateTime(first.addDays(1), QTime(16, 59)));
    // The end of the night shift, worked on day 3, which has no shift starting on it.
    Stay(db, person, QDateTime(first.addDays(3), QTime(4, 0)), QDateTime(first.addDays(3), QTime(6, 0)));

    const struct {
        bool MarkWorkDays;
        std::vector<bool> Ok;
        int Days1, Days2;
    } cases[] = {
        {false, {true, false, false, false, false}, 1, 0},
        {true, {true, true, true, false, true}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MarkWorkDays ? "MarkWorkDays" : "worked days only");
        const auto report = Timesheet(db, first, first.addDays(4), {person}, c.MarkWorkDays);
        const TTimePeopleInfo1& computed = report->Person(0);
        std::vector<bool> ok;
        for (const TDayTimeInfo& day : computed.Days())
            ok.push_back(day.Ok);
        ok.resize(5);
        EXPECT_EQ(ok, c.Ok);
        for (std::size_t k = 5; k < computed.Days().size(); ++k)
            EXPECT_FALSE(computed.Days()[k].Ok) << k;
        EXPECT_EQ(computed.HalfDays1, c.Days1);
        EXPECT_EQ(computed.HalfDays2, c.Days2);
        EXPECT_EQ(computed.MonthDays, c.Days1 + c.Days2);
        EXPECT_EQ(computed.HalfTime1, 959);
        EXPECT_EQ(computed.HalfTime2, 120);
        EXPECT_EQ(RowTexts(report, 0, tcFirstDay),
                  QStringList({"08:00", "07:59", "00:00", "02:00", "00:00", "17:59", "", ""}));
    }
}

// The printed form places each day under its calendar day number, marks the counted days and
// carries the parts' totals.
TEST(TimesheetForm, DaysUnderTheirCalendarNumbers) {
    const TFixedClockScope clock(kNow);
    TCalcDatabase db;
    const int group = db.Group(Text("Дневная"));
    const int person = db.Person({.LastName = Text("Петрова"),
                                  .FirstName = Text("Анна"),
                                  .MiddleName = QString(),
                                  .TabNum = Text("77"),
                                  .Group = group});
    Schedule(db, group, QDate(2027, 6, 1), QDate(2027, 6, 30), 9 * 60, 480);
    WorkDays(db, person, QDate(2027, 6, 10), QDate(2027, 6, 30));
    Schedule(db, group, QDate(2016, 2, 1), QDate(2016, 2, 29), 9 * 60, 480);
    WorkDays(db, person, QDate(2016, 2, 1), QDate(2016, 2, 29));

    const QString one = Text("1");
    const QString eight = Text("08:00");
    {
        SCOPED_TRACE("10 - 14 June");
        const auto report = Timesheet(db, QDate(2027, 6, 10), QDate(2027, 6, 14), {person});
        const TTimesheetForm form = report->Form(QDate(2027, 7, 5));
        EXPECT_EQ(form.PeriodCaption, Text("за  10 - 14 Июня  2027 г."));
        EXPECT_EQ(form.HalfCaption, Text("интервала"));
        EXPECT_EQ(form.PeriodColumnCaption, Text("Интервал"));
        EXPECT_EQ(QStringList({form.DateDay, form.DateMonth, form.DateYear}),
                  QStringList({"05", "07", "2027"}));
        ASSERT_EQ(form.People.size(), 1u);
        const TTimesheetFormPerson& block = form.People[0];
        EXPECT_EQ(block.FIO, Text("Петрова А."));
        EXPECT_EQ(block.TabNum, Text("77"));
        EXPECT_EQ(block.Marks1, FirstLine(10, 14, one));
        EXPECT_EQ(block.Times1, FirstLine(10, 14, eight));
        EXPECT_EQ(block.Marks2, TTimesheetFormLine{});
        EXPECT_EQ(block.Times2, TTimesheetFormLine{});
        EXPECT_EQ(QStringList({block.HalfDays1, block.HalfTime1, block.HalfDays2, block.HalfTime2,
                               block.MonthDays, block.MonthTime}),
                  QStringList({"2", "16:00", "3", "24:00", "5", "40:00"}));
    }
    {
        SCOPED_TRACE("20 - 30 June");
        const auto report = Timesheet(db, QDate(2027, 6, 20), QDate(2027, 6, 30), {person});
        const TTimesheetFormPerson block = report->Form(QDate(2027, 7, 5)).People.at(0);
        TTimesheetFormLine marks;
        for (int day = 20; day <= 30; ++day)
            marks[static_cast<std::size_t>(day - 16)] = one;
        EXPECT_EQ(block.Marks2, marks);
        EXPECT_EQ(block.Marks1, FirstLine(1, 0, one));
    }
    for (const int lastDay : {28, 29}) {
        SCOPED_TRACE(lastDay);
        const auto report = Timesheet(db, QDate(2016, 2, 1), QDate(2016, 2, lastDay), {person});
        const TTimesheetForm form = report->Form(QDate(2016, 3, 1));
        EXPECT_EQ(form.PeriodCaption, Text("за  Февраль  2016 г."));
        EXPECT_EQ(form.HalfCaption, Text("месяца"));
        EXPECT_EQ(form.PeriodColumnCaption, Text("Месяц"));
        const TTimesheetFormPerson& block = form.People.at(0);
        for (int day = 16; day <= 31; ++day) {
            const auto position = static_cast<std::size_t>(day - 16);
            EXPECT_EQ(block.Marks2[position], day <= lastDay ? one : QString()) << day;
            EXPECT_EQ(block.Times2[position], day <= lastDay ? eight : QString()) << day;
        }
        EXPECT_EQ(block.HalfDays2, QString::number(lastDay - 15));
    }
}

// A period across two months has no place in a timesheet: the parts, captions and the form would
// be wrong, so the entry refuses it as the setup dialog does.
TEST(TimesheetReport, RefusesTwoMonths) {
    const TFixedClockScope clock(kNow);
    TCalcDatabase db;
    const int person = db.Person();
    try {
        Timesheet(db, QDate(2027, 3, 15), QDate(2027, 4, 2), {person});
        FAIL() << "a period across two months was accepted";
    } catch (const EReportSetupError& error) {
        EXPECT_EQ(error.Message(), Text("Обе даты интервала должны пренадлежать одному месяцу."));
    }
}

// Three people of two departments, three days: the rows after "Сортировать", the texts of the view
// and what "Экспорт..." writes with its first check states, as HTML and as delimited text.
class TimesheetExport : public ::testing::Test {
protected:
    void SetUp() override {
        const int store = fDb.WorkSite(Text("Склад"));
        const int office = fDb.WorkSite(Text("Бухгалтерия"));
        const int group = fDb.Group(Text("Дневная"));
        const QDate first(2027, 6, 10);
        Schedule(fDb, group, first, first.addDays(2), 9 * 60, 480);
        fPeople = {
            fDb.Person({.LastName = Text("Яковлев"), .TabNum = Text("3"), .Group = group, .WorkSite = store}),
            fDb.Person(
                {.LastName = Text("Смирнов"), .TabNum = Text("2"), .Group = group, .WorkSite = office}),
            fDb.Person(
                {.LastName = Text("Андреев"), .TabNum = Text("1"), .Group = group, .WorkSite = office}),
        };
        WorkDays(fDb, fPeople[0], first, first.addDays(2));
        Stay(fDb, fPeople[1], QDateTime(first, QTime(9, 30)), QDateTime(first, QTime(17, 0)));
        Stay(fDb, fPeople[2], QDateTime(first.addDays(2), QTime(8, 0)),
             QDateTime(first.addDays(2), QTime(12, 15)));
        fReport = Timesheet(fDb, first, first.addDays(2), fPeople, false, Text("Бухгалтерия, Склад"));
    }

    // As "Экспорт..." writes it when the operator keeps the offered groups and comment.
    QByteArray Export(int fileType, const char* name) {
        const QString fileName = fFolder.filePath(Text(name));
        ExportReport(ReportExportRequest(fReport.Output, fileName, fileType));
        return ReadBytes(fileName);
    }

    const TFixedClockScope fClock{kNow};
    TCalcDatabase fDb;
    QTemporaryDir fFolder;
    std::vector<int> fPeople;
    TTimesheetRun fReport;
};

TEST_F(TimesheetExport, SortedViewAndItsTexts) {
    const TTable& view = *fReport.Output.View;
    ASSERT_EQ(view.RowCount(), 3);
    // Department first, then the name; the rows were added in ID order, one per person.
    QList<int> ids;
    for (int row = 0; row < view.RowCount(); ++row)
        ids << fReport->Person(view.IndexedToReal(row)).ID;
    EXPECT_EQ(ids, QList<int>({fPeople[2], fPeople[1], fPeople[0]}));

    EXPECT_EQ(fReport->CountStatusText(), Text("Выбрано человек: 3"));
    EXPECT_EQ(fReport->RowStatusText(view.IndexedToReal(0)),
              Text("Андреев И.И. (табельный номер: 1, подразделение: Бухгалтерия)"));
    EXPECT_EQ(fReport->PrintTitle(), Text("Отчет о рабочем времени для подразделений: Бухгалтерия, Склад"));
    EXPECT_EQ(fReport->LegendText(), Text("Содержимое ячейки:\r\nОтработанное (рабочее) время"));

    // The grid shows the visible columns only: "ID" is hidden, so the days are grid columns 4 to 6,
    // the interval's total is 7 and its two empty totals are not shown.
    EXPECT_EQ(view.ColumnCount(), 8);
    EXPECT_EQ(view.Columns(4).PhisIndex(), tcFirstDay);
    EXPECT_FALSE(fReport->DateOfGridColumn(3).isValid());
    EXPECT_EQ(fReport->DateOfGridColumn(4), QDate(2027, 6, 10));
    EXPECT_EQ(fReport->DateOfGridColumn(6), QDate(2027, 6, 12));
    EXPECT_FALSE(fReport->DateOfGridColumn(7).isValid());

    QStringList groups;
    for (const TExportColumnGroup& group : fReport.Output.ExportGroups)
        groups << group.Caption + (group.Checked ? "" : "~") + QString::number(group.Columns.size());
    EXPECT_EQ(groups, QStringList({"Первичный ключ~1", "ФИО1", "Табельный номер1", "Подразделение1",
                                   "Субподразделение1", "Подневные данные3", "Итоговые данные3"}));
}

TEST_F(TimesheetExport, FilesAsExpected) {
    for (const auto& [type, name] :
         {std::pair{eftHTML, "timesheet.htm"}, std::pair{eftText, "timesheet.txt"}}) {
        SCOPED_TRACE(name);
        const QByteArray written = Export(type, name);
        const QByteArray expected = ReadBytes(QStringLiteral(TIMESHEET_TEST_DATA "/") + Text(name));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(Win1251::Decode(written.toStdString()).toStdString(),
                  Win1251::Decode(expected.toStdString()).toStdString());
        EXPECT_EQ(written, expected);
    }
}
