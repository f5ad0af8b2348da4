// Loading rows into a hidden grid through AddItem, and the grid's comma-text save of them, at
// 10,000 and 100,000 rows of 10 columns (10x the rows should cost at most 12x the time); and the
// reading of a store list's text (200 and 2,000 stores) by the plain comma reader the list is read
// with, beside the quoting reader of the grids' save.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "platform/CommaText.h"
#include "platform/Grid.h"

namespace {
constexpr int kCols = 10;

// One line per row: Tab-separated cells of store-list and report kinds, some with a comma.
QStringList makeLines(int rows) {
    QStringList lines;
    lines.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        lines
            << QStringLiteral(
                   "S%1\t栗霧小館 汐鈴店\t127.0.0.%2\t2025/03/10 19:44:50\t%3\t1,050\tWS01\t外帶\tA-%4\t備註")
                   .arg(r)
                   .arg(r % 250)
                   .arg(r * 7)
                   .arg(r % 1000);
    }
    return lines;
}

void fillGrid(platform::Grid& g, const QStringList& lines) {
    g.setCols(kCols);
    for (const QString& l : lines) g.AddItem(l);
}

void BM_GridAddItem(benchmark::State& state) {
    const QStringList lines = makeLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto g = std::make_unique<platform::Grid>();
        fillGrid(*g, lines);
        benchmark::DoNotOptimize(g->Rows());
        // the load is timed, not the grid's end
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridAddItem)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_GridCommaSave(benchmark::State& state) {
    platform::Grid g;
    fillGrid(g, makeLines(static_cast<int>(state.range(0))));
    QTemporaryDir dir;
    const QString file = dir.filePath("grid.csv");
    for (auto _ : state) g.SaveGrid(file, platform::Grid::flexFileCommaText);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridCommaSave)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// A store list's text: the heading line, then one store a line (name, address, protected
// password, three notes), a few names with quotes in them.
QString storeListText(int stores) {
    QString t = QStringLiteral("分店名,IP位址,密碼,備註1,備註2,備註3\r\n");
    for (int s = 0; s < stores; ++s)
        t += QStringLiteral("%1栗霧小館 %2店,127.0.%3.%4,@PWD:710043004000,%5,,\r\n")
                 .arg(s % 50 == 0 ? QStringLiteral("\"") : QString())
                 .arg(s)
                 .arg(s / 250)
                 .arg(s % 250)
                 .arg(s % 7);
    return t;
}

void BM_StoreListPlainRead(benchmark::State& state) {
    const QString text = storeListText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::CommaText::splitLines(text));
}
BENCHMARK(BM_StoreListPlainRead)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StoreListQuotingRead(benchmark::State& state) {
    const QString text = storeListText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::CommaText::parse(text, ','));
}
BENCHMARK(BM_StoreListQuotingRead)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
}  // namespace
