// The report grid under a month's working-time report of 1499 people (ID, name, number,
// department, sub-department, 31 day cells, total and average: 38 columns), built in memory and
// shown offscreen. Times a header click that sorts (wanted under 50 ms) next to the view's sort
// alone, AutoWidth with the header, and paging through every line top to bottom, each page
// painted as the screen would. A plain timing program, run by hand:
//
//   bench_grid [--people N] [--runs N]
#include "benchmain.h"
#include "tablegrid.h"
#include "tablemodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// Together with the ID, four text columns and the two totals, these 31 day columns give the 38
// columns the report has.
constexpr int kDays = 31;

// Defaults used when --people or --runs is not given.
struct TOptions {
    int People = 1499;
    int Runs = 5;
};

// The bounds handed to IntValue are 1..100000 people and 1..10000 runs, with the struct's defaults
// as fallbacks.
TOptions ParseOptions(const QStringList& arguments) {
    const TCliArgs cli = BenchArgs(arguments, {}, {QStringLiteral("people"), QStringLiteral("runs")});
    TOptions options;
    options.People = cli.IntValue(QStringLiteral("people"), options.People, 1, 100000);
    options.Runs = cli.IntValue(QStringLiteral("runs"), options.Runs, 1, 10000);
    return options;
}

// Zero-pads both parts without capping the hours: 545 gives "09:05", a month total of 10000 gives
// "166:40".
QString Minutes(int minutes) {
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

// A report as the working-time report fills it: repeated surnames, a few departments, day cells
// "first entry - last exit  worked" with empty weekends.
std::unique_ptr<TPhisicalTable> WorkTimeTable(int people) {
    const char* surnames[] = {"Иванов", "Иванова",  "Петров",  "Петрова",  "Сидоров", "Смирнов", "Кузнецов",
                              "Попов",  "Васильев", "Соколов", "Михайлов", "Новиков", "Фёдоров", "Морозов"};
    const char* names[] = {"Александр", "Алексей", "Анна", "Андрей", "Елена", "Мария", "Сергей", "Ольга"};
    const char* departments[] = {
        "Бухгалтерия", "Отдел кадров",       "Производственный цех № 1", "Производственный цех № 2",
        "Склад",       "Служба безопасности"};
    auto table = std::make_unique<TPhisicalTable>();
    auto addText = [&table](const QString& name) {
        table->AddColumn(std::make_unique<TColumn>())->Name = name;
    };
    // The ID is an integer column kept hidden, so the visible grid starts at the name; that is why
    // the name is column 0 and the first day is column 4 below.
    TColumn* id = table->AddColumn(std::make_unique<TIntegerColumn>());
    id->Name = QStringLiteral("ID");
    id->SetVisible(false);
    addText(QStringLiteral("ФИО"));
    addText(QStringLiteral("Табельный номер"));
    addText(QStringLiteral("Подразделение"));
    addText(QStringLiteral("Субподразделение"));
    for (int day = 1; day <= kDays; ++day)
        addText(QStringLiteral("%1.01.2024").arg(day, 2, 10, QChar('0')));
    addText(QStringLiteral("Общее время"));
    addText(QStringLiteral("Среднее время"));

    // A fixed seed makes every run and every machine build the same table, so timings stay
    // comparable.
    std::mt19937 random(1499);
    // The modulo keeps the index inside whichever array is passed, whatever its length.
    auto pick = [&random](const auto& list) { return QString::fromUtf8(list[random() % std::size(list)]); };
    QVariantList row;
    for (int person = 0; person < people; ++person) {
        row.clear();
        row << person + 1 << pick(surnames) + ' ' + pick(names)
            << QStringLiteral("%1").arg(person + 1, 6, 10, QChar('0')) << pick(departments)
            << QStringLiteral("Участок %1").arg(random() % 9 + 1);
        int total = 0;
        for (int day = 1; day <= kDays; ++day) {
            // Days 6, 7, 13, 14, 20, 21, 27 and 28 stay empty, leaving 23 filled days out of 31.
            if (day % 7 == 6 || day % 7 == 0) {
                row << QString();
                continue;
            }
            // Entry falls between 8:00 and 8:59 and exit between 17:00 and 18:29. An hour's break
            // is taken off: entry 490 and exit 1050 give 500 minutes, "08:20".
            const int enter = 8 * 60 + static_cast<int>(random() % 60);
            const int exit = 17 * 60 + static_cast<int>(random() % 90);
            const int worked = exit - enter - 60;
            total += worked;
            row << Minutes(enter) + QStringLiteral(" - ") + Minutes(exit) + QStringLiteral("  ") +
                       Minutes(worked);
        }
        row << Minutes(total) << Minutes(total / 22);
        table->AddRow(row);
    }
    return table;
}

// Milliseconds of the fastest and the slowest of the runs.
struct TTiming {
    double Fastest = 0;
    double Slowest = 0;
};

TTiming Time(int runs, const std::function<void()>& work) {
    // Fastest starts huge so the first run always replaces it; with one run both fields hold the
    // same time.
    TTiming timing{1e300, 0};
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        // Nanoseconds divided down to milliseconds keep fractions that elapsed() would round away.
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timing.Fastest = std::min(timing.Fastest, ms);
        timing.Slowest = std::max(timing.Slowest, ms);
    }
    return timing;
}

