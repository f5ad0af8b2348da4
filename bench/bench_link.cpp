// The store link's costs: a large SELECT answer assembled, parsed and loaded into a grid; an
// answer with a figure of 8 MiB of digits; and a login plus one SELECT round trip against the
// store simulator on loopback.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/NumText.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/StoreSim.h"

namespace {

// An answer frame of n rows of about 100 bytes each (Big5 text, numbers, dates).
QByteArray answerOf(int n) {
    QStringList recs;
    recs.reserve(n + 2);
    recs << QStringLiteral("CheckNo\tOPDate\tTblName\tItemName\tQty\tAmt\tRemark\tPOSID\tFileDate");
    for (int i = 0; i < n; ++i)
        recs << QStringLiteral(
                    "2503101%1\t2025/03/10 "
                    "00:00:00\tA%2\t宮保雞丁套餐\t%3\t%4\t少辣不要香菜\tWS01\t2025/03/10 19:50:00")
                    .arg(i, 6, 10, QChar('0'))
                    .arg(i % 40)
                    .arg(i % 7 + 1)
                    .arg(i * 13 % 9000);
    recs << QStringLiteral("RECORD_%1").arg(n);
    // Header, status "00", the number field, then the records.
    return *basSOCKET::RequestFrame(QStringLiteral("HX60"), QStringLiteral("SELECT"), QStringLiteral("00"),
                                    QStringLiteral("000000") + recs.join(';'));
}

// The user-interface thread's work for an answer: the frame assembled from 64 KiB reads,
// decoded, parsed and loaded into grid.
void loadAnswer(const QByteArray& frame, platform::Grid& grid) {
    basSOCKET::ReplyAssembler a;
    std::vector<QByteArray> frames;
    for (qsizetype at = 0; at < frame.size(); at += 65536) a.feed(frame.mid(at, 65536), frames);
    const basSOCKET::TcpReply r = basSOCKET::ParseReply(platform::AnsiCodec::decode(frames.front()));
    basSOCKET::LoadSelectResult(r.body, &grid, false);
}

void BM_SelectAnswer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QByteArray frame = answerOf(n);
    platform::Grid grid;
    grid.setFormatString(QStringLiteral("a|b|c|d|e|f|g|h|i"));
    for (auto _ : state) {
        loadAnswer(frame, grid);
        benchmark::DoNotOptimize(grid.Rows());
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
    state.SetComplexityN(n);
    state.counters["MB"] = frame.size() / 1e6;
    state.counters["rows"] = grid.Rows() - 1;
}
BENCHMARK(BM_SelectAnswer)
    ->Arg(5000)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The user-interface thread's work for an answer whose one figure is 8 MiB of nines, a number
// past a double's range: the frame assembled from 64 KiB reads, decoded, parsed, loaded into the
// scratch grid, and its figure read (none: beyond range), as the query cycle reads it.
void BM_OverflowFigureAnswer(benchmark::State& state) {
    const QByteArray frame = *basSOCKET::RequestFrame(
        QStringLiteral("HX60"), QStringLiteral("SELECT"), QStringLiteral("00"),
        QStringLiteral("000001SumAmt;") + QString(8 * 1024 * 1024 - 64, '9') + QStringLiteral(";RECORD_1"));
    platform::Grid grid;  // as the scratch grid: no fixed rows
    grid.setFixedRows(0);
    int failures = 0;
    for (auto _ : state) {
        loadAnswer(frame, grid);
        if (basBase::LeadingNumber(grid.TextMatrix(0, 0))) ++failures;
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
    state.counters["MB"] = frame.size() / 1e6;
    state.counters["failures"] = failures;
}
BENCHMARK(BM_OverflowFigureAnswer)->Unit(benchmark::kMillisecond);

// The reading of the figure alone: 8 MiB of nines.
void BM_OverflowFigureRead(benchmark::State& state) {
    const QString nines(8 * 1024 * 1024, '9');
    for (auto _ : state) benchmark::DoNotOptimize(basBase::Val(nines));
    state.SetBytesProcessed(state.iterations() * nines.size());
}
BENCHMARK(BM_OverflowFigureRead)->Unit(benchmark::kMillisecond);

void BM_LoginSelectRoundTrip(benchmark::State& state) {
    storesim::StoreSimulator sim;
    storesim::StoreConfig c;
    c.password = QStringLiteral("bench-pw");
    c.dbType = QStringLiteral("SQL_1");
    c.setupSql = {QStringLiteral("CREATE TABLE T (ID INTEGER, Name TEXT)"),
                  QStringLiteral("INSERT INTO T VALUES (1, '栗霧小館'), (2, '嵐音歡唱')")};
    sim.addStore(c);
    if (!sim.start()) {
        state.SkipWithError(qPrintable(sim.lastError()));
        return;
    }
    // Real-time event runs, but a box (a refusal) is answered at once instead of blocking.
    platform::ScriptedUi ui;
    ui.realTimeScale = 1.0;
    platform::setUi(&ui);
    fmKWEN form;
    form.fvAPID = QStringLiteral("HX60");
    form.fvPortNo = QString::number(sim.port());
    form.fvLoginPWD = c.password;
    platform::Grid grid;
    std::vector<double> ms;
    int failures = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bool ok = form.ConnectAndWaitLogin(sim.address(0), 70);
        bool withHeader = false;
        ok = ok && basSOCKET::SelectData(QStringLiteral("HX60"), QStringLiteral("SELECT ID, Name FROM T"),
                                         &grid, form.Winsock1, withHeader, QStringLiteral("00"));
        form.cmdClose_Click();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!ok) ++failures;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["vs_200ms_polling"] = median > 0 ? 200.0 / median : 0;
    state.counters["failures"] = failures;
}
BENCHMARK(BM_LoginSelectRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
