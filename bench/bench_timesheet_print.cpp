// The printed timesheet of 1499 people for a whole month (31 days), built in memory and printed to a
// PDF file, timed from the start of the print to the file written. Wanted: well under 10 s. A plain
// timing program, run by hand:
//
//   bench_timesheet_print [--runs N] [--out FILE.pdf]
//
// Without --out the PDF goes to a temporary folder and is removed afterwards.
#include "timesheetform.h"
#include "timesheetprint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <random>

namespace {

constexpr int kPeople = 1499;
constexpr int kDays = 31;

QString Hours(int minutes) {
    return QString("%1:%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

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
        int days[2] = {0, 0}, minutes[2] = {0, 0};
        for (int day = 1; day <= kDays; ++day) {
            if (day % 7 == 6 || day % 7 == 0)
                continue;
            const int worked = 420 + static_cast<int>(random() % 120);
            const bool first = day <= 15;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const auto value = [&arguments](const QString& option) {
        const qsizetype at = arguments.indexOf(option);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    };
    const int runs = std::max(1, value("--runs").toInt());
    QTemporaryDir folder;
    const QString out =
        value("--out").isEmpty() ? folder.filePath("bench_timesheet_print.pdf") : value("--out");

    const TTimesheetForm form = MonthForm();
    QTextStream output(stdout);
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        const int pages = PrintTimesheetForm(form, printer);
        const double seconds = timer.nsecsElapsed() / 1e9;
        best = std::min(best, seconds);
        output << "run " << run + 1 << ": " << kPeople << " people, " << pages << " pages, "
               << QFileInfo(out).size() / 1024 << " KiB, " << QString::number(seconds, 'f', 3) << " s"
               << Qt::endl;
    }
    output << "best " << QString::number(best, 'f', 3) << " s (wanted well under 10 s)" << Qt::endl;
    return best < 10 ? 0 : 1;
}
