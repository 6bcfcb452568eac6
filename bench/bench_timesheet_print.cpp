// The printed timesheet of 1499 people for a whole month (31 days), built in memory and printed to a
// PDF file, timed from the start of the print to the file written. Wanted: well under 10 s. A plain
// timing program, run by hand:
//
//   bench_timesheet_print [--runs N] [--out FILE.pdf]
//
// Without --out the PDF goes to a temporary folder and is removed afterwards.
#include "benchmain.h"
#include "benchpdf.h"
#include "timesheetform.h"
#include "timesheetprint.h"

#include <QApplication>
#include <QPrinter>
#include <QTextStream>

#include <algorithm>
#include <random>

namespace {

// The form's size: one block per person and one cell per day of the month.
constexpr int kPeople = 1499;
constexpr int kDays = 31;

// Formats a minute count as zero-padded hours and minutes, e.g. 457 gives "07:37"; the width 2 is
// only a minimum, so a month total of 9600 gives "160:00".
QString Hours(int minutes) {
    return QString("%1:%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

// The fixed seed makes every run and every start of the program print identical data, so the
// timings can be compared.
TTimesheetForm MonthForm() {
    TTimesheetForm form;
    form.PeriodCaption = "за  Март  2024 г.";
    form.HalfCaption = "месяца";
    form.PeriodColumnCaption = "Месяц";
    form.DateDay = "05";
    form.DateMonth = "04";
    form.DateYear = "2024";
    const char* surnames[] = {
        "Иванов", "Петров", "Сидоров", "Смирнов", "Кузнецов", "Попов", "Константинопольский"};
    const char* initials[] = {"А.А.", "С.П.", "М.Д.", "И.В."};
    std::mt19937 random(1499);
    form.People.reserve(kPeople);
    for (int person = 0; person < kPeople; ++person) {
        TTimesheetFormPerson block;
        block.FIO = QString::fromUtf8(surnames[random() % std::size(surnames)]) + ' ' +
                    QString::fromUtf8(initials[random() % std::size(initials)]);
        block.TabNum = QString::number(1000 + person);
        block.Marks1.back() = block.Times1.back() = "X";
        // Index 0 collects days 1–15 and index 1 days 16–31; days counts the days of 480 minutes
        // or more, and minutes counts every worked minute.
        int days[2] = {0, 0}, minutes[2] = {0, 0};
        for (int day = 1; day <= kDays; ++day) {
            // Days 6, 7, 13, 14, 20, 21, 27 and 28 are left empty, so each person has 23 filled
            // days.
            if (day % 7 == 6 || day % 7 == 0)
                continue;
            // The result lies between 420 and 539 minutes, so about half the days reach the 480
            // that makes a full day.
            const int worked = 420 + static_cast<int>(random() % 120);
            const bool first = day <= 15;
            // Day 1 maps to index 0 and day 15 to index 14 of the first half; day 16 maps to 0 and
            // day 31 to 15 of the second half.
            const auto at = static_cast<std::size_t>(first ? day - 1 : day - 16);
            (first ? block.Marks1 : block.Marks2)[at] = worked >= 480 ? "1" : (random() % 5 ? "" : "ОПЗ");
            (first ? block.Times1 : block.Times2)[at] = Hours(worked);
            days[first ? 0 : 1] += worked >= 480;
            minutes[first ? 0 : 1] += worked;
        }
        block.HalfDays1 = QString::number(days[0]);
        block.HalfTime1 = Hours(minutes[0]);
        block.HalfDays2 = QString::number(days[1]);
        block.HalfTime2 = Hours(minutes[1]);
        block.MonthDays = QString::number(days[0] + days[1]);
        block.MonthTime = Hours(minutes[0] + minutes[1]);
        form.People.push_back(std::move(block));
    }
    return form;
}

} // namespace

int main(int argc, char** argv) {
    // This is set before QApplication is constructed, so the program runs without a display unless
    // the caller names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunBench("bench_timesheet_print [--runs N] [--out FILE.pdf]", [&] {
        const TCliArgs options = BenchArgs(application.arguments(), {}, kPdfPrintOptions);
        // The form is built before TimePdfPrints starts its timer, so only the printing is timed.
        const TTimesheetForm form = MonthForm();
        const double best =
            TimePdfPrints(options, QStringLiteral("%1 people").arg(kPeople),
                          [&form](QPrinter& printer) { return PrintTimesheetForm(form, printer); });
        QTextStream(stdout) << "best " << QString::number(best, 'f', 3) << " s (wanted well under 10 s)"
                            << Qt::endl;
        // The exit code is 1 when even the best run took 10 s or more; usage errors and other
        // failures leave through RunBench with 2 and 1.
        return best < 10 ? 0 : 1;
    });
}
