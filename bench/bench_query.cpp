// The query cycle over 200 simulated stores that answer at once (loopback): login, seven
// one-value SELECTs and the close per store, the rows of fgList and the totals row.
#include <benchmark/benchmark.h>

#include "StoreBench.h"
#include "console/basSOCKET.h"

namespace {

constexpr int kStores = 200;

void BM_QueryCycle(benchmark::State& state) {
    StoreBench bench;
    storesim::StoreSimulator sim;
    for (int i = 0; i < kStores; ++i) {
        storesim::StoreConfig c;
        c.name = QStringLiteral("store%1").arg(i + 1);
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
    StoreBench::fillPicker(form, sim);
    basSOCKET::giTimeout = 60;

    int failures = 0;
    for (auto _ : state) {
        bench.time(kStores, [&] { form.cmdQry_Click(); });
        if (form.fgList->Rows() != kStores + 2 || form.txtDisconnectCnt->text() != QLatin1String("0"))
            ++failures;
    }
    bench.report(state, 700.0, "vs_700ms_polling", failures);
}
BENCHMARK(BM_QueryCycle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