void Report(const QString& what, const TTiming& timing) {
    // Padding the label to 44 characters lines the numbers up in one column.
    QTextStream(stdout) << what.leftJustified(44) << QString::number(timing.Fastest, 'f', 1)
                        << " ms (slowest " << QString::number(timing.Slowest, 'f', 1) << " ms)" << Qt::endl;
}

void ClickHeader(THeaderedTableGrid& grid, int column) {
    QHeaderView* header = grid.horizontalHeader();
    // The middle of the section, in header-viewport coordinates. The click goes through QTest so
    // the header's own handling does the sorting, which is what a user's click costs.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Every page of lines from the top to the bottom, each painted into a pixmap.
int PaintAllPages(THeaderedTableGrid& grid) {
    QScrollBar* bar = grid.verticalScrollBar();
    QPixmap page(grid.viewport()->size());
    int pages = 0;
    // Each step moves one page down. QScrollBar clamps setValue to its maximum, so the last step
    // lands exactly on the bottom and the loop ends there. When every line fits on one screen the
    // maximum is 0 and only one page is painted.
    for (int top = 0;; top += bar->pageStep()) {
        bar->setValue(top);
        grid.viewport()->render(&page);
        ++pages;
        if (bar->value() >= bar->maximum())
            return pages;
    }
}

// The measurements the options ask for.
int Measure(const TOptions& options) {
    const std::unique_ptr<TPhisicalTable> table = WorkTimeTable(options.People);
    THeaderedTableGrid grid;
    // A fixed window size makes the page count depend only on the number of people.
    grid.resize(1280, 800);
    grid.show();
    grid.SetTable(table.get());
    QTextStream(stdout) << table->RowCount() << " lines × " << grid.Model().columnCount() << " columns, "
                        << options.Runs << " runs" << Qt::endl;

    Report(QStringLiteral("AutoWidth with the header"),
           Time(options.Runs, [&grid] { grid.AutoWidth(true); }));
    Report(QStringLiteral("AutoWidth without the header"),
           Time(options.Runs, [&grid] { grid.AutoWidth(false); }));

    const int name = 0;
    const int firstDay = 4;
    grid.SetRealRow(table->RowCount() / 2);
    Report(QStringLiteral("header click on \"ФИО\""),
           Time(options.Runs, [&grid] { ClickHeader(grid, name); }));
    Report(QStringLiteral("header click on a day column"),
           Time(options.Runs, [&grid] { ClickHeader(grid, firstDay); }));
    Report(QStringLiteral("the view's sort alone, \"ФИО\""),
           Time(options.Runs, [&grid] { grid.View().SetSort(name, true); }));
    Report(QStringLiteral("the view's sort alone, a day column"),
           Time(options.Runs, [&grid] { grid.View().SetSort(firstDay, true); }));
    // The paging below runs on a view sorted by name, as a user would see it after clicking.
    grid.SetSort(name, true);

    int pages = 0;
    // pages keeps the count of the last run; every run walks the same pages, so any run's count
    // will do.
    const TTiming paging = Time(options.Runs, [&grid, &pages] { pages = PaintAllPages(grid); });
    Report(QStringLiteral("paging top to bottom, %1 pages").arg(pages), paging);
    // Per page: both times divided by the page count, so 120 ms over 60 pages reads 2.0 ms.
    Report(QStringLiteral("one page painted"), {paging.Fastest / pages, paging.Slowest / pages});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless the caller already chose a platform, so it runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunBench("bench_grid [--people N] [--runs N]",
                    [&] { return Measure(ParseOptions(QApplication::arguments())); });
}
