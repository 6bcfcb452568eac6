// The print of a whole working-time report: 1499 people × 39 columns (number, name, department,
// the 31 days of a month and five totals) printed as a table to a PDF file, timed from the first
// measurement to the file written. Wanted: under 5 s. A plain timing program, run by hand:
//
//   bench_print [--runs N] [--out FILE.pdf] [--landscape] [--fixed]
//
// Without --out the PDF goes to a temporary folder and is removed afterwards.
#include "benchmain.h"
#include "benchpdf.h"
#include "tableprint.h"

#include "table.h"

#include <QApplication>
#include <QPrinter>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kPeople = 1499;
constexpr int kDays = 31;

std::unique_ptr<TPhisicalTable> WorkTimeTable() {
    auto table = std::make_unique<TPhisicalTable>();
    const auto add = [&table](std::unique_ptr<TColumn> column, const QString& name) {
        table->AddColumn(std::move(column))->Name = name;
    };
    add(std::make_unique<TIntegerColumn>(), "Таб. №");
    add(std::make_unique<TColumn>(), "Фамилия Имя Отчество");
    add(std::make_unique<TColumn>(), "Подразделение");
    for (int day = 1; day <= kDays; ++day)
        add(std::make_unique<TColumn>(), QString("%1").arg(day, 2, 10, QChar('0')));
    for (const char* total : {"Дней", "Часов", "Опозданий", "Ранних уходов", "Прогулов"})
        add(std::make_unique<TIntegerColumn>(), QString::fromUtf8(total));

    const char* surnames[] = {"Иванов", "Петров", "Сидоров", "Смирнов", "Кузнецов", "Попов", "Васильев"};
    const char* names[] = {"Александр", "Алексей", "Андрей", "Сергей", "Михаил", "Дмитрий"};
    const char* patronymics[] = {"Александрович", "Алексеевич", "Сергеевич", "Петрович"};
    const char* departments[] = {"Цех № 1", "Цех № 2", "Бухгалтерия", "Отдел снабжения", "Охрана"};
    std::mt19937 random(1499);
    const auto pick = [&random](const auto& list) {
        return QString::fromUtf8(list[random() % std::size(list)]);
    };
    QVariantList row;
    for (int person = 0; person < kPeople; ++person) {
        row.clear();
        row << 1000 + person << pick(surnames) + ' ' + pick(names) + ' ' + pick(patronymics)
            << pick(departments);
        int days = 0, minutes = 0;
        for (int day = 1; day <= kDays; ++day) {
            if (day % 7 == 6 || day % 7 == 0) {
                row << QString();
                continue;
            }
            const int worked = 420 + static_cast<int>(random() % 120);
            ++days;
            minutes += worked;
            row << QString("%1:%2").arg(worked / 60).arg(worked % 60, 2, 10, QChar('0'));
        }
        row << days << minutes / 60 << static_cast<int>(random() % 4) << static_cast<int>(random() % 3)
            << static_cast<int>(random() % 2);
        table->AddRow(row);
    }
    return table;
}

// The runs the options ask for; 0 when the best is under 5 s.
int Measure(const TCliArgs& options) {
    const std::unique_ptr<TPhisicalTable> table = WorkTimeTable();
    TTable view;
    view.SetData(table.get());
    view.SetSort(1, true);
    TTablePrintJob job;
    job.Title = "Отчет о рабочем времени для подразделений: Цех № 1, Цех № 2, Бухгалтерия";
    job.SecondTitle = "с 01.03.2024 по 31.03.2024";
    job.Comment = "Для отдела кадров";
    job.FixedFirstColumn = options.Flag(QStringLiteral("fixed"));
    if (options.Flag(QStringLiteral("landscape")))
        job.PageSetup.Orientation = QPageLayout::Landscape;

    const double best =
        TimePdfPrints(options, QStringLiteral("%1 rows x %2 columns").arg(kPeople).arg(view.ColumnCount()),
                      [&](QPrinter& printer) { return PrintTable(view, printer, job); });
    QTextStream(stdout) << "best " << QString::number(best, 'f', 3) << " s (wanted under 5 s)" << Qt::endl;
    return best < 5 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunBench("bench_print [--runs N] [--out FILE.pdf] [--landscape] [--fixed]", [&] {
        return Measure(BenchArgs(application.arguments(),
                                 {QStringLiteral("landscape"), QStringLiteral("fixed")}, kPdfPrintOptions));
    });
}
