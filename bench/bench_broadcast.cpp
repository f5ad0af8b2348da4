// The broadcast of a message to 200 simulated stores that answer at once (loopback): login, the
// message request and its answer, and the close per store, with the outcome in fgList.
#include <benchmark/benchmark.h>

#include "StoreBench.h"
#include "admin/StoreAdmin.h"

namespace {

constexpr int kStores = 200;
// Two polling waits of one 0.1-second step each: what a store would cost if the login and the
// answer were each awaited for a whole step.
constexpr double kPollingMs = 200.0;

void BM_Broadcast(benchmark::State& state) {
    StoreBench bench;
    storesim::StoreSimulator sim;
    for (int i = 0; i < kStores; ++i) {
        storesim::StoreConfig c;
        c.name = QStringLiteral("store%1").arg(i + 1);
        sim.addStore(c);
    }
    if (!sim.start()) {
        state.SkipWithError(qPrintable(sim.lastError()));
        return;
    }
    fmKWEN form;
    admin::StoreAdmin storeAdmin;
    storeAdmin.Attach(form);
    StoreBench::fillPicker(form, sim);
    form.fvSendMsg = QStringLiteral("今晚十點盤點, 請各店準時完成.\r\n謝謝.");

    int failures = 0;
    for (auto _ : state) {
        bench.time(kStores, [&] { form.cmdSendMsg1->click(); });
        if (form.fgList->Rows() != kStores + 1) ++failures;
        for (int r = 1; r < form.fgList->Rows(); ++r)
            if (form.fgList->TextMatrix(r, 8) != QStringLiteral("訊息傳送成功")) ++failures;
    }
    bench.report(state, kPollingMs, "vs_200ms_polling", failures);
}
BENCHMARK(BM_Broadcast)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
