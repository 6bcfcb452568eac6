// Measures the report table under a large report: 1500 people × 45 columns (15 text, 15 integer,
// 15 double), filled row by row, sorted by the name column with the selection sort every view
// uses, and read back cell by cell through the view as the grid and the exports do.
//
//   bench_table [--benchmark_filter=...]
#include "table.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 1500;
constexpr int kGroups = 15; // each group: a text, an integer and a double column
constexpr int kColumns = 3 * kGroups;

using TRowValues = std::array<QVariant, kColumns>;

// Names share long prefixes (surname, then name) and repeat, as real staff lists do, so the text
// comparisons of the sort are not decided by the first letter.
std::vector<TRowValues> MakeRows() {
    const char* surnames[] = {"Иванов", "Иванова",  "Петров",  "Петрова",  "Сидоров", "Смирнов", "Кузнецов",
                              "Попов",  "Васильев", "Соколов", "Михайлов", "Новиков", "Фёдоров", "Морозов"};
    const char* names[] = {"Александр", "Алексей", "Анна", "Андрей", "Елена", "Мария", "Сергей", "Ольга"};
    const char* patronymics[] = {"Александрович", "Алексеевич", "Сергеевич", "Ивановна", "Петровна"};
    std::mt19937 random(1499);
    auto pick = [&random](const auto& list) { return QString::fromUtf8(list[random() % std::size(list)]); };
    std::vector<TRowValues> rows(kRows);
    for (TRowValues& row : rows) {
        row[0] = pick(surnames) + ' ' + pick(names) + ' ' + pick(patronymics);
        for (int group = 1; group < kGroups; ++group)
            row[static_cast<std::size_t>(group)] = QStringLiteral("%1:%2")
                                                       .arg(random() % 24, 2, 10, QChar('0'))
                                                       .arg(random() % 60, 2, 10, QChar('0'));
        for (int group = 0; group < kGroups; ++group) {
            row[static_cast<std::size_t>(kGroups + group)] = static_cast<int>(random() % 100000);
            row[static_cast<std::size_t>(2 * kGroups + group)] = (random() % 100000) / 100.0;
        }
    }
    return rows;
}

const std::vector<TRowValues>& Rows() {
    static const std::vector<TRowValues> rows = MakeRows();
    return rows;
}

std::unique_ptr<TPhisicalTable> FilledTable() {
    auto table = std::make_unique<TPhisicalTable>();
    for (int i = 0; i < kGroups; ++i)
        table->AddColumn(std::make_unique<TColumn>());
    for (int i = 0; i < kGroups; ++i)
        table->AddColumn(std::make_unique<TIntegerColumn>());
    for (int i = 0; i < kGroups; ++i)
        table->AddColumn(std::make_unique<TDoubleColumn>());
    for (const TRowValues& row : Rows())
        table->AddRow(std::span<const QVariant>(row));
    return table;
}

qint64 ReadBack(const TTable& view) {
    qint64 characters = 0;
    for (int column = 0; column < view.ColumnCount(); ++column) {
        const TIndexColumn& cells = view.Columns(column);
        for (int row = 0; row < view.RowCount(); ++row)
            characters += cells.GetString(row).size();
    }
    return characters;
}

void BM_Fill(benchmark::State& state) {
    Rows();
    for (auto _ : state)
        benchmark::DoNotOptimize(FilledTable());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

// The sort from insertion order (the selection sort's order, reached in O(n log n)). By the name
// column (texts) ascending, and by an integer column descending.
void BM_Sort(benchmark::State& state) {
    const auto table = FilledTable();
    TTable view;
    view.SetData(table.get());
    for (auto _ : state) {
        view.SetSort(static_cast<int>(state.range(0)), state.range(1) != 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Sort)
    ->ArgNames({"column", "ascending"})
    ->Args({0, 1})
    ->Args({kGroups, 0})
    ->Unit(benchmark::kMillisecond);

void BM_ReadBackSorted(benchmark::State& state) {
    const auto table = FilledTable();
    TTable view;
    view.SetData(table.get());
    view.SetSort(0, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBack(view));
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_ReadBackSorted)->Unit(benchmark::kMicrosecond);

// What a report does once: fill, show through a view, sort by name, read every cell.
void BM_FillSortReadBack(benchmark::State& state) {
    Rows();
    for (auto _ : state) {
        const auto table = FilledTable();
        TTable view;
        view.SetData(table.get());
        view.SetSort(0, true);
        benchmark::DoNotOptimize(ReadBack(view));
    }
}
BENCHMARK(BM_FillSortReadBack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
