// The query cycle over 10, 100, 200 and 1,000 simulated stores that answer at once (loopback):
// login, seven one-value SELECTs and the close per store, the rows of fgList and the totals row.
// The time per store at each size shows whether a store's cost grows with the stores before it;
// the shown case draws the all-stores page as the user sees it while the cycle runs.
#include <benchmark/benchmark.h>

#include "StoreBench.h"
#include "console/basSOCKET.h"
#include "platform/TabStrip.h"
#include "support/SimConsole.h"

namespace {

void queryCycle(benchmark::State& state, bool shown) {
    const int stores = static_cast<int>(state.range(0));
    StoreBench bench;
    storesim::StoreSimulator sim;
    for (int i = 0; i < stores; ++i) {
        storesim::StoreConfig c;
        c.name = QStringLiteral("store%1").arg(i + 1);
        // Loopback addresses past 127.0.0.255 for the long lists.
        c.address = QStringLiteral("127.0.%1.%2").arg(i / 250).arg(2 + i % 250);
        c.setupSql = {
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
        sim.addStore(c);
    }
    if (!sim.start()) {
        state.SkipWithError(qPrintable(sim.lastError()));
        return;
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
    basSOCKET::giTimeout = 60;

    int failures = 0;
    for (auto _ : state) {
        bench.time(stores, [&] { form.cmdQry_Click(); });
        if (form.fgList->Rows() != stores + 2 || form.txtDisconnectCnt->text() != QLatin1String("0"))
            ++failures;
    }
    bench.report(state, 700.0, "vs_700ms_polling", failures);
}

void BM_QueryCycle(benchmark::State& state) {
    queryCycle(state, false);
}
BENCHMARK(BM_QueryCycle)
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_QueryCycleShown(benchmark::State& state) {
    queryCycle(state, true);
}
BENCHMARK(BM_QueryCycleShown)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
