// The broadcast of a message to 200 simulated stores that answer at once (loopback): login, the
// message request and its answer, and the close per store, with the outcome in fgList.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <vector>

#include "admin/StoreAdmin.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "support/StoreSim.h"

namespace {

constexpr int kStores = 200;
// Two polling waits of one 0.1-second step each: what a store would cost if the login and the
// answer were each awaited for a whole step.
constexpr double kPollingMs = 200.0;

void BM_Broadcast(benchmark::State& state) {
    QTemporaryDir dir;
    platform::SettingsStore::setRoot(dir.filePath("settings"));
    basBase::gsIniFile = dir.filePath("HX60KW.INI");
    basBase::gsLogFile = dir.filePath("HX60KW.LOG");
    basBase::gsErrFile = dir.filePath("HX60KW.ERR");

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
    platform::ScriptedUi ui;
    ui.realTimeScale = 1.0;  // real waits, ended as soon as the answer is in
    platform::setUi(&ui);
    fmKWEN form;
    admin::StoreAdmin storeAdmin;
    storeAdmin.Attach(form);
    form.fvAPID = QStringLiteral("HX60");
    form.fvPortNo = QString::number(sim.port());
    form.fgList->setFormatString(
        QStringLiteral("分店名|IP|PWD|目前客數|結帳金額|未買單金額|累計營業額|支出|狀態"));
    form.fgStore->setRows(1);
    for (int i = 0; i < kStores; ++i)
        form.fgStore->AddItem(
            QStringList{sim.address(i), sim.address(i), QStringLiteral("1234"), {}, {}, {}}.join('\t'));
    form.txtTrySec->setText(QStringLiteral("7"));
    form.fvSendMsg = QStringLiteral("今晚十點盤點, 請各店準時完成.\r\n謝謝.");

    std::vector<double> perStore;
    int failures = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        storeAdmin.cmdSendMsg1_Click(form);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        perStore.push_back(ms / kStores);
        for (int r = 1; r < form.fgList->Rows(); ++r)
            if (form.fgList->TextMatrix(r, 8) != QStringLiteral("訊息傳送成功")) ++failures;
        if (form.fgList->Rows() != kStores + 1) ++failures;
    }
    std::sort(perStore.begin(), perStore.end());
    const double median = perStore.empty() ? 0 : perStore[perStore.size() / 2];
    state.counters["ms_per_store"] = median;
    state.counters["vs_200ms_polling"] = median > 0 ? kPollingMs / median : 0;
    state.counters["failures"] = failures;
    state.counters["cores"] = QThread::idealThreadCount();
    platform::SettingsStore::setRoot(QString());
}
BENCHMARK(BM_Broadcast)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
