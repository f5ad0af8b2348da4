// The query cycle over 10, 100, 200 and 1,000 simulated stores on loopback: login, seven one-value
// SELECTs, the quiet wait after the last answer and the close per store, the rows of fgList and the
// totals row. The stores answer at once, or take 10 ms a statement as a busy store's database may;
// or they are named by a host name that is looked up for each visit.
// The time per store at each size shows whether a store's cost grows with the stores before it; the
// shown case draws the all-stores page as the user sees it while the cycle runs. One store answers
// a figure of 8 MiB of digits: the time it takes on the user-interface thread.
#include <benchmark/benchmark.h>

#include <ctime>

#include "StoreBench.h"
#include "console/basSOCKET.h"
#include "platform/TabStrip.h"
#include "support/SimConsole.h"

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QStringList storeSql(int i) {
    return {
        QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('OPDate', '2025/03/10')"),
        QStringLiteral("INSERT INTO ORDERH (OrderPID, OPDate, CheckNo, BillTime, CustTotal, OrderAmt) "
                       "VALUES ('A1-1', NULL, '', '', 4, 1200)"),
        QStringLiteral("INSERT INTO OCHECK (CheckNo, OPDate, BillTime, CheckAmt) VALUES "
                       "('C1', NULL, '20:15:00', %1)")
            .arg(10000 + i),
        QStringLiteral(
            "INSERT INTO ORDERI (OrderPID, OPDate, ItemName, Amt) VALUES ('支出-1', NULL, '支出', 100)"),
        QStringLiteral("INSERT INTO M_Check (OPDate, OrderAmt) VALUES ('2025/03/05 00:00:00', 5000)"),
    };
}

// One simulated store at address (empty: the simulator's first), answering the figures of storeSql
// and started; false, the benchmark skipped, when it cannot listen.
bool startOneStore(benchmark::State& state, storesim::StoreSimulator& sim, const QString& address) {
    storesim::StoreConfig c;
    c.name = QStringLiteral("store1");
    c.address = address;
    c.setupSql = storeSql(0);
    sim.addStore(c);
    if (sim.start()) return true;
    state.SkipWithError(qPrintable(sim.lastError()));
    return false;
}

// One cycle over the stores of the form's picker per round, each visit given a minute to answer:
// the time per store, and the rounds that did not read every store and end with the totals.
void runCycles(benchmark::State& state, StoreBench& bench, fmKWEN& form, int stores) {
    basSOCKET::giTimeout = 60;
    int failures = 0;
    for (auto _ : state) {
        bench.time(stores, [&] { form.cmdQry_Click(); });
        if (form.fgList->Rows() != stores + 2 || form.txtDisconnectCnt->text() != QLatin1String("0"))
            ++failures;
    }
    bench.report(state, 700.0, "vs_700ms_polling", failures);
}

// Arguments: the number of stores, the milliseconds each statement takes at the store.
void queryCycle(benchmark::State& state, bool shown) {
    const int stores = static_cast<int>(state.range(0));
    const int msPerStatement = static_cast<int>(state.range(1));
    StoreBench bench;
    storesim::StoreSimulator sim;
    for (int i = 0; i < stores; ++i) {
        storesim::StoreConfig c;
        c.name = QStringLiteral("store%1").arg(i + 1);
        // Loopback addresses past 127.0.0.255 for the long lists.
        c.address = QStringLiteral("127.0.%1.%2").arg(i / 250).arg(2 + i % 250);
        c.setupSql = storeSql(i);
        sim.addStore(c);
    }
    if (!sim.start()) {
        state.SkipWithError(qPrintable(sim.lastError()));
        return;
    }
    for (int i = 0; i < stores; ++i) {
        storesim::Faults f;
        f.delayMs = msPerStatement;
        sim.setFaults(i, f);
    }
    fmKWEN form;
    if (shown) {
        // Loaded as at start-up (the live page's timers parked), then the all-stores page made
        // current.
        testsupport::ShowWithTimersParked(form, QSize(1280, 760));
        form.tabPage->setTabEnabled(fmKWEN::kBranchStatusPage, true);
        form.tabPage->setCurrTab(fmKWEN::kBranchStatusPage);
    }
    StoreBench::fillPicker(form, sim);
    runCycles(state, bench, form, stores);
}

void BM_QueryCycle(benchmark::State& state) {
    queryCycle(state, false);
}
BENCHMARK(BM_QueryCycle)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({1000, 0})
    ->Args({10, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_QueryCycleShown(benchmark::State& state) {
    queryCycle(state, true);
}
BENCHMARK(BM_QueryCycleShown)->Args({100, 0})->Args({1000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

// The cycle over stores named by a host name ("localhost", which the system's look-up gives as
// 127.0.0.1, where one simulated store answers) in place of an address: what a look-up on a thread
// of the socket's own adds to a store's visit.
void BM_QueryCycleByName(benchmark::State& state) {
    const int stores = static_cast<int>(state.range(0));
    StoreBench bench;
    storesim::StoreSimulator sim;
    if (!startOneStore(state, sim, QStringLiteral("127.0.0.1"))) return;
    fmKWEN form;
    StoreBench::fillPicker(form, sim);
    form.fgStore->setRows(1);
    for (int i = 0; i < stores; ++i)
        form.fgStore->AddItem(QStringList{QStringLiteral("store%1").arg(i + 1), QStringLiteral("localhost"),
                                          QStringLiteral("1234")}
                                  .join('\t'));
    runCycles(state, bench, form, stores);
}
BENCHMARK(BM_QueryCycleByName)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

// One store whose settled checks come as 8 MiB of nines: the whole cycle, the figure found to be
// no number a double can hold.
void BM_CycleWithAnOverflowFigure(benchmark::State& state) {
    StoreBench bench;
    storesim::StoreSimulator sim;
    if (!startOneStore(state, sim, QString())) return;
    storesim::Faults f;
    f.overflowValueOf = QStringLiteral("CheckAmt");
    sim.setFaults(0, f);
    fmKWEN form;
    StoreBench::fillPicker(form, sim);
    basSOCKET::giTimeout = 60;
    int failures = 0;
    double uiCpuMs = 0;  // the user-interface thread's own time, the simulator's thread aside
    for (auto _ : state) {
        const double before = threadCpuMs();
        bench.time(1, [&] { form.cmdQry_Click(); });
        uiCpuMs += threadCpuMs() - before;
        if (form.fgList->TextMatrix(1, 8) != basSOCKET::FigureOverflowText()) ++failures;
    }
    bench.report(state, 1000.0, "vs_1s", failures);
    state.counters["ui_thread_cpu_ms"] = uiCpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CycleWithAnOverflowFigure)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
